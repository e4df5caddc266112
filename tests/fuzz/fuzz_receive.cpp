// Arbitrary byte streams from the "server": appended in chunks, parsed and dispatched by the
// real tick. The fatal path is a clean outcome; a crash, a sanitizer report or a hang is not.
#include <cstddef>
#include <cstdint>
#include <span>

#include "app/events.hpp"
#include "fakes.hpp"
#include "net/main_loop.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvex;
    testing::Harness h;
    Client& c = h.c();
    h.socket.connected = true;
    c.net.LoggedIn = true;
    StartTimerBong(c);
    // The first byte picks the chunk size, so splits across socket events are explored too.
    std::size_t chunk = size > 0 ? (data[0] % 64) * 17 + 1 : 1;
    std::size_t at = size > 0 ? 1 : 0;
    while (at < size && !c.terminated) {
        const std::size_t n = std::min(chunk, size - at);
        OnSocketData(c, std::span(data + at, n));
        at += n;
        h.timers.RunFor(0.05 * 3);
    }
    // Enough ticks for every whole frame still in the ring.
    h.timers.RunFor(0.05 * (static_cast<double>(size) / 272.0 + 4) * 2);
    return 0;
}
