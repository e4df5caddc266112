#pragma once
// The turn countdown beside the wild plaque, what happens when it runs out, and the boss key
// that hides the table and lets the turns play themselves.
#include <cstdint>

#include "hand/restart_countdown.hpp"

namespace tarvex {

struct Client;

// The label's colours are the restart countdown's (green, red from 5 on).
inline constexpr int kCountdownWarningBelow = 6;
inline constexpr std::int16_t kRestoredTurnSeconds = 8;

// CountdownSeconds := TurnSeconds, shown green in front of the table; the tick steps it.
void ArmTurnCountdown(Client& client);
// Stops it: CountdownSeconds := TurnSeconds, clock and digits hidden.
void StopTurnCountdown(Client& client);
// One second of the countdown (run by the tick once a second while armed and logged in); at
// the evaluation after 0 the client acts for the player.
void TurnCountdownStep(Client& client);

// F1: hide the floating windows, play every turn at once, minimise the table and the lobby.
// Without a lobby window the program ends.
void EnterBossMode(Client& client);
// The table window came back from the minimised state.
void LeaveBossMode(Client& client);

}  // namespace tarvex
