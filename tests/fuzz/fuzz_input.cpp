// Player input at a running table: a sequence of input events (see input_events.hpp for their
// bytes) decoded against the scene as it stands and fed through OnInput, with virtual time
// passing between them so that countdowns and timers run out too. Byte 0 picks where the table
// stands: our turn to discard, the deal just done, the hand settled, or seated before the deal.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "app/events.hpp"
#include "core/client.hpp"
#include "input_events.hpp"
#include "prepared_table.hpp"

namespace {

using tarvex::fuzz::Stage;
constexpr std::array<Stage, 4> kStages{Stage::OurTurn, Stage::Dealt, Stage::Settled, Stage::Seated};
// Past two minutes without a frame during a hand the client gives the server up; a little
// beyond that is worth reaching, hours of idle ticks are not.
constexpr double kMaxWaitSeconds = 150;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tarvex::fuzz::CheckEveryStage();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvex;
    if (size < 1) return -1;
    fuzz::FuzzHarness h;
    if (!fuzz::Prepare(h, kStages[data[0] % kStages.size()])) __builtin_trap();
    Client& c = h.c();
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    std::size_t at = 0;
    double waited = 0;
    while (!c.terminated) {
        const auto next = fuzz::NextEvent(c, bytes, at);
        if (!next) break;
        if (next->event) OnInput(c, *next->event);
        const double wait = std::min(next->waitSeconds, kMaxWaitSeconds - waited);
        waited += wait;
        h.timers.RunFor(wait);
    }
    h.Ticks(4);  // what the last event queued goes out
    return 0;
}
