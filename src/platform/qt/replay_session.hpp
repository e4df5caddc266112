#pragma once
// `tarvex-table --replay FILE`: the table plays a recorded match again. The core runs on a
// clock of its own that follows the real one at the chosen speed, stands still while paused and
// leaps (running everything due on the way) to skip ahead; the keys steer it:
//   space       pause and go on
//   right arrow one received frame further (pausing first)
//   + and -     twice or half as fast
//   Escape      close
// Mouse presses on the table are not passed on: the recorded player makes the moves.
#include <string>

#include "app/command_line.hpp"

namespace tarvex::qt {

// Runs the replay window until it is closed; returns the exit code.
int RunReplayWindow(const ReplayOptions& options);

}  // namespace tarvex::qt
