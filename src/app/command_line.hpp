#pragma once
// The one argument the lobby starts the client with: 13 fields, each closed by "$". A player's
// line ends with "$"; an observer's carries a 14th field without its closing "$".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/launch_parameters.hpp"

namespace tarvex {

// Splits and converts the fields; nothing when a field lacks its "$" or a number field is
// empty, not a number or outside a signed 16-bit integer. Then `problem`, when given, says in
// one plain line what was wrong, for whoever started the program by hand.
std::optional<LaunchParameters> ParseCommandLine(std::string_view line,
                                                 std::string* problem = nullptr);

// `tarvex-table --replay FILE [--hand N] [--speed X] [--check]`: a recorded match played again.
struct ReplayOptions {
    std::string journal;
    int hand = 0;        // 0: from the start; n: fast to the deal of hand n
    double speed = 1.0;  // times the recorded pace
    bool check = false;  // headless, as fast as possible; the exit code says whether it held
};
inline constexpr double kMinReplaySpeed = 0.125;
inline constexpr double kMaxReplaySpeed = 64.0;

// Nothing when the words do not start with --replay; `problem` is set when they do but are not
// a replay's (an unknown option, a bad number).
std::optional<ReplayOptions> ParseReplayArguments(const std::vector<std::string>& words,
                                                  std::string* problem);

// What `tarvex-table --help` prints.
std::string CommandLineUsage(std::string_view program);

// A signed 16-bit number, a fraction rounded to the nearest whole number and a half to the
// even one; surrounding spaces are allowed.
std::optional<std::int16_t> ParseInt16(std::string_view text);
// The number a text begins with (0 when it begins with none).
double LeadingNumber(std::string_view text);

}  // namespace tarvex
