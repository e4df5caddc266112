#pragma once
// The end of the hand (command 15): the other seats' hands laid open, four tiles a frame, the
// local hand laid down, and the next tiles of the wall kept for the clicks after the hand.
#include "net/frame.hpp"

namespace tarvex {

struct Client;

void HandleReveal(Client& client, const FrameHeader& header);  // command 15

}  // namespace tarvex
