// Arbitrary byte streams from the "server", appended in chunks, parsed and dispatched by the
// real tick. Byte 0 picks the prepared table the stream starts at (logged in, seated, dealt, our
// turn, won, settling, settled), byte 1 the chunk size, so that splits across socket events are
// explored too. The fatal path is a clean outcome; a crash, a sanitizer report or a hang is not.
#include <cstddef>
#include <cstdint>
#include <span>

#include "prepared_table.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tarvex::fuzz::CheckEveryStage();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvex::fuzz;
    if (size < 2) return -1;  // no stage, no chunk size: nothing worth keeping
    FuzzHarness h;
    const auto stage = static_cast<Stage>(data[0] % kStageCount);
    if (!Prepare(h, stage)) __builtin_trap();  // CheckEveryStage passed: this cannot fail
    const std::size_t chunk = (data[1] % 64) * 17 + 1;
    FeedStream(h, std::span(data + 2, size - 2), chunk);
    return 0;
}
