// tarvex-relay: the video relay. Players log in by name, ask for each other in numbered
// channels, and the relay passes their frames on without looking inside; --robot-cameras plays
// any player who is not there with a moving test card. See README.md for the protocol.
#include <QGuiApplication>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "relay.hpp"
#include "server.hpp"
#include "test_card.hpp"

namespace {

constexpr const char* kUsage =
    "usage: tarvex-relay [--address A] [--port P] [--robot-cameras] [--max-connections N]\n"
    "                    [--login-seconds S] [--idle-seconds S] [--stats FILE]\n"
    "  --address A          listen on this IPv4 address (default 127.0.0.1)\n"
    "  --port P             listen on this TCP port (default 8888; 0 picks a free one)\n"
    "  --robot-cameras      play a requested player who is not logged in with a test card\n"
    "  --max-connections N  at most N open connections (default 64); when all are taken a\n"
    "                       newcomer takes the place of the oldest one not logged in\n"
    "  --login-seconds S    close a connection not logged in S seconds after it came (default 10)\n"
    "  --idle-seconds S     close a connection that sends nothing for S seconds before its login\n"
    "                       (default 5); a logged-in connection may stay quiet for ever\n"
    "  --stats FILE         rewrite FILE every second with the counters\n"
    "On SIGTERM or SIGINT the counters go to standard error and the relay ends.\n";

// The longest --login-seconds and --idle-seconds: a day.
constexpr long kLongestWait = 24L * 60 * 60;

// The server settings go to relay::Server. robotCameras goes to the Relay and also decides whether
// Qt is started at all.
struct Options {
    relay::ServerOptions server;
    bool robotCameras = false;
};

// The whole text must be a base-10 number within low..high. "12x" and an empty string fail, and an
// out-of-range value such as 70000 for a port is refused. strtol skips leading whitespace, so "
// 80" passes.
bool ParseNumber(const char* text, long low, long high, long& value) {
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && value >= low && value <= high;
}

// 0: go on; otherwise the exit status.
int ParseOptions(int argc, char* argv[], Options& options) {
    // A valued option whose value is missing or fails ParseNumber falls through to the final
    // branch. i has not moved yet at that point, so the message names the option itself; for
    // example, "--port 99999" reports --port.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        long number = 0;
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            // Returning -1 makes main end with status 0 after the help text.
            return -1;
        }
        if (arg == "--robot-cameras") {
            options.robotCameras = true;
        } else if (arg == "--address" && hasValue) {
            options.server.address = argv[++i];
        } else if (arg == "--port" && hasValue && ParseNumber(argv[i + 1], 0, 65535, number)) {
            options.server.port = static_cast<std::uint16_t>(number);
            ++i;
        } else if (arg == "--max-connections" && hasValue &&
                   ParseNumber(argv[i + 1], 1, 100000, number)) {
            options.server.maxConnections = static_cast<int>(number);
            ++i;
        } else if (arg == "--login-seconds" && hasValue &&
                   ParseNumber(argv[i + 1], 1, kLongestWait, number)) {
            options.server.loginTime = std::chrono::seconds(number);
            ++i;
        } else if (arg == "--idle-seconds" && hasValue &&
                   ParseNumber(argv[i + 1], 1, kLongestWait, number)) {
            options.server.idleTime = std::chrono::seconds(number);
            ++i;
        } else if (arg == "--stats" && hasValue) {
            options.server.statsFile = argv[++i];
        } else {
            std::fprintf(stderr, "tarvex-relay: bad option %s\n%s", argv[i], kUsage);
            return 2;
        }
    }
    return 0;
}

void Log(const std::string& line) {
    std::fprintf(stderr, "tarvex-relay: %s\n", line.c_str());
}

}  // namespace

int main(int argc, char* argv[]) {
    Options options;
    if (const int status = ParseOptions(argc, argv, options); status != 0) {
        return status < 0 ? 0 : status;
    }
    // The signals are taken through a signalfd in the loop, so no handler runs between calls.
    sigset_t stop;
    // The mask is set before QGuiApplication exists, so any threads it starts inherit the mask.
    // SIGTERM and SIGINT then stay pending for the loop instead of ending the process.
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    sigprocmask(SIG_BLOCK, &stop, nullptr);
    // Writing to a peer that has gone then fails with an error instead of ending the relay.
    std::signal(SIGPIPE, SIG_IGN);

    // Only the robot cameras draw; without them the relay needs no Qt at all.
    std::unique_ptr<QGuiApplication> app;
    if (options.robotCameras) {
        // Set before QGuiApplication is built, so the test cards can be painted without a display.
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    // The Server is constructed from relay, so relay is declared first and is therefore destroyed
    // after the server.
    relay::Relay relay(options.robotCameras, relay::PaintTestCard, Log);
    relay::Server server(options.server, relay);
    std::string error;
    if (!server.Listen(error)) {
        std::fprintf(stderr, "tarvex-relay: %s\n", error.c_str());
        return 1;
    }
    // The port is read from the server rather than the options, so with --port 0 the printed port
    // is the one actually chosen.
    std::fprintf(stderr, "tarvex-relay: listening on %s:%u%s\n", options.server.address.c_str(),
                 server.Port(), options.robotCameras ? " with robot cameras" : "");
    // Per the usage text, Run returns once SIGTERM or SIGINT arrives, and the counters are then
    // written to standard error.
    server.Run();
    std::fputs(relay.counters().Report().c_str(), stderr);
    return 0;
}
