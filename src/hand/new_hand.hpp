#pragma once
// Command 4: the server starts a new hand with its dealer and dice.
#include <array>
#include <cstdint>

#include "net/frame.hpp"

namespace tarvex {

struct Client;

void HandleNewHand(Client& client, const FrameHeader& header);
// Where the deal starts: the dice total counted from the first stack of the dealer's side.
std::int16_t WallFrontFor(int dealerView, const std::array<std::int16_t, 4>& dice);

}  // namespace tarvex
