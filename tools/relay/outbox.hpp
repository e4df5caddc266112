#pragma once
// What waits to be written to one connection. Frames are live video: when a reader falls behind,
// the oldest waiting frame makes room for the new one, so the queue never grows and the reader
// gets the latest picture first. Every other message is kept; a reader that lets those pile up
// past a limit is not reading at all, and the relay gives up on it.
#include <cstddef>
#include <deque>

#include "counters.hpp"
#include "wire.hpp"

namespace relay {

inline constexpr std::size_t kFrameQueueBytes = 1024 * 1024;
inline constexpr std::size_t kFrameQueueCount = 16;
inline constexpr std::size_t kControlQueueBytes = 1024 * 1024;

class Outbox {
  public:
    Outbox() = default;
    Outbox(const Outbox&) = delete;
    Outbox& operator=(const Outbox&) = delete;
    ~Outbox() { DropAll(); }

    // A message that must arrive. False once the kept messages pass kControlQueueBytes.
    bool PushControl(Bytes message);
    // A frame; counted in count when it is written whole or lost.
    void PushFrame(Bytes message, FrameCount& count);

    bool Empty() const { return items_.empty(); }
    std::size_t FrameBytes() const { return frameBytes_; }
    std::size_t FrameCountQueued() const { return frames_; }

    enum class Write { Done, Blocked, Failed };
    // Writes as much as the socket takes without blocking.
    Write WriteTo(int fd);
    // The connection is gone: the frames still waiting are lost.
    void DropAll();

  private:
    struct Item {
        Bytes bytes;
        FrameCount* frame = nullptr;  // set for a frame
    };
    void DropOldestFrame();
    void Pop();

    std::deque<Item> items_;
    std::size_t written_ = 0;  // bytes of the front item already written
    std::size_t frameBytes_ = 0;
    std::size_t frames_ = 0;
    std::size_t controlBytes_ = 0;
};

}  // namespace relay
