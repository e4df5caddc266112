#pragma once
// The command line of tablesim.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tablesim {

struct Options {
    int port = -1;  // -1: no listening socket; 0: any free port (printed on the first line)
    std::string address = "127.0.0.1";  // IPv4 address to listen on; 0.0.0.0: every interface
    bool robotsOnly = false;
    int hands = 0;  // robots-only: hands to play; 0 = without end
    bool fast = false;
    std::uint64_t seed = 0;
    bool seedGiven = false;
    double robotWait = 5.0;    // seconds before empty seats get robots
    int robotThinkMs = 900;    // a robot's move; every other pause of the table scales with it
    int handPauseSeconds = 0;  // the least time from the end of a hand to the next deal
    int turnSeconds = 8;
    int timeoutLimit = 3;
    std::string webUrl;
    std::int64_t stake = 10;
    std::int64_t balance = 10000;
    bool confirmWin = false;  // offers ask the client to confirm a win
    bool dealAtOnce = false;  // the next hand is dealt right after the result, ready or not
    bool robotChat = false;   // robots say a quick phrase now and then during a hand
    // Faults.
    int dropAfterFrames = -1;
    std::string dropAtEvent;
    int dropSeat = -1;  // -1: the first human seat
    int refuseLogin = -1;
    bool refuseReconnect = false;
    std::string closeMessage;
    int closeAfterHands = 1;
    int brokeSeat = -1;
    // Output and replay.
    std::string tracePath;
    std::string scriptPath;
};

// Parses argv; on an error returns nothing and fills error.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string Usage();

}  // namespace tablesim
