/*
 * Frames relay messages and turns received bytes back into typed events. Each frame is a four-byte
 * big-endian length, then the type byte, then the body. EncodeRelayMessage builds one outgoing
 * frame. RelayReader collects socket bytes through Append and hands out whole messages through
 * Next; it keeps a read offset, so consumed bytes are only dropped on the next Append.
 * ParseRelayEvent checks each message's body size and channel against its type and yields a
 * RelayEvent or nullopt. After a bad length, the reader returns nothing until Reset.
 */
#include "platform/qt/video/relay_messages.hpp"

#include <utility>

namespace tarvex::qt {
namespace {

constexpr std::size_t kHeader = 4;

// Big-endian: the bytes 00 00 01 02 give 258. The caller must have four readable bytes at p, which
// Next checks first.
std::uint32_t ReadLength(const std::uint8_t* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}

// Only channels 1, 2 and 3 pass; 0 and 4 are refused.
bool ValidChannel(int channel) {
    return channel >= 1 && channel <= 3;
}

}  // namespace

std::vector<std::uint8_t> EncodeRelayMessage(std::uint8_t type, std::string_view body) {
    // The length counts the type byte as well as the body, so an empty body gives 1 and a
    // five-byte body gives 6. The whole frame is then 4 + length bytes.
    const auto length = static_cast<std::uint32_t>(body.size() + 1);
    std::vector<std::uint8_t> out;
    out.reserve(kHeader + length);
    // Most significant byte first, the order ReadLength expects: a length of 258 writes 00 00 01
    // 02.
    out.push_back(static_cast<std::uint8_t>(length >> 24));
    out.push_back(static_cast<std::uint8_t>(length >> 16));
    out.push_back(static_cast<std::uint8_t>(length >> 8));
    out.push_back(static_cast<std::uint8_t>(length));
    out.push_back(type);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

void RelayReader::Append(const std::uint8_t* data, std::size_t size) {
    // Once broken, incoming bytes are thrown away until Reset.
    if (broken_) return;
    // What was taken already goes first, so the buffer holds one message and a read at most.
    if (start_ > 0) {
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
        start_ = 0;
    }
    buffer_.insert(buffer_.end(), data, data + size);
}

std::optional<RelayMessage> RelayReader::Next() {
    // Fewer than four unread bytes means the length itself has not fully arrived yet.
    if (broken_ || buffer_.size() - start_ < kHeader) return std::nullopt;
    const std::uint32_t length = ReadLength(buffer_.data() + start_);
    // Zero is refused because every message carries at least its type byte.
    if (length == 0 || length > relay::kMaxLength) {
        // Whatever follows cannot be framed: the rest is never read.
        broken_ = true;
        buffer_.clear();
        start_ = 0;
        return std::nullopt;
    }
    // A header has arrived but its body is incomplete. start_ stays put, so the same header is
    // read again after more bytes arrive.
    if (buffer_.size() - start_ < kHeader + length) return std::nullopt;
    const auto* first = buffer_.data() + start_ + kHeader;
    RelayMessage message;
    message.type = first[0];
    // The body is the length − 1 bytes after the type; a length of 1 gives an empty body.
    message.body.assign(first + 1, first + length);
    start_ += kHeader + length;
    // Everything read so far has been consumed, so the buffer is emptied now and the next Append
    // has nothing to erase.
    if (start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    }
    return message;
}

void RelayReader::Reset() {
    buffer_.clear();
    start_ = 0;
    broken_ = false;
}

// The message is taken by value so that Format and Frame events can move its body out without
// copying it.
std::optional<RelayEvent> ParseRelayEvent(RelayMessage message) {
    RelayEvent event;
    std::vector<std::uint8_t>& body = message.body;
    if (message.type == relay::kLoginStatus) {
        // A login status carries no channel, only its one code byte.
        if (body.size() != 1) return std::nullopt;
        event.kind = RelayEvent::Kind::LoginStatus;
        event.code = body[0];
        return event;
    }
    // Every other message names a channel first.
    if (body.empty() || !ValidChannel(body[0])) return std::nullopt;
    event.channel = body[0];
    switch (message.type) {
        case relay::kNotice:
            if (body.size() != 2) return std::nullopt;
            event.kind = RelayEvent::Kind::Notice;
            event.code = body[1];
            return event;
        case relay::kState:
            // The body must be 3 to 35 bytes: the channel, two code bytes and a name of up to 32
            // bytes.
            if (body.size() < 3 || body.size() > 3 + 32) return std::nullopt;
            event.kind = RelayEvent::Kind::State;
            // The code is a big-endian 16-bit value: bytes 0x01 0x2C give 300.
            event.code = (body[1] << 8) | body[2];
            event.name.assign(body.begin() + 3, body.end());
            return event;
        case relay::kPeerMode:
            if (body.size() != 2) return std::nullopt;
            event.kind = RelayEvent::Kind::Mode;
            event.code = body[1];
            return event;
        case relay::kPeerFormat:
        case relay::kPeerFrame:
            event.kind = message.type == relay::kPeerFormat ? RelayEvent::Kind::Format
                                                            : RelayEvent::Kind::Frame;
            // The channel byte is dropped so that bytes holds only the frame or description. Its
            // size is bounded only by the reader's kMaxLength.
            body.erase(body.begin());
            event.bytes = std::move(body);
            return event;
        default:
            return std::nullopt;
    }
}

}  // namespace tarvex::qt
