/*
 * Turns the command line into an Options value, or into an error message and the usage text.
 * ParseOptions reads the arguments once, left to right. Each option that takes a value gets it
 * through the value or number lambdas, which move the shared index past it, so a value is never
 * read as an option. A repeated option keeps its last value. After the loop, --fast zeroes the
 * robot waits that were not given explicitly, and the parse fails unless --port or --robots-only
 * was given.
 */
#include "options.hpp"

#include <arpa/inet.h>

#include <charconv>

namespace tablesim {
namespace {

// Base-10 parse of the whole string, with bounds lo..hi inclusive. from_chars takes no leading
// spaces or '+', and p must reach the end, so "12x" fails at 'x' and " 12" fails at once.
bool ToInt(const std::string& s, long long lo, long long hi, long long& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc{} && p == end && out >= lo && out <= hi;
}

// Accepts [0, 1e6) seconds. The used == size test rejects trailing text such as "5s". "nan" fails
// out >= 0 and "inf" fails out < 1e6, so neither gets through. stod's invalid_argument and
// out_of_range exceptions both become false.
bool ToDouble(const std::string& s, double& out) {
    try {
        std::size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && out >= 0 && out < 1e6;
    } catch (...) {
        return false;
    }
}

// The only names --drop-at accepts. They are matched exactly and case-sensitively by a linear
// scan, and the list in Usage repeats them.
const char* const kEvents[] = {"deal",  "wild", "draw", "discard", "offer",
                               "claim", "kong", "win",  "result"};

}  // namespace

// The defaults in parentheses restate the initializers in Options, so a changed default must be
// changed in both places.
std::string Usage() {
    return "usage: tablesim --port P [options]\n"
           "       tablesim --robots-only --hands N [--fast] [--seed S]\n"
           "  --port P              serve one table on port P (0: any free port)\n"
           "  --address A           IPv4 address to listen on (127.0.0.1; 0.0.0.0: every\n"
           "                        interface)\n"
           "  --robots-only         four robots play, no client needed\n"
           "  --hands N             with --robots-only: stop after N hands\n"
           "  --fast                no waits between robot moves and hands\n"
           "  --seed S              repeatable shuffles, dice and robot choices\n"
           "  --robot-wait SECONDS  wait before robots fill empty seats (5)\n"
           "  --robot-think MS      a robot's move takes MS (900); the table's pauses scale\n"
           "  --hand-pause SECONDS  the next hand starts no sooner than this after a hand (0)\n"
           "  --deal-at-once        deal the next hand right after the result, without waiting\n"
           "                        for anyone's ready frame\n"
           "  --turn-seconds N      turn time sent in the login reply (8, 1..15)\n"
           "  --timeout-limit N     time-out limit sent in the login reply (3)\n"
           "  --web-url URL         web panel address sent in the login reply\n"
           "  --stake N             money per unit (10); --balance N starting balance (10000)\n"
           "  --confirm-win         offers ask the client to confirm a win\n"
           "  --robot-chat          robots say a quick phrase of chat.ini now and then\n"
           "  --drop-after N        drop a player's connection after N frames to it\n"
           "  --drop-at EVENT       ... or at the first "
           "deal|wild|draw|discard|offer|claim|kong|win|result\n"
           "  --drop-seat S         the seat to drop (default: the first player's)\n"
           "  --refuse-login V      answer every login with V3 = V and close\n"
           "  --refuse-reconnect    refuse every reconnect login\n"
           "  --close-table TEXT    close the table with this message ...\n"
           "  --close-after-hands N ... after N hands (1)\n"
           "  --broke S             seat S starts with one stake and runs out at its first loss\n"
           "  --trace FILE          write every frame, decoded, one line each\n"
           "  --script FILE         replay a scripted exchange with the first client\n";
}

// The two flags record whether a wait was given explicitly, so that --fast zeroes only the waits
// left at their defaults, whatever the order: "--robot-think 100 --fast" keeps 100 ms.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    bool robotWaitGiven = false;
    bool thinkGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as it stands, even if it starts with "--". "--trace --fast"
        // therefore writes the trace to a file named "--fast". Advancing i here is what stops the
        // main loop from reading the value as an option.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        // On failure, error names the option and the raw text, and the caller returns nullopt at
        // once.
        auto number = [&](long long lo, long long hi, long long& out) {
            std::string v;
            if (!value(v)) return false;
            if (!ToInt(v, lo, hi, out)) {
                error = a + ": bad number '" + v + "'";
                return false;
            }
            return true;
        };
        long long n = 0;
        std::string s;
        if (a == "--port") {
            // 0 is kept as-is and means any free port. The port stays -1 only if --port never
            // appears.
            if (!number(0, 65535, n)) return std::nullopt;
            o.port = static_cast<int>(n);
        } else if (a == "--address") {
            // inet_pton is used only to validate the address. The string is kept exactly as typed,
            // for the caller to bind and print.
            in_addr parsed{};
            if (!value(o.address)) return std::nullopt;
            if (::inet_pton(AF_INET, o.address.c_str(), &parsed) != 1) {
                error = "--address: not an IPv4 address '" + o.address + "'";
                return std::nullopt;
            }
        } else if (a == "--robots-only") {
            o.robotsOnly = true;
        } else if (a == "--hands") {
            if (!number(0, 1000000, n)) return std::nullopt;
            o.hands = static_cast<int>(n);
        } else if (a == "--fast") {
            o.fast = true;
        } else if (a == "--seed") {
            // n is signed, so the bound is INT64_MAX and seeds at or above 2^63 are refused.
            // seedGiven tells an explicit 0 apart from no seed at all.
            if (!number(0, INT64_MAX, n)) return std::nullopt;
            o.seed = static_cast<std::uint64_t>(n);
            o.seedGiven = true;
        } else if (a == "--robot-wait") {
            // The flag is set before the value is checked. A missing value and a malformed value
            // both get the same message.
            robotWaitGiven = true;
            if (!value(s) || !ToDouble(s, o.robotWait)) {
                error = "--robot-wait needs seconds";
                return std::nullopt;
            }
        } else if (a == "--robot-think") {
            if (!number(0, 60000, n)) return std::nullopt;
            o.robotThinkMs = static_cast<int>(n);
            thinkGiven = true;
        } else if (a == "--deal-at-once") {
            o.dealAtOnce = true;
        } else if (a == "--hand-pause") {
            if (!number(0, 3600, n)) return std::nullopt;
            o.handPauseSeconds = static_cast<int>(n);
        } else if (a == "--turn-seconds") {
            if (!number(1, 15, n)) return std::nullopt;
            o.turnSeconds = static_cast<int>(n);
        } else if (a == "--timeout-limit") {
            if (!number(0, 255, n)) return std::nullopt;
            o.timeoutLimit = static_cast<int>(n);
        } else if (a == "--web-url") {
            if (!value(o.webUrl)) return std::nullopt;
            // The limit counts bytes, not characters.
            if (o.webUrl.size() > 99) {
                error = "--web-url is longer than 99 bytes";
                return std::nullopt;
            }
        } else if (a == "--stake") {
            if (!number(1, 1000000, n)) return std::nullopt;
            o.stake = n;
        } else if (a == "--balance") {
            // The balance may be up to 10^12 and 0 is allowed. The stake, by contrast, must be at
            // least 1.
            if (!number(0, 1000000000000LL, n)) return std::nullopt;
            o.balance = n;
        } else if (a == "--confirm-win") {
            o.confirmWin = true;
        } else if (a == "--robot-chat") {
            o.robotChat = true;
        } else if (a == "--drop-after") {
            if (!number(1, 1000000, n)) return std::nullopt;
            o.dropAfterFrames = static_cast<int>(n);
        } else if (a == "--drop-at") {
            if (!value(o.dropAtEvent)) return std::nullopt;
            bool known = false;
            // known latches on the first exact match.
            for (const char* e : kEvents) known = known || o.dropAtEvent == e;
            if (!known) {
                error = "--drop-at: unknown event '" + o.dropAtEvent + "'";
                return std::nullopt;
            }
        } else if (a == "--drop-seat") {
            if (!number(0, 3, n)) return std::nullopt;
            o.dropSeat = static_cast<int>(n);
        } else if (a == "--refuse-login") {
            if (!number(0, 255, n)) return std::nullopt;
            o.refuseLogin = static_cast<int>(n);
        } else if (a == "--refuse-reconnect") {
            o.refuseReconnect = true;
        } else if (a == "--close-table") {
            if (!value(o.closeMessage)) return std::nullopt;
        } else if (a == "--close-after-hands") {
            if (!number(1, 1000000, n)) return std::nullopt;
            o.closeAfterHands = static_cast<int>(n);
        } else if (a == "--broke") {
            if (!number(0, 3, n)) return std::nullopt;
            o.brokeSeat = static_cast<int>(n);
        } else if (a == "--trace") {
            if (!value(o.tracePath)) return std::nullopt;
        } else if (a == "--script") {
            if (!value(o.scriptPath)) return std::nullopt;
        } else {
            // Any positional argument lands here too, since every argument is expected to be an
            // option.
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    // No waits at all, unless asked for.
    if (o.fast && !robotWaitGiven) o.robotWait = 0;
    if (o.fast && !thinkGiven) o.robotThinkMs = 0;
    // Robots-only mode needs no socket. Any other mode needs the table's port.
    if (!o.robotsOnly && o.port < 0) {
        error = "give --port P, or --robots-only";
        return std::nullopt;
    }
    return o;
}

}  // namespace tablesim
