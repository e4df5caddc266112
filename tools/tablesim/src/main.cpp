// tablesim: the reference game server. See tools/tablesim/README.md.
#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "options.hpp"
#include "script.hpp"
#include "server.hpp"

namespace {

// Adds the process's user and system CPU time, each split into seconds and microseconds, into one
// number of seconds. Because the struct starts zeroed, a failed getrusage yields 0.
double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace tablesim;
    // --help is looked for before parsing, so it prints the usage and exits 0 even next to options
    // that would not parse.
    std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h") {
            std::printf("%s", Usage().c_str());
            return 0;
        }
    }
    std::string error;
    const auto options = ParseOptions(args, error);
    // Bad usage exits with 2, after the parse error and the usage text.
    if (!options) {
        std::fprintf(stderr, "tablesim: %s\n%s", error.c_str(), Usage().c_str());
        return 2;
    }
    std::FILE* trace = nullptr;
    if (!options->tracePath.empty()) {
        trace = std::fopen(options->tracePath.c_str(), "w");
        // A line at a time, so whoever reads the trace while the table runs sees every frame.
        if (trace != nullptr) std::setvbuf(trace, nullptr, _IOLBF, 0);
        if (trace == nullptr) {
            std::fprintf(stderr, "tablesim: cannot write %s\n", options->tracePath.c_str());
            return 2;
        }
    }
    int status = 0;
    // A script replaces the table server entirely. When --port was not given, -1 becomes 0, which
    // means any free port.
    if (!options->scriptPath.empty()) {
        std::ifstream in(options->scriptPath);
        std::stringstream text;
        text << in.rdbuf();
        std::vector<ScriptStep> steps;
        tarvex::GbkCodec gbk;
        // The stream state is checked after the whole file has been read. An empty error here
        // means the file itself could not be read.
        if (!in || !ParseScript(text.str(), gbk, steps, error)) {
            std::fprintf(stderr, "tablesim: %s: %s\n", options->scriptPath.c_str(),
                         error.empty() ? "cannot read" : error.c_str());
            return 2;
        }
        status = RunScript(steps, std::max(options->port, 0), trace, stderr);
    } else {
        Server server(*options, trace, stderr);
        // Robot chat needs quick phrases from the chat file, so a missing or empty list stops the
        // run before any socket opens.
        if (options->robotChat && !server.GetTable().RobotsCanChat()) {
            std::fprintf(stderr, "tablesim: --robot-chat: no quick phrases in %s\n",
                         TABLESIM_CHAT_INI);
            return 2;
        }
        // port is -1 only in robots-only mode without --port, and then no socket is opened. Listen
        // returns the bound port, which is the only way to learn it when 0 was asked for. The
        // flush makes the line visible at once to a process reading stdout.
        if (options->port >= 0) {
            const int port = server.Listen(options->port);
            if (port < 0) {
                std::fprintf(stderr, "tablesim: cannot listen on %s:%d\n", options->address.c_str(),
                             options->port);
                return 1;
            }
            std::printf("tablesim: listening on %s:%d\n", options->address.c_str(), port);
            std::fflush(stdout);
        }
        status = server.Run();
        // With robots only, the run ends by reporting the hands played and this process's total
        // CPU time.
        if (options->robotsOnly) {
            std::printf("played %d hands, cpu %.3f s\n", server.GetTable().HandsPlayed(),
                        CpuSeconds());
        }
    }
    // The trace stays open until both modes have finished writing to it.
    if (trace != nullptr) std::fclose(trace);
    return status;
}
