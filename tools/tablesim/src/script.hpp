#pragma once
// Replays a scripted exchange with the first client that connects: frames to send, frames to
// expect, pauses. Deterministic client tests use it instead of a whole table.
#include <cstdio>
#include <string>
#include <vector>

#include "frames.hpp"

namespace tablesim {

struct ScriptStep {
    enum class Kind { Send, Expect, Sleep, Close } kind = Kind::Send;
    int line = 0;
    Frame frame{};                // Send
    int command = 0;              // Expect
    int seat = -1;                // Expect: -1 any
    std::array<int, 4> values{};  // Expect: raw 16-bit values, -1 any
    int millis = 0;               // Sleep
};

// Parses the script text; on an error returns false with the line in error.
bool ParseScript(const std::string& text, const tarvex::GbkCodec& gbk,
                 std::vector<ScriptStep>& steps, std::string& error);
// Listens on port (0: any, printed), serves one client, returns the exit status: 0 when every
// expectation was met, 1 otherwise.
int RunScript(const std::vector<ScriptStep>& steps, int port, std::FILE* trace, std::FILE* log);

}  // namespace tablesim
