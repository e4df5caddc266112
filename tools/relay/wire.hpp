#pragma once
// The relay's wire format: every message is a big-endian u32 length (type and body), a u8 type
// and the body. Clients number their own channels 1..3; the relay maps them between peers.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace relay {

using Bytes = std::vector<std::uint8_t>;

inline constexpr int kChannels = 3;
inline constexpr std::size_t kMaxNameBytes = 32;
// A frame carries at most 256 kB of picture; the length field may count that, its type byte and
// its channel byte, and nothing longer is read.
inline constexpr std::size_t kMaxFrameBytes = 256 * 1024;
inline constexpr std::uint32_t kMaxMessageLength = kMaxFrameBytes + 2;
inline constexpr std::size_t kHeaderBytes = 5;  // length and type

enum class Type : std::uint8_t {
    // Client to relay.
    Login = 0x01,
    Request = 0x02,
    Format = 0x03,
    Mode = 0x04,
    Frame = 0x05,
    Drop = 0x06,
    Logout = 0x07,
    // Relay to client.
    LoginStatus = 0x81,
    Notice = 0x82,
    State = 0x83,
    PeerFormat = 0x84,
    PeerMode = 0x85,
    PeerFrame = 0x86,
};

inline constexpr std::uint8_t kLoggedIn = 2;
inline constexpr std::uint8_t kNameTaken = 3;
inline constexpr std::uint8_t kBadName = 4;

inline constexpr std::uint16_t kStateFree = 0;
inline constexpr std::uint16_t kStateRequested = 1;
inline constexpr std::uint16_t kStateConnected = 12;

inline constexpr std::uint8_t kNoticeSendDescription = 14;

// A login name: 1..32 bytes of UTF-8 without control characters.
bool ValidName(std::string_view name);

Bytes LoginStatusMessage(std::uint8_t code);
Bytes NoticeMessage(int channel, std::uint8_t code);
Bytes StateMessage(int channel, std::uint16_t state, std::string_view peer);
// FORMAT, MODE or FRAME as the receiver gets it: type, its channel, the payload unchanged.
Bytes ChannelMessage(Type type, int channel, std::span<const std::uint8_t> payload);

std::uint32_t ReadBigEndian32(const std::uint8_t* bytes);

}  // namespace relay
