#include <array>

#include "model/hand.hpp"

namespace tarvex {
namespace {

int Suit(TileCode tile) {
    return SuitNibble(tile);
}
int Rank(TileCode tile) {
    return RankNibble(tile);
}
bool IsWild(TileCode wildTile, TileCode tile) {
    return (tile & 0xFF) == wildTile;
}

}  // namespace

std::array<TileCode, kSlotCount> SortHandTiles(PlayerRecord& record, TileCode wildTile, int count) {
    auto& slots = record.Slots;
    const int h = record.HandStart;
    const int end = h + count;  // one past the last sorted slot
    if (count > 0) {
        // Checked up front so that a bad count is a fault, not a stray write.
        (void)slots.at(static_cast<std::size_t>(h));
        (void)slots.at(static_cast<std::size_t>(end - 1));
    }

    std::array<TileCode, kSlotCount> before{};
    for (int i = h; i < end; ++i) before[i] = slots[i].Tile;

    record.WildCount = 0;
    for (int i = h; i < end; ++i) {
        if (IsWild(wildTile, slots[i].Tile)) ++record.WildCount;
    }

    // Tiles only; states and images stay in their slots.
    for (int i = h; i < end - 1; ++i) {
        for (int j = i + 1; j < end; ++j) {
            const TileCode a = slots[i].Tile;
            const TileCode b = slots[j].Tile;
            if (Suit(a) < Suit(b) || (Suit(a) == Suit(b) && Rank(a) > Rank(b))) {
                slots[i].Tile = b;
                slots[j].Tile = a;
            }
        }
    }

    // The wild tiles lie together now; move what sorts before them up and put them first.
    int firstWild = -1;
    for (int k = h; k < end; ++k) {
        if (IsWild(wildTile, slots[k].Tile)) {
            firstWild = k;
            break;
        }
    }
    if (firstWild >= 0) {
        for (int i = firstWild - 1; i >= h; --i)
            slots.at(i + record.WildCount).Tile = slots[i].Tile;
        for (int i = h; i < h + record.WildCount; ++i) slots[i].Tile = wildTile;
    }

    return before;
}

int HandSlotOf(const PlayerRecord& record, int image) {
    for (int i = record.HandStart; i < record.HandStart + record.HandCount && i < kSlotCount; ++i) {
        if (i >= 0 && record.Slots[i].Image == image) return i;
    }
    return -1;
}

}  // namespace tarvex
