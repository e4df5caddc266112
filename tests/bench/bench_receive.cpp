// The receive path: append a frame's bytes to the ring, parse it, dispatch it to a command that
// does nothing. Reports frames per second; the path must not allocate per frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "allocation_counter.hpp"
#include "fakes.hpp"
#include "net/dispatch.hpp"
#include "net/frame_codec.hpp"

namespace {

using namespace tarvex;

void BM_ReceivePath(benchmark::State& state) {
    testing::Harness h;
    Client& c = h.c();
    // A command with no handler, carrying a full payload and echo bytes.
    Frame frame = testing::ServerFrame(8, 4, {1, 2, 3, 4});
    for (std::size_t i = kPayloadOffset; i < kFrameSize; ++i)
        frame[i] = static_cast<std::uint8_t>(i);
    const std::span<const std::uint8_t> bytes(frame);
    const std::uint64_t allocationsBefore = AllocationCount();
    for (auto _ : state) {
        AppendReceived(c, bytes);
        if (FrameAvailable(c)) {
            ParseFrame(c);
            Dispatch(c, c.frames.Header);
        }
        benchmark::DoNotOptimize(c.frames.Header);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCount() - allocationsBefore) /
        static_cast<double>(state.iterations());
}
BENCHMARK(BM_ReceivePath);

}  // namespace

BENCHMARK_MAIN();
