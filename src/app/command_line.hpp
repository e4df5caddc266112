#pragma once
// The one argument the lobby starts the client with: 13 fields, each closed by "$". A player's
// line ends with "$"; an observer's carries a 14th field without its closing "$".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarvex {

inline constexpr int kProxyNone = 0;
inline constexpr int kProxySocks5 = 5;

struct LaunchParameters {
    std::string userName;       // 1
    std::string loginKey;       // 2
    std::string serverHost;     // 3
    std::int16_t serverPort = 0;  // 4
    std::string location;       // 5
    std::int16_t proxyType = 0;   // 6
    std::string proxyHost;      // 7
    std::int16_t proxyPort = 0;   // 8
    std::string proxyUser;      // 9
    std::string proxyPassword;  // 10
    double captionMode = 0;     // 11
    std::string lobbyTitle;     // 12
    std::string windowCaption;  // 13
    bool observer = false;      // the line does not end with "$"
};

// Splits and converts the fields; nothing when a field lacks its "$" or a number field is
// empty, not a number or outside a signed 16-bit integer. Then `problem`, when given, says in
// one plain line what was wrong, for whoever started the program by hand.
std::optional<LaunchParameters> ParseCommandLine(std::string_view line,
                                                 std::string* problem = nullptr);

// What `tarvex-table --help` prints.
std::string CommandLineUsage(std::string_view program);

// A signed 16-bit number, a fraction rounded to the nearest whole number and a half to the
// even one; surrounding spaces are allowed.
std::optional<std::int16_t> ParseInt16(std::string_view text);
// The number a text begins with (0 when it begins with none).
double LeadingNumber(std::string_view text);

}  // namespace tarvex
