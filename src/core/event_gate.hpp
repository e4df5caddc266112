#pragma once
// The gate every event passes: while the core pauses, bytes (and a close) still reach the socket
// side, but input and window messages wait their turn.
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
};

}  // namespace tarvex
