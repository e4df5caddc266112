#pragma once
// The resets between hands. PrepareNextHand runs them in order and marks the table prepared so
// that no second path (Start, the countdown, the other seats' ready marks) prepares it again.
namespace tarvex {

struct Client;
struct ResultState;

// Per-hand pictures and marks: images 45..135 hidden and blank, slot states, caps, seat names.
void ResetTableVisuals(Client& client);
// Per-hand records and counters: scores, slots, cursors, results, the winner, the wild tile.
void ResetHandState(Client& client);
// A hand's result frames start afresh: the frame counter, each seat's items and amount.
void StartHandResults(ResultState& results);
// ResetTableVisuals, ClearTable, ResetHandState, with resetRings also RewindRings (the rings back
// at position 0, nothing received or queued lost); then TableResetDone.
void PrepareNextHand(Client& client, bool resetRings);

// Start-up: the table with its 136 tile images laid out as an empty wall, then the hand state
// and the win confirmation in their rest state, as between two hands.
void BuildTable(Client& client);
void SetUpTableState(Client& client);

}  // namespace tarvex
