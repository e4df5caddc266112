/*
 * Builds the relay's outgoing messages and checks login names. Each builder starts from Header,
 * which reserves the full size and writes the length and type, then appends its body bytes in
 * order. ValidName walks a name one UTF-8 sequence at a time, using SequenceLength to size each
 * sequence before decoding it.
 */
#include "wire.hpp"

namespace relay {

namespace {

Bytes Header(Type type, std::size_t bodyBytes) {
    Bytes message;
    message.reserve(kHeaderBytes + bodyBytes);
    // The length counts the type byte as well as the body: a one-byte LoginStatus body gives
    // length 2, and six bytes in all.
    const auto length = static_cast<std::uint32_t>(bodyBytes + 1);
    message.push_back(static_cast<std::uint8_t>(length >> 24));
    message.push_back(static_cast<std::uint8_t>(length >> 16));
    message.push_back(static_cast<std::uint8_t>(length >> 8));
    message.push_back(static_cast<std::uint8_t>(length));
    message.push_back(static_cast<std::uint8_t>(type));
    return message;
}

// The length of the UTF-8 sequence that starts with lead, 0 when lead cannot start one.
int SequenceLength(std::uint8_t lead) {
    if (lead < 0x80) return 1;
    // 0xC0 and 0xC1 are left out because they can only start overlong two-byte forms. Leads above
    // 0xF4 can only start code points past U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

}  // namespace

bool ValidName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameBytes) return false;
    std::size_t i = 0;
    while (i < name.size()) {
        const auto lead = static_cast<std::uint8_t>(name[i]);
        const int length = SequenceLength(lead);
        // A sequence cut short at the end of the name fails here, before any continuation byte
        // past the end is read.
        if (length == 0 || i + length > name.size()) return false;
        if (length == 1 && (lead < 0x20 || lead == 0x7F)) return false;
        // The lead keeps 7 - length payload bits, so the masks are 0x1F, 0x0F and 0x07 for lengths
        // 2 to 4. For é, C3 A9 gives 3 << 6 | 0x29 = 0xE9.
        std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<std::uint8_t>(name[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
        if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) ||
            (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
            return false;
        }
        if (code >= 0x80 && code <= 0x9F) return false;  // the second set of control characters
        i += length;
    }
    return true;
}

Bytes LoginStatusMessage(std::uint8_t code) {
    Bytes message = Header(Type::LoginStatus, 1);
    message.push_back(code);
    return message;
}

Bytes NoticeMessage(int channel, std::uint8_t code) {
    Bytes message = Header(Type::Notice, 2);
    message.push_back(static_cast<std::uint8_t>(channel));
    message.push_back(code);
    return message;
}

Bytes StateMessage(int channel, std::uint16_t state, std::string_view peer) {
    Bytes message = Header(Type::State, 3 + peer.size());
    message.push_back(static_cast<std::uint8_t>(channel));
    // state goes out big-endian, high byte first. The peer name follows without a terminator; the
    // length field marks its end.
    message.push_back(static_cast<std::uint8_t>(state >> 8));
    message.push_back(static_cast<std::uint8_t>(state));
    message.insert(message.end(), peer.begin(), peer.end());
    return message;
}

Bytes ChannelMessage(Type type, int channel, std::span<const std::uint8_t> payload) {
    Bytes message = Header(type, 1 + payload.size());
    message.push_back(static_cast<std::uint8_t>(channel));
    message.insert(message.end(), payload.begin(), payload.end());
    return message;
}

std::uint32_t ReadBigEndian32(const std::uint8_t* bytes) {
    return (static_cast<std::uint32_t>(bytes[0]) << 24) |
           (static_cast<std::uint32_t>(bytes[1]) << 16) |
           (static_cast<std::uint32_t>(bytes[2]) << 8) | bytes[3];
}

}  // namespace relay
