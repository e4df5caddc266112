/*
 * Turns the lobby's single argument of '$'-closed fields into LaunchParameters, turns the --replay
 * words into ReplayOptions, and builds the --help text. ParseCommandLine splits the line into
 * thirteen fields. It converts the port and proxy fields through ParseInt16, which accepts only
 * text that NumberLength finds to be wholly a number, and the caption mode through LeadingNumber,
 * which reads just a prefix. Both parsers report a refusal as an empty optional and, when a
 * problem string is given, one plain sentence about the cause.
 */
#include "app/command_line.hpp"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

namespace tarvex {
namespace {

// ParseCommandLine refuses a line with fewer closed fields than this and ignores any text after
// the last one.
constexpr int kFieldCount = 13;

// Only the space character is stripped, so tabs or newlines at either end stay and make a number
// field fail.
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
    // A sign or point alone is no number: '-.' gives 0, '12.' gives 3 and '.5' gives 2. No
    // exponent is read, so '1e3' stops after the '1'.
    return digits == 0 ? 0 : i;
}

}  // namespace

std::optional<std::int16_t> ParseInt16(std::string_view text) {
    text = TrimSpaces(text);
    const std::size_t length = NumberLength(text);
    // The number must fill the whole trimmed text: ' 12 ' passes, while '12x' and an empty field
    // fail.
    if (length == 0 || length != text.size()) return std::nullopt;
    // strtod needs a terminated string, so the view is copied first; NumberLength has already
    // shown that strtod will read all of it.
    const double value = std::strtod(std::string(text).c_str(), nullptr);
    const double rounded = std::nearbyint(value);  // the default rounding mode: half to even
    // The range is checked after rounding: 32767.4 becomes 32767 and passes, 32767.5 becomes 32768
    // and fails. A run of digits too long for a double becomes infinity and fails here too.
    if (!(rounded >= -32768.0 && rounded <= 32767.0)) return std::nullopt;
    return static_cast<std::int16_t>(rounded);
}

double LeadingNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    // Unlike ParseInt16, trailing text is allowed and nothing is rounded: ' 2.5abc' gives 2.5 and
    // 'abc' gives 0.
    const std::size_t length = NumberLength(text);
    if (length == 0) return 0;
    return std::strtod(std::string(text.substr(0, length)).c_str(), nullptr);
}

std::optional<LaunchParameters> ParseCommandLine(std::string_view line, std::string* problem) {
    const auto refuse = [problem](std::string why) -> std::optional<LaunchParameters> {
        if (problem != nullptr) *problem = std::move(why);
        return std::nullopt;
    };
    line = TrimSpaces(line);
    if (line.empty()) return refuse("the command line is empty");
    LaunchParameters p;
    // The observer flag rests only on the last character: a trimmed line that does not end in '$',
    // as with an observer's unclosed 14th field, counts as an observer.
    p.observer = line.back() != '$';

    std::array<std::string, kFieldCount> fields;
    std::string_view rest = line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::size_t end = rest.find('$');
        if (end == std::string_view::npos) {
            // For 'a$b$c' the fields a and b close, and the third finds no '$', so the message
            // says the line has 2 of its 13 fields.
            return refuse("the command line has " + std::to_string(i) + " of its " +
                          std::to_string(kFieldCount) + " fields, each closed by '$'");
        }
        // A field keeps its inner and edge spaces, and two '$' in a row give an empty field rather
        // than a refusal.
        fields[i] = std::string(rest.substr(0, end));
        rest.remove_prefix(end + 1);
    }
    // An observer's last, unclosed field carries nothing the client uses.

    const auto port = ParseInt16(fields[3]);
    const auto proxyType = ParseInt16(fields[5]);
    const auto proxyPort = ParseInt16(fields[7]);
    // A negative port would wrap round to some other port; no lobby passes one on purpose.
    const auto badPort = [](const std::optional<std::int16_t>& value) {
        return !value || *value < 0;
    };
    // The numbers are checked in field order, so the message names the first bad one. The proxy
    // type may be any 16-bit value, even a negative one.
    if (badPort(port))
        return refuse("field 4, the server port, is not a port (0..32767): '" + fields[3] + "'");
    if (!proxyType) return refuse("field 6, the proxy type, is not a number: '" + fields[5] + "'");
    if (badPort(proxyPort)) {
        return refuse("field 8, the proxy port, is not a port (0..32767): '" + fields[7] + "'");
    }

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
    // A caption mode that is not a number reads as 0 rather than refusing the line.
    p.captionMode = LeadingNumber(fields[10]);
    p.lobbyTitle = fields[11];
    p.windowCaption = fields[12];
    return p;
}

std::optional<ReplayOptions> ParseReplayArguments(const std::vector<std::string>& words,
                                                  std::string* problem) {
    // problem is left untouched here, so a caller can tell words that are not a replay from a
    // replay with bad options.
    if (words.empty() || words[0] != "--replay") return std::nullopt;
    const auto refuse = [problem](const std::string& why) -> std::optional<ReplayOptions> {
        if (problem != nullptr) *problem = why;
        return std::nullopt;
    };
    if (words.size() < 2 || words[1].empty()) return refuse("--replay needs a journal file");
    ReplayOptions options;
    options.journal = words[1];
    for (std::size_t i = 2; i < words.size(); ++i) {
        const std::string& word = words[i];
        // An option that needs a value but comes last falls through to the unknown-option branch,
        // so a trailing '--hand' is reported as unknown.
        const bool hasValue = i + 1 < words.size();
        if (word == "--check") {
            options.check = true;
        } else if (word == "--hand" && hasValue) {
            const auto n = ParseInt16(words[++i]);
            // ParseInt16 rounds, so '--hand 2.4' picks hand 2, while '0.4' rounds to 0 and is
            // refused.
            if (!n || *n < 1) return refuse("--hand needs a hand number from 1");
            options.hand = *n;
        } else if (word == "--speed" && hasValue) {
            const std::string& text = words[++i];
            char* end = nullptr;
            const double speed = std::strtod(text.c_str(), &end);
            // strtod is used directly here, so '1e1' is accepted, unlike in ParseInt16. The whole
            // word must be consumed, and the negated comparison also refuses 'nan'.
            if (text.empty() || end != text.c_str() + text.size() || !(speed >= kMinReplaySpeed) ||
                speed > kMaxReplaySpeed)
                return refuse("--speed needs a number from 0.125 to 64");
            options.speed = speed;
        } else {
            return refuse("unknown replay option '" + word + "'");
        }
    }
    return options;
}

std::string CommandLineUsage(std::string_view program) {
    std::string usage = "usage: " + std::string(program) + " 'FIELDS'\n";
    usage +=
        "The table client is started by the game lobby with one argument of 13 fields, each\n"
        "closed by '$' (an observer's line adds a 14th field without its '$'):\n"
        "  user$key$server-host$server-port$location$proxy-type(0|5)$proxy-host$proxy-port$\n"
        "  proxy-user$proxy-password$caption-mode$lobby-title$window-caption$\n"
        "It needs its lobby window on the window bus (TARVEX_WINDOW_BUS); tools/lobby starts it.\n"
        "  --replay FILE [--hand N] [--speed X]\n"
        "               play a recorded match (journal/*.tvj) again on the table, nothing sent;\n"
        "               space pauses, the right arrow plays one frame, + and - change the speed\n"
        "  --replay FILE --check\n"
        "               replay it headless as fast as possible; exit 0 when every frame's\n"
        "               table adds up, 1 when the mirror audit failed, 2 when the journal\n"
        "               is damaged or cannot be read\n"
        "  --help       this text\n"
        "  --version    the program's version\n";
    return usage;
}

}  // namespace tarvex
