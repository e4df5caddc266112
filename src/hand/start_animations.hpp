#pragma once
// The start of a hand as the player sees it: the seat draw when the table fills, the wall built
// stack by stack, the two throws of the dice, the compass and the dealer mark.
#include <array>
#include <cstdint>

namespace tarvex {

struct Client;

// The four wind tiles of the seat draw; localSeatNumber is the local seat bit's index 0..3.
void RunTableFullAnimation(Client& client, int localSeatNumber);
// The wall appears stack by stack, then the lobby hears that the hand has begun.
void BuildWallAnimation(Client& client);
// Two throws of two dice (a die of 0 shows, and counts, as 1: the values are changed in place).
void ThrowDice(Client& client, std::array<std::int16_t, 4>& dice);
void ShowCompassAndDealer(Client& client);
// The latest discard's blink ticks from now on.
void StartDiscardBlink(Client& client);

// The message the lobby gets when the wall has been built.
inline constexpr std::int32_t kWallBuiltMessage = 1127;

}  // namespace tarvex
