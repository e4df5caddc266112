#include <array>

#include "app/client.hpp"
#include "model/hand.hpp"

namespace tarvex {
namespace {

int Suit(TileCode tile) { return SuitNibble(tile); }
int Rank(TileCode tile) { return RankNibble(tile); }
bool IsWild(const Client& client, TileCode tile) { return (tile & 0xFF) == client.table.WildTile; }

}  // namespace

void SortHand(Client& client, int view, int count) {
    PlayerRecord& record = client.table.Players.at(static_cast<std::size_t>(view));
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
        if (IsWild(client, slots[i].Tile)) ++record.WildCount;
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
        if (IsWild(client, slots[k].Tile)) {
            firstWild = k;
            break;
        }
    }
    if (firstWild >= 0) {
        for (int i = firstWild - 1; i >= h; --i) slots.at(i + record.WildCount).Tile = slots[i].Tile;
        for (int i = h; i < h + record.WildCount; ++i) slots[i].Tile = client.table.WildTile;
    }

    const bool onlyChanged = view == 0 && client.table.WildTile > 0;
    for (int i = h; i < end; ++i) {
        if (onlyChanged && slots[i].Tile == before[i]) continue;
        int picture = PictureIndex(slots[i].Tile, view);
        if (view == 0) picture = PictureIndex(slots[i].Tile, kLocalHandSet);
        SetTilePicture(client, slots[i].Image, picture);
    }
}

}  // namespace tarvex
