#pragma once
// The SOCKS5 handshake (RFC 1928, with the username/password method of RFC 1929) on the game
// socket; once it succeeds the socket carries game frames as a direct connection would.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tarvex {

struct Client;

// How long the proxy itself may take to accept the connection.
inline constexpr double kProxyConnectSeconds = 15.0;

namespace proxy_step {
inline constexpr std::uint8_t kGreetingSent = 2;
inline constexpr std::uint8_t kCredentialsSent = 4;
inline constexpr std::uint8_t kConnectSent = 6;
}  // namespace proxy_step

void ProxyConnect(Client& client);
// Every chunk that arrives while the handshake runs.
void ProxyReceived(Client& client, std::span<const std::uint8_t> bytes);

// The four numbers of a dotted-decimal IPv4 address; nothing for any other text.
std::optional<std::array<std::uint8_t, 4>> DottedAddress(std::string_view host);

}  // namespace tarvex
