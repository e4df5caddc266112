// The one argument the lobby starts the table with: parsed, and then the whole start-up run on
// it as the program does, on fakes (connect, proxy handshake, login frame, the table built).
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/command_line.hpp"
#include "app/start_up.hpp"
#include "core/client.hpp"
#include "prepared_table.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvex;
    const std::string line(reinterpret_cast<const char*>(data), size);
    std::string problem;
    const auto launch = ParseCommandLine(line, &problem);
    // A refusal says why; an accepted line has no port that would wrap round.
    if (!launch && problem.empty()) __builtin_trap();
    if (launch && (launch->serverPort < 0 || launch->proxyPort < 0)) __builtin_trap();

    fuzz::FuzzHarness h;
    if (StartUp(h.c(), line) != (launch.has_value() && !h.c().terminated)) __builtin_trap();
    h.Ticks(10);
    return 0;
}
