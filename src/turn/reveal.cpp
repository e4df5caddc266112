/*
 * Handles the end-of-hand reveal frames. Each frame for another seat adds up to four of its tiles
 * to that view's revealed column in TurnState and to its hand slots. Then the local hand is laid
 * down, and every opened hand is sorted again and re-placed at reveal size. The first reveal of a
 * hand also stores the next wall tiles named in the frame, together with the images they will come
 * from. The columns persist across frames, so a hand opens over several of them.
 */
#include "turn/reveal.hpp"

#include <array>
#include <stdexcept>
#include <string>

#include "core/client.hpp"
#include "net/frame_codec.hpp"
#include "turn/draws.hpp"
#include "ui/table_geometry.hpp"
#include "ui/tile_images.hpp"
#include "ui/tile_stacking.hpp"

namespace tarvex {
namespace {

// Sizes of the laid-open hands, by view (design pixels).
constexpr std::array<TileSize, 4> kRevealTileSize{{{48, 60}, {45, 35}, {36, 39}, {45, 35}}};

// Counts the tiles already revealed for a view 1 to 3 by walking its column to the first zero;
// view 0 has no column.
int RevealedCount(const TurnState& turn, int view) {
    int n = 0;
    while (n < kSlotCount &&
           turn.RevealedTiles[static_cast<std::size_t>(n)][static_cast<std::size_t>(view - 1)] != 0)
        ++n;
    return n;
}

Slot& SlotAt(PlayerRecord& r, int index) {
    if (index < 0 || index >= kSlotCount) throw std::out_of_range("slot " + std::to_string(index));
    return r.Slots[static_cast<std::size_t>(index)];
}

// Tiles come from value[3] down to value[0], and the loop stops once the hand is empty, so a
// 13-tile hand opens as 4, 4, 4 and then 1. Each tile fills the column's next free row and the
// matching hand slot while HandCount falls by one, so revealed plus held stays the hand's size.
void TakeRevealedTiles(Client& client, int view, const FrameHeader& header) {
    PlayerRecord& r = client.table.Players[static_cast<std::size_t>(view)];
    int n = RevealedCount(client.turn, view);
    for (int k = 0; k < 4 && r.HandCount > 0; ++k) {
        const TileCode tile = header.value[static_cast<std::size_t>(3 - k)] & 0xFF;
        if (n >= kSlotCount) throw std::out_of_range("revealed row " + std::to_string(n));
        client.turn.RevealedTiles[static_cast<std::size_t>(n)][static_cast<std::size_t>(view - 1)] =
            tile;
        SlotAt(r, r.HandStart + n).Tile = tile;
        --r.HandCount;
        ++n;
    }
}

// Without an observer the local tiles are turned to their view-0 faces where they lie; an
// observer's local hand is sorted and resized to the reveal size without being moved.
void LayLocalHandDown(Client& client) {
    PlayerRecord& local = client.table.Players[0];
    if (!client.table.ObserverMode) {
        for (int i = local.HandStart; i < local.HandStart + local.HandCount; ++i) {
            const Slot& slot = SlotAt(local, i);
            SetTilePicture(client, slot.Image, PictureIndex(slot.Tile, 0));
        }
        return;
    }
    SortHand(client, 0, local.HandCount);
    const TileSize size = ScaledTileSize(client.layout, kRevealTileSize[0]);
    for (int i = local.HandStart; i < local.HandStart + local.HandCount; ++i) {
        const Slot& slot = SlotAt(local, i);
        if (slot.Image < 0) continue;
        Element& tile = TileImage(client, slot.Image);
        tile.width = size.w;
        tile.height = size.h;
    }
}

void LayOpenHand(Client& client, int view) {
    PlayerRecord& r = client.table.Players[static_cast<std::size_t>(view)];
    const int n = RevealedCount(client.turn, view);
    if (n == 0) return;
    int sorted = n;
    // The winner's last tile (a complete hand, 3k + 2 tiles) keeps its place at the right.
    if (view == client.table.WinnerSeat && n % 3 == 2) {
        const Slot& last = SlotAt(r, r.HandStart + n - 1);
        SetTilePicture(client, last.Image, PictureIndex(last.Tile, view));
        sorted = n - 1;
    }
    // Only the first `sorted` tiles are sorted, so the winner's tile keeps the last slot; of a
    // 14-tile winning hand, 13 are sorted.
    SortHand(client, view, sorted);
    // Each frame re-places every opened tile at the reveal step, not only the tiles that just
    // arrived.
    SetTileStep(client, view, kRevealTileSize[static_cast<std::size_t>(view)]);
    for (int i = r.HandStart; i < r.HandStart + n; ++i) {
        const Slot& slot = SlotAt(r, i);
        if (slot.Image < 0) continue;
        PlaceTile(client, slot.Image, HandPosition(client, view, i),
                  client.layout.TileStep[static_cast<std::size_t>(view)]);
    }
}

// The first reveal of a hand names the next tiles: two from the back end, the rest from the
// front.
void KeepNextWall(Client& client) {
    TurnState& turn = client.turn;
    // Once stored, NextWallCount is nonzero and later reveals keep the first values; if all five
    // bytes are zero it stays 0 and the next reveal reads them again.
    if (turn.NextWallCount != 0) return;
    const TableState& t = client.table;
    turn.NextWallCount = 0;
    for (int k = 0; k < kNextWallEntries; ++k) {
        const std::uint8_t tile =
            FrameByte(client.frames.CurrentFrame, kPayloadOffset + static_cast<std::size_t>(k));
        turn.NextWallTiles[static_cast<std::size_t>(k)] = tile;
        // The count is of nonzero bytes, wherever they stand among the five.
        if (tile != 0) ++turn.NextWallCount;
    }
    // The first two images always come from the back end; the rest follow the front. With five
    // entries they are the back end, the next back end, then front, front + 1 and front + 2,
    // wrapping at kTileImageCount.
    turn.NextWallImages[0] = t.WallBack;
    turn.NextWallImages[1] = NextBackEnd(t.WallBack);
    for (int k = 2; k < turn.NextWallCount; ++k)
        turn.NextWallImages[static_cast<std::size_t>(k)] =
            static_cast<std::int16_t>((t.WallFront + k - 2) % kTileImageCount);
}

}  // namespace

// A frame for the local view opens no hand, but every frame still offers its next wall tiles.
void HandleReveal(Client& client, const FrameHeader& header) {
    const int view = ViewOfSeatByte(client, header.seat);
    if (view != 0) {
        TakeRevealedTiles(client, view, header);
        LayLocalHandDown(client);
        for (int c = 1; c < kViewCount; ++c) LayOpenHand(client, c);
    }
    KeepNextWall(client);
}

}  // namespace tarvex
