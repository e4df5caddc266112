#pragma once
// The 15 seconds between a hand's result and the next hand: counted down on the countdown label,
// then the table is prepared (once) and the client declares itself ready.
#include <cstdint>

namespace tarvex {

struct Client;

inline constexpr std::int16_t kRestartSeconds = 15;
inline constexpr std::uint32_t kCountdownGreen = 0x00FF00;
inline constexpr std::uint32_t kCountdownRed = 0xFF0000;

// Shows 15 in green and arms the countdown; its steps come from the main loop, one per second.
void StartRestartCountdown(Client& client);
// Disarms it and hides the countdown (the Start button was pressed, a player left).
void StopRestartCountdown(Client& client);
bool RestartCountdownOn(Client& client);
// One second of the countdown; after 0, the next hand's preparation and the ready frame.
void RestartCountdownStep(Client& client);

// Command 16 with V3 = 1 from the local seat: ready for the next hand.
void SendReadyFrame(Client& client);
// The Start button's continue picture (继续), as the picture tables number it.
int StartButtonContinuePicture(const Client& client);

}  // namespace tarvex
