/*
 * Queues the messages waiting for one socket in order and writes them with gathered non-blocking
 * sends. Frames and control messages share one deque, and a non-null FrameCount pointer marks a
 * frame. Each frame's count is bumped once: as delivered in Pop, or as dropped in DropOldestFrame
 * or DropAll. written_ lets WriteTo resume in the middle of the front item, and DropOldestFrame
 * never removes that item.
 */
#include "outbox.hpp"

#include <sys/socket.h>
#include <sys/uio.h>

#include <algorithm>
#include <array>
#include <cerrno>

namespace relay {

bool Outbox::PushControl(Bytes message) {
    controlBytes_ += message.size();
    items_.push_back({std::move(message), nullptr});
    // The message is queued even past the limit; false only tells the caller to give up on this
    // reader.
    return controlBytes_ <= kControlQueueBytes;
}

void Outbox::PushFrame(Bytes message, FrameCount& count) {
    // For example, with 16 frames queued a 17th first drops the oldest. A frame bigger than
    // kFrameQueueBytes drops every waiting frame except a half-written one, and is then queued
    // anyway.
    while (frames_ > 0 &&
           (frames_ + 1 > kFrameQueueCount || frameBytes_ + message.size() > kFrameQueueBytes)) {
        const std::size_t before = frames_;
        DropOldestFrame();
        if (frames_ == before) break;  // only the frame being written is left
    }
    frameBytes_ += message.size();
    ++frames_;
    items_.push_back({std::move(message), &count});
}

void Outbox::DropOldestFrame() {
    // The front item may be half written; its rest has to follow, or the stream breaks.
    auto it = items_.begin();
    if (it != items_.end() && written_ > 0) ++it;
    it = std::find_if(it, items_.end(), [](const Item& item) { return item.frame != nullptr; });
    if (it == items_.end()) return;
    ++it->frame->dropped;
    frameBytes_ -= it->bytes.size();
    --frames_;
    items_.erase(it);
}

void Outbox::Pop() {
    Item& front = items_.front();
    if (front.frame != nullptr) {
        ++front.frame->delivered;
        frameBytes_ -= front.bytes.size();
        --frames_;
    } else {
        controlBytes_ -= front.bytes.size();
    }
    items_.pop_front();
    // The new front item starts unwritten.
    written_ = 0;
}

Outbox::Write Outbox::WriteTo(int fd) {
    constexpr std::size_t kBatch = 64;
    while (!items_.empty()) {
        std::array<iovec, kBatch> parts{};
        std::size_t count = 0;
        for (auto it = items_.begin(); it != items_.end() && count < kBatch; ++it, ++count) {
            // Only the first item can be partly sent already; the others start at byte 0.
            const std::size_t skip = count == 0 ? written_ : 0;
            parts[count].iov_base = it->bytes.data() + skip;
            parts[count].iov_len = it->bytes.size() - skip;
        }
        msghdr header{};
        header.msg_iov = parts.data();
        header.msg_iovlen = count;
        // MSG_NOSIGNAL turns a vanished peer into an EPIPE error instead of a signal.
        ssize_t sent = ::sendmsg(fd, &header, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) return Write::Blocked;
            return Write::Failed;
        }
        auto left = static_cast<std::size_t>(sent);
        // For example, items of 100 and 50 bytes with 30 already written, and 90 bytes sent: the
        // first item's last 70 bytes pop it, and 20 bytes of the second are recorded in written_.
        while (left > 0) {
            const std::size_t rest = items_.front().bytes.size() - written_;
            if (left < rest) {
                written_ += left;
                break;
            }
            left -= rest;
            Pop();
        }
        // This batch held every item, so a short send means the socket took all it could. After a
        // full batch of 64, the loop offers the next batch.
        if (!items_.empty() && count < kBatch) return Write::Blocked;  // the socket is full
    }
    return Write::Done;
}

void Outbox::DropAll() {
    for (Item& item : items_) {
        if (item.frame != nullptr) ++item.frame->dropped;
    }
    items_.clear();
    written_ = 0;
    frameBytes_ = frames_ = controlBytes_ = 0;
}

}  // namespace relay
