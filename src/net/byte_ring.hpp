#pragma once
// A fixed ring of 128 frames' worth of bytes between the socket and the main loop.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "net/frame.hpp"

namespace tarvex {

inline constexpr std::size_t kRingSize = 128 * kFrameSize;  // 34816

class ByteRing {
public:
    std::size_t Unread() const { return (write_ + kRingSize - read_) % kRingSize; }
    bool Empty() const { return read_ == write_; }
    // Room for another whole frame without the write position catching up with the read one.
    bool HasRoomForFrame() const { return Unread() + kFrameSize < kRingSize; }
    // Stores one byte; false when the write position has run into the read position.
    bool Put(std::uint8_t byte) {
        bytes_[write_] = byte;
        write_ = (write_ + 1) % kRingSize;
        return write_ != read_;
    }
    // Takes one frame. Frames always start at a multiple of 272, so a frame never straddles
    // the end of the ring.
    void TakeFrame(Frame& out) {
        for (std::size_t i = 0; i < kFrameSize; ++i) out[i] = bytes_[(read_ + i) % kRingSize];
        read_ = (read_ + kFrameSize) % kRingSize;
    }
    void Reset() { read_ = write_ = 0; }
    std::uint32_t ReadPosition() const { return static_cast<std::uint32_t>(read_); }
    std::uint32_t WritePosition() const { return static_cast<std::uint32_t>(write_); }

private:
    std::array<std::uint8_t, kRingSize> bytes_{};
    std::size_t read_ = 0;
    std::size_t write_ = 0;
};

}  // namespace tarvex
