#pragma once
// The wild tile of the hand (command 14) and the indicator tile that named it, lying face up on
// the back end of the wall and moving with it after every replacement draw.
#include "net/frame.hpp"

namespace tarvex {

struct Client;

void HandleWildTile(Client& client, const FrameHeader& header);  // command 14
void ShowIndicator(Client& client);

}  // namespace tarvex
