#pragma once
// Rebuilding a hand in progress for a client that arrives in the middle of it: a player back from
// a dropped connection, or an observer who starts watching. Command 41 names the dealer, the two
// throws, the wild tile and the indicator; four command 40 frames then list each seat's hand and
// melds, its discards and how far the wall has been drawn from both ends. Once the fourth has
// arrived the table is laid out as the live handlers would have left it, so the hand goes on from
// there with live frames.
#include <vector>

#include "model/tile.hpp"
#include "net/frame.hpp"

namespace tarvex {

struct Client;

inline constexpr int kRestoreHandLimit = 14;
inline constexpr int kRestoreMeldLimit = 24;

// Command 40, one per seat.
void HandleRestore(Client& client, const FrameHeader& header);

// A claim of the discard that was waiting when the table was restored: that discard is the
// newest face-down tile of the discarder's row (the seat before the claimer for a chow, else the
// nearest seat before it with a restored discard). It becomes the pending discard showing `tile`.
void TakeRestoredDiscard(Client& client, int claimerView, bool chow, TileCode tile);

// Suit nibble downward, rank upward: the order of a sorted hand, on a plain list.
void SortTiles(std::vector<TileCode>& tiles);

// A seat's melds as the sorted meld list holds them, one group per meld: three equal tiles (a
// pung), three in a run (a chow) or four equal tiles (a kong). A list that splits no way into
// melds is read by threes.
std::vector<std::vector<TileCode>> GroupMelds(const std::vector<TileCode>& sorted);

}  // namespace tarvex
