#include "app/command_line.hpp"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace tarvex {
namespace {

constexpr int kFieldCount = 13;

std::string_view TrimSpaces(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// Digits with an optional sign, point and fraction; returns how many characters form it.
std::size_t NumberLength(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    }
    return digits == 0 ? 0 : i;
}

}  // namespace

std::optional<std::int16_t> ParseInt16(std::string_view text) {
    text = TrimSpaces(text);
    const std::size_t length = NumberLength(text);
    if (length == 0 || length != text.size()) return std::nullopt;
    const double value = std::strtod(std::string(text).c_str(), nullptr);
    const double rounded = std::nearbyint(value);  // the default rounding mode: half to even
    if (!(rounded >= -32768.0 && rounded <= 32767.0)) return std::nullopt;
    return static_cast<std::int16_t>(rounded);
}

double LeadingNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    const std::size_t length = NumberLength(text);
    if (length == 0) return 0;
    return std::strtod(std::string(text.substr(0, length)).c_str(), nullptr);
}

std::optional<LaunchParameters> ParseCommandLine(std::string_view line) {
    line = TrimSpaces(line);
    if (line.empty()) return std::nullopt;
    LaunchParameters p;
    p.observer = line.back() != '$';

    std::array<std::string, kFieldCount> fields;
    std::string_view rest = line;
    for (std::string& field : fields) {
        const std::size_t end = rest.find('$');
        if (end == std::string_view::npos) return std::nullopt;
        field = std::string(rest.substr(0, end));
        rest.remove_prefix(end + 1);
    }
    // An observer's last, unclosed field carries nothing the client uses.

    const auto port = ParseInt16(fields[3]);
    const auto proxyType = ParseInt16(fields[5]);
    const auto proxyPort = ParseInt16(fields[7]);
    if (!port || !proxyType || !proxyPort) return std::nullopt;
    // A negative port would wrap round to some other port; no lobby passes one on purpose.
    if (*port < 0 || *proxyPort < 0) return std::nullopt;

    p.userName = fields[0];
    p.loginKey = fields[1];
    p.serverHost = fields[2];
    p.serverPort = *port;
    p.location = fields[4];
    p.proxyType = *proxyType;
    p.proxyHost = fields[6];
    p.proxyPort = *proxyPort;
    p.proxyUser = fields[8];
    p.proxyPassword = fields[9];
    p.captionMode = LeadingNumber(fields[10]);
    p.lobbyTitle = fields[11];
    p.windowCaption = fields[12];
    return p;
}

}  // namespace tarvex
