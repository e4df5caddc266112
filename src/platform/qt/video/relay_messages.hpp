#pragma once
// The relay's messages on the wire (tools/relay/README.md): a big-endian u32 length of the type
// and body, the type byte, the body. Plain C++; the component feeds it what the socket read.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvex::qt {

namespace relay {
// Client to relay.
inline constexpr std::uint8_t kLogin = 0x01;
inline constexpr std::uint8_t kRequest = 0x02;
inline constexpr std::uint8_t kFormat = 0x03;
inline constexpr std::uint8_t kMode = 0x04;
inline constexpr std::uint8_t kFrame = 0x05;
inline constexpr std::uint8_t kDrop = 0x06;
inline constexpr std::uint8_t kLogout = 0x07;
// Relay to client.
inline constexpr std::uint8_t kLoginStatus = 0x81;
inline constexpr std::uint8_t kNotice = 0x82;
inline constexpr std::uint8_t kState = 0x83;
inline constexpr std::uint8_t kPeerFormat = 0x84;
inline constexpr std::uint8_t kPeerMode = 0x85;
inline constexpr std::uint8_t kPeerFrame = 0x86;

inline constexpr std::size_t kMaxFrame = 262144;          // a frame's bytes
inline constexpr std::size_t kMaxLength = kMaxFrame + 2;  // type, channel and a whole frame
}  // namespace relay

struct RelayMessage {
    std::uint8_t type = 0;
    std::vector<std::uint8_t> body;
};

// One message ready to write.
std::vector<std::uint8_t> EncodeRelayMessage(std::uint8_t type, std::string_view body);

// Cuts the byte stream into messages. Holds at most one message being read; a length of 0 or
// beyond the largest message makes it refuse everything after (the connection is to be closed).
class RelayReader {
  public:
    void Append(const std::uint8_t* data, std::size_t size);
    // The next whole message, if one has arrived.
    std::optional<RelayMessage> Next();
    bool Broken() const { return broken_; }
    void Reset();

  private:
    std::vector<std::uint8_t> buffer_;
    std::size_t start_ = 0;
    bool broken_ = false;
};

// A relay-to-client message as the component uses it; nullopt for one that breaks the protocol
// (an unknown type, a missing channel or one outside 1..3, a body of the wrong size).
struct RelayEvent {
    enum class Kind { LoginStatus, Notice, State, Format, Mode, Frame } kind{};
    int channel = 0;
    int code = 0;  // the login status, the notice, the state or the mode
    std::string name;
    std::vector<std::uint8_t> bytes;  // a frame or a stream description
};
std::optional<RelayEvent> ParseRelayEvent(RelayMessage message);

}  // namespace tarvex::qt
