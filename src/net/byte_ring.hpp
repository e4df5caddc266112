#pragma once
// A fixed ring of 128 frames' worth of bytes between the socket and the main loop.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "net/frame.hpp"

namespace tarvex {

inline constexpr std::size_t kRingSize = 128 * kFrameSize;  // 34816
static_assert(kRingSize % kFrameSize == 0, "frames must never straddle the end of a ring");

class ByteRing {
  public:
    std::size_t Unread() const { return (write_ + kRingSize - read_) % kRingSize; }
    bool Empty() const { return read_ == write_; }
    // Bytes that fit before the write position would run into the read position.
    std::size_t Free() const { return kRingSize - 1 - Unread(); }
    // Stores all bytes, or none and false when they do not fit (the ring would overflow).
    bool Append(std::span<const std::uint8_t> bytes) {
        if (bytes.size() > Free()) return false;
        const std::size_t first = std::min(bytes.size(), kRingSize - write_);
        std::memcpy(bytes_.data() + write_, bytes.data(), first);
        std::memcpy(bytes_.data(), bytes.data() + first, bytes.size() - first);
        write_ = (write_ + bytes.size()) % kRingSize;
        return true;
    }
    // Takes one frame. Frames always start at a multiple of 272 and the ring holds a whole
    // number of frames, so a frame never straddles the end of the ring.
    void TakeFrame(Frame& out) {
        std::memcpy(out.data(), bytes_.data() + read_, kFrameSize);
        read_ = (read_ + kFrameSize) % kRingSize;
    }
    void Reset() { read_ = write_ = 0; }
    // Moves the unread bytes, a partial frame included, to the start of the ring: the ring is
    // back at position 0 and nothing already received is lost. The read position is always at a
    // frame's start, so frames stay aligned to the ring.
    void Rewind() {
        std::array<std::uint8_t, kRingSize> unread;
        const std::size_t count = Unread();
        const std::size_t first = std::min(count, kRingSize - read_);
        std::memcpy(unread.data(), bytes_.data() + read_, first);
        std::memcpy(unread.data() + first, bytes_.data(), count - first);
        std::memcpy(bytes_.data(), unread.data(), count);
        read_ = 0;
        write_ = count;
    }
    std::uint32_t ReadPosition() const { return static_cast<std::uint32_t>(read_); }
    std::uint32_t WritePosition() const { return static_cast<std::uint32_t>(write_); }

  private:
    std::array<std::uint8_t, kRingSize> bytes_{};
    std::size_t read_ = 0;
    std::size_t write_ = 0;
};

}  // namespace tarvex
