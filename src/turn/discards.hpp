#pragma once
// Discards: the server's report of one (command 2), the discard the client makes for the local
// player when the turn countdown runs out, and the blink of the discard just put down.
#include "net/frame.hpp"

namespace tarvex {

struct Client;

void HandleDiscard(Client& client, const FrameHeader& header);  // command 2
// The observer sees every discard go straight into its row (the watched seat's too).
void ObserverDiscard(Client& client, const FrameHeader& header);
// The turn countdown ran out: pass on an unanswered offer and, holding a spare tile, discard
// the tile that was drawn last.
void AutoDiscard(Client& client);
// One step of the latest discard's blink (every 8 ticks).
void DiscardBlinkStep(Client& client);
// Whether the next step would change anything: a blink under way, or the latest discard hidden.
bool DiscardBlinkPending(Client& client);

}  // namespace tarvex
