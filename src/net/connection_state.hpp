#pragma once
// The connection to the game server: the login frame, where arriving bytes go, the proxy
// handshake and the reconnect controller.
#include <cstdint>
#include <vector>

#include "net/frame.hpp"

namespace tarvex {

inline constexpr std::size_t kProxyBufferSize = 1024;

struct ProxyState {
    std::uint8_t ProxyStep = 0;  // 1 greeting, 2 greeting sent, 3/4 credentials, 5/6 connect
    std::vector<std::uint8_t> ProxyBuffer;  // the reply being read, from position 0
};

struct ReconnectState {
    int ReconnectCountdown = 1;
    int ReconnectAttempts = 0;
};

// Connection and login state.
struct NetState {
    bool LoggedIn = false;
    bool LoginPending = false;
    std::int16_t SeatedCount = 0;
    bool Reconnected = false;
};

struct ConnectionState {
    Frame LoginFrame{};
    bool toProxy = false;  // arriving bytes go to the ProxyBuffer instead of the ReceiveRing
    ProxyState proxy;
    std::uint64_t proxyAttempt = 0;  // tells a proxy connect that a newer one took over
    ReconnectState reconnect;
    bool captionMode = false;
};

}  // namespace tarvex
