// CPU time of a whole robots-only match: sixteen hands on the table's own clock, no sockets.
#include <benchmark/benchmark.h>

#include "table.hpp"

namespace {

// Accepts and drops every frame and close, so the match pays no output cost.
class NullOutbox : public tablesim::Outbox {
  public:
    void Deliver(int, const tablesim::Frame&) override {}
    void Close(int) override {}
};

void BM_RobotsMatch16(benchmark::State& state) {
    tablesim::Options options;
    options.robotsOnly = true;
    options.fast = true;
    options.robotWait = 0;
    options.robotThinkMs = 0;
    options.hands = 16;
    options.seedGiven = true;
    std::uint64_t seed = 1;
    // Each iteration seats robots on a fresh table with its own seed, so a run repeats exactly
    // from one invocation to the next.
    for (auto _ : state) {
        options.seed = seed++;
        NullOutbox outbox;
        tablesim::Table table(options, outbox, nullptr, nullptr);
        tablesim::Millis now = 0;
        table.SeatRobots(now);
        while (!table.Finished()) {
            table.Advance(now);
            const tablesim::Millis next = table.NextWakeup();
            if (next == tablesim::kNever) break;
            // Jumping the clock straight to the next wakeup skips the idle time. max keeps now
            // from going backwards, and kNever ends a table that has nothing left scheduled.
            now = std::max(now, next);
        }
        benchmark::DoNotOptimize(table.HandsPlayed());
    }
    state.SetItemsProcessed(state.iterations() * 16);  // hands
}
BENCHMARK(BM_RobotsMatch16)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
