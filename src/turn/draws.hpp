#pragma once
// Tiles moving from the wall into a hand: the deal (command 1, four tiles) and the single tile
// of command 5 (the end of the deal, every turn's draw, the replacement draw after a kong).
// The turn change that comes with them also puts the pending discard into its row.
#include <array>
#include <cstdint>

#include "net/frame.hpp"

namespace tarvex {

struct Client;

void HandleDeal(Client& client, const FrameHeader& header);  // command 1
void HandleDraw(Client& client, const FrameHeader& header);  // command 5

// count 4 (a deal batch) or 1; for the local seat the tiles are in values (V0..V3, or V3 alone).
void TurnChange(Client& client, std::uint8_t seatBit, int count,
                const std::array<std::int16_t, 4>& values);
// The observer's turn change: no pause, no pending discard to place, no flip at the end of the
// deal, and the watched seat's tiles stay face down.
void ObserverTurnChange(Client& client, std::uint8_t seatBit, int count,
                        const std::array<std::int16_t, 4>& values);

// The wall's back end after a replacement draw: it takes the upper tile of a stack, then the
// lower one, then moves one stack back.
std::int16_t NextBackEnd(std::int16_t back);

// The view of a seat bit (the low nibble of a seat byte) from the local seat.
int ViewOfSeatByte(const Client& client, std::uint8_t seatByte);

}  // namespace tarvex
