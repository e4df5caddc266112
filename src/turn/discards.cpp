/*
 * Handles a seat's discard as the server reports it, the discard made for the local player when
 * the countdown runs out, and the blink of the latest discard. The reported tile is noted in
 * TableState and sounded. For another seat, its last hand image is turned face up and centred;
 * PutDiscardInRow puts it in the row at the next turn change. The observer puts it in the row at
 * once. LastDiscardImage is the state these share: DiscardBlinkStep toggles that image, and
 * PrevBlinkImage keeps the one blinking before it.
 */
#include "turn/discards.hpp"

#include <stdexcept>
#include <string>

#include "core/client.hpp"
#include "core/pacing.hpp"
#include "hand/offer.hpp"
#include "net/frame_codec.hpp"
#include "turn/discard_row.hpp"
#include "turn/draws.hpp"
#include "ui/sound/sound_session.hpp"
#include "ui/table_geometry.hpp"
#include "ui/tile_images.hpp"
#include "ui/tile_stacking.hpp"

namespace tarvex {
namespace {

// ORed into the discard frame's V3, above the tile code's low 12 bits.
constexpr std::int16_t kDiscardTag = 0x4000;
// Sent as V0 of a claim frame to decline an offer.
constexpr int kPass = 1;
// An observer that came in by a restore sees each discard in the middle, larger, for a second.
constexpr double kObserverMiddleScale = 1.2;

Slot& LastHandSlot(PlayerRecord& r) {
    // For another seat the last hand slot's image stands in for the discarded tile; its picture is
    // replaced with the tile's face.
    const int index = r.HandStart + r.HandCount - 1;
    if (index < 0 || index >= kSlotCount)
        throw std::out_of_range("last hand slot " + std::to_string(index));
    return r.Slots[static_cast<std::size_t>(index)];
}

// Steps 1 and 2 of every discard: remember it and say it in the discarder's voice.
int NoteDiscard(Client& client, const FrameHeader& header) {
    TableState& t = client.table;
    // Only the low byte of V3 is the tile code.
    const TileCode tile = header.value[3] & 0xFF;
    t.LastDiscardTile = tile;
    const int view = ViewOfSeatByte(client, header.seat);
    t.LastDiscarderView = static_cast<std::uint8_t>(view);
    PlayTileClip(client, view, tile);
    return view;
}

FrameHeader LocalFrame(const Client& client, int command, std::int16_t v0, std::int16_t v3) {
    FrameHeader h;
    h.command = static_cast<std::int16_t>(command);
    // Frames sent by the client carry the local seat.
    h.seat = client.table.Players[0].Seat;
    h.value = {v0, 0, 0, v3};
    return h;
}

}  // namespace

void HandleDiscard(Client& client, const FrameHeader& header) {
    // Half a restored table has no hand to discard from; the restore shows the discard.
    if (client.turn.restore.awaitingSeats) return;
    PlayEffect(client, effect::kDiscard);
    if (client.table.ObserverMode) {
        ObserverDiscard(client, header);
        return;
    }
    TableState& t = client.table;
    const int view = NoteDiscard(client, header);
    // The local player's own tile was moved by the click (or by the automatic discard).
    if (view != 0) {
        PlayerRecord& r = t.Players[static_cast<std::size_t>(view)];
        Slot& slot = LastHandSlot(r);
        // Another seat's hand shows backs, so the last image gets the discarded tile's face, the
        // discard size and a place in the middle. It stays there until TurnChange puts it in the
        // row.
        t.LastDiscardImage = slot.Image;
        SetTilePicture(client, slot.Image, PictureIndex(t.LastDiscardTile, view));
        SetTileStep(client, view, kDiscardTileSize[static_cast<std::size_t>(view)]);
        CentreTile(client, slot.Image, client.layout.TileStep[static_cast<std::size_t>(view)]);
        // The hand shrinks only after its last slot was read; decrementing first would pick the
        // slot before it.
        --r.HandCount;
    }
    // The indicator is raised again so the centred discard does not cover it; any image outside
    // the tile images is skipped.
    if (t.IndicatorImage >= 0 && t.IndicatorImage < kTileImageCount)
        BringTileToFront(client, t.IndicatorImage);
}

void ObserverDiscard(Client& client, const FrameHeader& header) {
    TableState& t = client.table;
    const int view = NoteDiscard(client, header);
    PlayerRecord& r = t.Players[static_cast<std::size_t>(view)];
    Slot& slot = LastHandSlot(r);
    t.LastDiscardImage = slot.Image;
    SetTilePicture(client, slot.Image, PictureIndex(t.LastDiscardTile, view));
    // After a restore the observer first sees the discard enlarged in the middle for a second;
    // otherwise it goes straight to the row.
    if (client.turn.TableRestored) {
        const TileSize middle =
            ScaledTileSize(client.layout, kDiscardTileSize[static_cast<std::size_t>(view)]);
        // The cast truncates: a discard 30 px wide becomes 36, one 31 px wide becomes 37 (from
        // 37.2).
        const TileSize larger{static_cast<std::int16_t>(middle.w * kObserverMiddleScale),
                              static_cast<std::int16_t>(middle.h * kObserverMiddleScale)};
        CentreTile(client, slot.Image, larger);
        BringTileToFront(client, slot.Image);
        PauseSeconds(client, 1.0);
    }
    // Placed at once, which is why ObserverTurnChange has no pending discard to place.
    PutDiscardInRow(client);
    --r.HandCount;
}

void AutoDiscard(Client& client) {
    TableState& t = client.table;
    ResetOfferButtons(client);
    // An unanswered offer is passed only once; ReplySent stops a later call from sending a second
    // reply.
    if (!t.ReplySent) {
        SendFrame(client, LocalFrame(client, cmd::kClaim, kPass, 0));
        t.ReplySent = kSet;
    }
    PlayerRecord& local = t.Players[0];
    // Example: 14 gives 12 % 3 = 0 and discards; 13 gives 11 % 3 = 2 and returns; 11 beside one
    // meld also discards.
    if ((local.HandCount - 2) % 3 != 0) return;  // no spare tile: nothing to discard

    Slot& slot = LastHandSlot(local);
    client.input.MayDiscard = kClear;
    SetTileStep(client, 0, kDiscardTileSize[0]);
    SendFrame(client, LocalFrame(client, cmd::kDiscard, 0,
                                 static_cast<std::int16_t>((slot.Tile & 0x0FFF) | kDiscardTag)));
    t.LastDiscardImage = slot.Image;
    // This is the state HandleDiscard sets for other seats, so TurnChange places this tile like
    // any pending discard; HandleDiscard leaves view 0's tile where it is.
    t.LastDiscarderView = 0;
    SetTilePicture(client, slot.Image, PictureIndex(slot.Tile, 0));
    CentreTile(client, slot.Image, client.layout.TileStep[0]);
    BringTileToFront(client, slot.Image);
    --local.HandCount;
}

bool DiscardBlinkPending(Client& client) {
    const int last = client.table.LastDiscardImage;
    // Example: BlinkCount 3 on a shown tile. The steps hide, show and hide it, and a fourth step
    // with the count at 0 shows it again; only then does this return false.
    if (client.turn.BlinkCount > 0) return true;
    // An image out of range is the step's to report.
    return last >= 0 && (last >= kTileImageCount || !TileImage(client, last).visible);
}

void DiscardBlinkStep(Client& client) {
    TurnState& blink = client.turn;
    const int last = client.table.LastDiscardImage;
    if (blink.BlinkCount > 0) {
        --blink.BlinkCount;
        if (last >= 0) {
            Element& tile = TileImage(client, last);
            tile.visible = !tile.visible;
        }
        // A discard still blinking when the next one came down is left visible.
        if (blink.PrevBlinkImage >= 0 && blink.PrevBlinkImage != last)
            TileImage(client, blink.PrevBlinkImage).visible = true;
        // Remembered so that the next discard's first step can show this one again if it ended
        // hidden.
        blink.PrevBlinkImage = static_cast<std::int16_t>(last);
    } else if (last >= 0) {
        // Once the count is spent the tile is made visible again.
        TileImage(client, last).visible = true;
    }
}

}  // namespace tarvex
