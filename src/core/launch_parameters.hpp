#pragma once
// What the lobby told the client at start: who plays, where the server is, how to reach it.
#include <cstdint>
#include <string>

namespace tarvex {

inline constexpr int kProxyNone = 0;
inline constexpr int kProxySocks5 = 5;

struct LaunchParameters {
    std::string userName;         // 1
    std::string loginKey;         // 2
    std::string serverHost;       // 3
    std::int16_t serverPort = 0;  // 4
    std::string location;         // 5
    std::int16_t proxyType = 0;   // 6
    std::string proxyHost;        // 7
    std::int16_t proxyPort = 0;   // 8
    std::string proxyUser;        // 9
    std::string proxyPassword;    // 10
    double captionMode = 0;       // 11
    std::string lobbyTitle;       // 12
    std::string windowCaption;    // 13
    bool observer = false;        // the line does not end with "$"
};

}  // namespace tarvex
