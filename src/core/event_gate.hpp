#pragma once
// The gate every event passes: while the core pauses, bytes (and a close) still reach the socket
// side, but input and window messages wait their turn.
#include <cstdint>
#include <deque>
#include <variant>
#include <vector>

#include "platform/ports/timers.hpp"
#include "platform/ports/window_bus.hpp"
#include "ui/input_event.hpp"

namespace tarvex {

using HeldEvent = std::variant<WindowMessage, InputEvent>;

// What runs while the core pauses: bytes (and a close) still reach the socket side; input and
// window messages wait here and run in order once the paused event has returned; a timer that
// fired during the pause runs once after them.
struct EventGate {
    int pauseDepth = 0;
    int depth = 0;  // events being handled, nested through WaitSeconds
    std::deque<HeldEvent> held;
    std::vector<TimerId> heldTimers;
    // Counts the events that may have changed what is shown; the shell redraws only when it
    // moved. A tick that found nothing to do (no frame, no step due) leaves it alone, so a
    // waiting table costs the shell nothing twenty times a second.
    std::uint64_t changes = 1;
    bool quietEvent = false;  // set by the running event when it did nothing visible
};

}  // namespace tarvex
