/*
 * Counts the tiles left in the wall from its two ends, checks whether a number is a valid tile
 * code, and resets a player record for a new hand.
 */
#include "model/table_state.hpp"

#include <algorithm>

namespace tarvex {

int WallTilesLeft(const TableState& table) {
    const int front = table.WallFront;
    const int back = table.WallBack;
    // The distance from front to back, wrapped into 0..135. Front 0 and back 134 give 134, and an
    // even back adds its stack's two tiles, making 136.
    const int distance = ((back - front) % kTileImageCount + kTileImageCount) % kTileImageCount;
    const int left = back % 2 == 0 ? distance + 2 : std::max(distance, 1);
    if (left < kTileImageCount) return left;
    // Above 136 the count wraps once more: 137 gives 1.
    if (left > kTileImageCount) return left - kTileImageCount;
    // Exactly 136 is either a full wall or an empty one. A wild tile, a hand tile or a hand start
    // past slot 4 shows the hand is under way, so 0 tiles are left.
    bool anyHeld = table.WildTile > 0;
    for (const PlayerRecord& r : table.Players)
        anyHeld = anyHeld || r.HandCount > 0 || r.HandStart > 4;
    return anyHeld ? 0 : kTileImageCount;
}

bool IsTileCode(int code) {
    const int suit = SuitNibble(code & 0xFF);
    const int rank = RankNibble(code & 0xFF);
    // Codes with any bits above the low byte are rejected.
    if ((code & 0xFF) != code) return false;
    if (suit == 1) return rank >= 1 && rank <= 7;
    return (suit == 2 || suit == 4 || suit == 8) && rank >= 1 && rank <= 9;
}

void ResetPlayerRecord(PlayerRecord& record, int view) {
    for (Slot& slot : record.Slots) slot = Slot{};
    record.HandStart = 4;
    record.HandCount = 0;
    record.WildCount = 0;
    record.RedDragonKongs = 0;
    record.WildKongs = 0;
    // The local seat's melds take slots 1..12; another seat's melds end on its old first hand
    // slot, 2..13.
    record.MeldCursor = view == 0 ? 3 : 4;
}

}  // namespace tarvex
