#include "turn/draws.hpp"

#include <stdexcept>
#include <string>

#include "core/client.hpp"
#include "core/pacing.hpp"
#include "turn/discard_row.hpp"
#include "turn/wild_tile.hpp"
#include "ui/sound/sound_session.hpp"
#include "ui/table_geometry.hpp"
#include "ui/tile_images.hpp"
#include "ui/tile_stacking.hpp"
#include "ui/wall_counter.hpp"

namespace tarvex {
namespace {

// View 2's hand tiles are a pixel narrower once laid out than while they are drawn.
constexpr TileSize kView2DrawSize{36, 50};

TileSize DrawStep(int view) {
    return view == 2 ? kView2DrawSize : kHandTileSize[static_cast<std::size_t>(view)];
}

Slot& SlotAt(PlayerRecord& r, int index) {
    if (index < 0 || index >= kSlotCount) throw std::out_of_range("slot " + std::to_string(index));
    return r.Slots[static_cast<std::size_t>(index)];
}

void LayTile(Client& client, int view, int slot, int image, bool standApart) {
    const Point at =
        standApart ? DrawnTilePosition(client, view, slot) : HandPosition(client, view, slot);
    PlaceTile(client, image, at, client.layout.TileStep[static_cast<std::size_t>(view)]);
}

void DealBatch(Client& client, int view, int first, const std::array<std::int16_t, 4>& values,
               bool faceDown) {
    TableState& t = client.table;
    PlayerRecord& r = t.Players[static_cast<std::size_t>(view)];
    for (int k = 0; k < 4; ++k) {
        Slot& slot = SlotAt(r, first + k);
        slot.State = slot_state::kInHand;
        if (view == 0) slot.Tile = values[static_cast<std::size_t>(k)] & 0xFF;
        slot.Image = t.WallFront;
        const int picture = view != 0  ? UprightBack(view)
                            : faceDown ? UprightBack(0)
                                       : PictureIndex(slot.Tile, kLocalHandSet);
        SetTilePicture(client, slot.Image, picture);
        LayTile(client, view, first + k, slot.Image, false);
        t.WallFront = static_cast<std::int16_t>((t.WallFront + 1) % kTileImageCount);
    }
    t.DrawFromFront = kSet;
}

void DrawOne(Client& client, int view, int index, std::int16_t tile, bool faceDown) {
    TableState& t = client.table;
    PlayerRecord& r = t.Players[static_cast<std::size_t>(view)];
    const bool fromFront = t.DrawFromFront != 0;
    const std::int16_t image = fromFront ? t.WallFront : t.WallBack;
    const bool wildKnown = t.WildTile > 0;
    Slot& slot = SlotAt(r, index);

    if (view == 0 && wildKnown) {
        // The earlier tiles close up again before the new one stands apart at the right.
        for (int i = r.HandStart; i < index; ++i) {
            const Slot& earlier = SlotAt(r, i);
            if (earlier.Image >= 0) LayTile(client, 0, i, earlier.Image, false);
        }
        // A replacement tile goes after the sort so that it still stands apart. The observer
        // does not see the watched hand, so it is not sorted face up here.
        if (!fromFront && !faceDown) SortHand(client, 0, r.HandCount - 1);
    }
    slot.State = slot_state::kInHand;
    if (view == 0) slot.Tile = tile & 0xFF;
    slot.Image = image;
    const int picture = view != 0  ? UprightBack(view)
                        : faceDown ? UprightBack(0)
                                   : PictureIndex(slot.Tile, kLocalHandSet);
    SetTilePicture(client, image, picture);
    LayTile(client, view, index, image, wildKnown);

    if (fromFront) {
        t.WallFront = static_cast<std::int16_t>((t.WallFront + 1) % kTileImageCount);
    } else {
        t.WallBack = NextBackEnd(t.WallBack);
        ShowIndicator(client);
    }
    t.DrawFromFront = kSet;
}

// The common part of both turn changes: the tiles go to the seat's hand.
int GiveTiles(Client& client, std::uint8_t seatBit, int count,
              const std::array<std::int16_t, 4>& values, bool faceDown) {
    const int view = ViewOfSeatByte(client, seatBit);
    PlayerRecord& r = client.table.Players[static_cast<std::size_t>(view)];
    const int first = r.HandStart + r.HandCount;
    r.HandCount = static_cast<std::int16_t>(r.HandCount + count);
    SetTileStep(client, view, DrawStep(view));
    if (count == 4)
        DealBatch(client, view, first, values, faceDown && view == 0);
    else
        DrawOne(client, view, first, values[3], faceDown && view == 0);
    UpdateWallCounter(client);
    return view;
}

}  // namespace

std::int16_t NextBackEnd(std::int16_t back) {
    return static_cast<std::int16_t>((back % 2 == 0 ? back + 1 : back + 133) % kTileImageCount);
}

int ViewOfSeatByte(const Client& client, std::uint8_t seatByte) {
    return ViewOfSeat(client.table.Players[0].Seat, static_cast<std::uint8_t>(seatByte & 0x0F));
}

void TurnChange(Client& client, std::uint8_t seatBit, int count,
                const std::array<std::int16_t, 4>& values) {
    TableState& t = client.table;
    if (count == 1) PauseSeconds(client, 0.4);

    // The pending discard goes into its row when the turn moves on; the local player's own
    // discard waits until the seat after it draws, and nothing is placed right after a kong.
    if (!t.KongPending && t.LastDiscardImage >= 0) {
        if (t.LastDiscarderView != 0 || ViewOfSeatByte(client, seatBit) == 3)
            PutDiscardInRow(client);
        if (t.IndicatorImage >= 0 && t.IndicatorImage < kTileImageCount)
            BringTileToFront(client, t.IndicatorImage);
    }
    t.KongPending = kClear;

    const int view = GiveTiles(client, seatBit, count, values, false);

    // End of the deal: the local hand turns over for a second and comes back sorted.
    PlayerRecord& local = t.Players[0];
    const bool complete = local.HandCount == 14 || (local.HandCount == 13 && !local.IsDealer);
    if (view == 0 && t.WildTile < 1 && complete) {
        for (int i = local.HandStart; i < local.HandStart + local.HandCount; ++i)
            SetTilePicture(client, SlotAt(local, i).Image, UprightBack(0));
        PauseSeconds(client, 1.0);
        SortHand(client, 0, local.HandCount);
    }
}

void ObserverTurnChange(Client& client, std::uint8_t seatBit, int count,
                        const std::array<std::int16_t, 4>& values) {
    client.table.KongPending = kClear;
    GiveTiles(client, seatBit, count, values, true);
}

void HandleDeal(Client& client, const FrameHeader& header) {
    client.table.KongPending = kClear;
    PlayEffect(client, effect::kDraw);
    if (client.table.ObserverMode)
        ObserverTurnChange(client, header.seat, 4, header.value);
    else
        TurnChange(client, header.seat, 4, header.value);
}

void HandleDraw(Client& client, const FrameHeader& header) {
    if (client.table.ObserverMode)
        ObserverTurnChange(client, header.seat, 1, header.value);
    else
        TurnChange(client, header.seat, 1, header.value);
}

}  // namespace tarvex
