/*
 * Handles mouse and key input on the table window during a hand. HandleTableInput offers each
 * event to the offer buttons first. Unless the win confirmation is open, it routes tile events to
 * hover and click, keys to the shortcut chords, and bare-table events to lowering a raised tile,
 * the right-click pass and closing floating windows. Clicking an own tile while discarding is
 * allowed runs Discard, which declines any offer, sends the tile, centres it and closes the gap.
 * After a win, clicks turn over the hidden kong and next-wall tiles.
 */
#include "hand/table_input.hpp"

#include <cmath>
#include <string_view>

#include "core/client.hpp"
#include "hand/answer_frames.hpp"
#include "hand/button_bar.hpp"
#include "hand/offer.hpp"
#include "hand/turn_countdown.hpp"
#include "ui/layers.hpp"
#include "ui/scene_names.hpp"
#include "ui/table_geometry.hpp"
#include "ui/tile_images.hpp"

namespace tarvex {
namespace {

// Where the tiles of the wall turned over after a hand lie: a row in the middle of the table.
constexpr double kNextWallLeft = 400;
constexpr double kNextWallTop = 340;
constexpr TileSize kNextWallTileSize{45, 60};

Element& Image(Client& client, int image) {
    return client.scene.table.At(names::kMJImage, static_cast<std::size_t>(image));
}

bool Near(double a, double b) {
    // Positions are doubles, so rows are matched within 0.01.
    return std::abs(a - b) < 0.01;
}

bool Connected(const Client& client) {
    return client.ports.socket->IsConnected();
}

bool PassButtonShown(Client& client) {
    return client.scene.table.At(names::kOperation, op::kPass).visible;
}

void Discard(Client& client, int image) {
    InputState& in = client.input;
    PlayerRecord& r = client.table.Players[0];
    // Discarding is closed before anything is sent, so a second click cannot discard again until
    // MayDiscard is set anew.
    client.hand.TimeoutCount = 0;
    in.InputPhase = phase::kActing;
    in.MayDiscard = kClear;
    StopTurnCountdown(client);
    // Discarding declines whatever the offer still held.
    if (!client.table.ReplySent) SendPass(client);
    ResetOperationButtons(client);

    const int slot = OwnHandSlotOf(client, image);
    const TileCode tile = r.Slots.at(static_cast<std::size_t>(slot)).Tile;
    // The step holds the discard size while the picture is set and the image is sized from
    // TileStep[0]. It goes back to the hand size before HandPosition places the remaining tiles.
    SetTileStep(client, 0, kDiscardTileSize[0]);
    SetTilePicture(client, image, PictureIndex(tile, 0));
    // Only a hand one tile over a full set sends the discard: 14 tiles gives 14 % 3 = 2, while 13
    // gives 1 and sends nothing.
    if (r.HandCount % 3 == 2) {
        SendDiscard(client, tile);
        in.MayDiscard = kClear;
    }
    client.table.LastDiscardImage = static_cast<std::int16_t>(image);
    client.table.LastDiscarderView = 0;

    const TileSize size = client.layout.TileStep[0];
    Element& e = Image(client, image);
    e.width = size.w;
    e.height = size.h;
    e.left = (client.layout.tableWidth - size.w) / 2;
    e.top = (client.layout.tableHeight - size.h) / 2;
    e.z = layers::kRaised + 900;

    SetTileStep(client, 0, kHandTileSize[0]);
    // Close the gap the tile left.
    const int last = r.HandStart + r.HandCount - 1;
    // Each slot from the discarded one to the second-to-last takes the next slot's content. Its
    // image moves to that slot's position, with z rising by slot; a negative image is copied but
    // not moved.
    for (int k = slot; k < last; ++k) {
        Slot& into = r.Slots.at(static_cast<std::size_t>(k));
        into = r.Slots.at(static_cast<std::size_t>(k) + 1);
        if (into.Image < 0) continue;
        const Point p = HandPosition(client, 0, k);
        Element& moved = Image(client, into.Image);
        moved.left = p.left;
        moved.top = p.top;
        moved.z = layers::kHands + k;
    }
    SortHand(client, 0, r.HandCount - 1);
    r.HandCount = static_cast<std::int16_t>(r.HandCount - 1);
}

// Once a hand is won the player may turn over the hidden kong tiles and the next wall tiles.
void RevealAfterWin(Client& client, int image) {
    TableState& t = client.table;
    // A matched hidden kong shows its tile from its own view, then its image becomes -1 so it
    // matches only once.
    for (int k = 0; k < t.HiddenKongCount; ++k) {
        HiddenKongTile& entry = t.HiddenKongTiles.at(static_cast<std::size_t>(k));
        if (entry.image != image) continue;
        SetTilePicture(client, image, PictureIndex(entry.tile, entry.view));
        entry.image = -1;
        return;
    }
    for (int k = 0;
         k < client.turn.NextWallCount && k < static_cast<int>(client.turn.NextWallImages.size());
         ++k) {
        if (client.turn.NextWallImages[static_cast<std::size_t>(k)] != image) continue;
        // The tile leaves the wall for a row of its own, so nothing of the wall covers it.
        const TileSize size = ScaledTileSize(client.layout, kNextWallTileSize);
        SetTilePicture(client, image,
                       PictureIndex(client.turn.NextWallTiles[static_cast<std::size_t>(k)], 0));
        Element& e = Image(client, image);
        e.width = size.w;
        e.height = size.h;
        // k = 2 gives a left of 490 times the horizontal scale; each tile sits 45 further right
        // and one z higher than the one before.
        e.left = (kNextWallLeft + 45.0 * k) * client.layout.HorizontalScale;
        e.top = kNextWallTop * client.layout.VerticalScale;
        e.z = layers::kRaised + 800 + k;
        client.turn.NextWallImages[static_cast<std::size_t>(k)] = -1;
        return;
    }
}

void ClickTable(Client& client) {
    for (std::string_view name : {names::kTalk, names::kHuifu, names::kScore, names::kHero,
                                  names::kVosSet, names::kFrmExit})
        client.scene.HideFloating(name);
}

}  // namespace

void HoverTile(Client& client, int image) {
    const PlayerRecord& r = client.table.Players[0];
    const Element& hovered = Image(client, image);
    // No hover while this tile stands above the raised row, for observers, or while Start is
    // unlocked.
    if (hovered.top < r.HandY - kRaiseBy - 0.01 || client.table.ObserverMode ||
        !client.buttons.StartLocked)
        return;
    // Only an own tile on the hand row rises, and any other raised own tile is lowered first, so
    // just one stands raised.
    if (!IsInOwnHand(client, image) || !Near(hovered.top, r.HandY)) return;
    for (int s = r.HandStart; s < r.HandStart + r.HandCount; ++s) {
        const int other = r.Slots.at(static_cast<std::size_t>(s)).Image;
        if (other < 0) continue;
        Element& e = Image(client, other);
        if (Near(e.top, r.HandY - kRaiseBy)) e.top = r.HandY;
    }
    Image(client, image).top = r.HandY - kRaiseBy;
}

void MoveOverTable(Client& client, double x, double y) {
    const PlayerRecord& r = client.table.Players[0];
    if (client.buttons.StartLocked && !client.table.ObserverMode) {
        for (int s = r.HandStart; s < r.HandStart + r.HandCount; ++s) {
            const int image = r.Slots.at(static_cast<std::size_t>(s)).Image;
            if (image < 0) continue;
            Element& e = Image(client, image);
            if (!Near(e.top, r.HandY - kRaiseBy)) continue;
            // The hit box reaches kRaiseBy below the tile, over the row it rose from. Only the
            // first raised tile found is checked.
            const bool inside =
                x > e.left && x < e.left + e.width && y > e.top && y < e.top + e.height + kRaiseBy;
            if (!inside) {
                e.top = r.HandY;
                break;
            }
        }
    }
    client.scene.HideFloating(names::kInformation);
}

void TileClicked(Client& client, int image, bool rightButton) {
    // Clicks do nothing once the turn has timed out or the socket is down.
    if (client.input.InputPhase == phase::kTimedOut || !Connected(client)) return;
    const bool own = IsInOwnHand(client, image);
    if (own && client.input.MayDiscard) {
        Discard(client, image);
        return;
    }
    // A right click off the own hand passes while the pass button shows. A right click on an own
    // tile while discarding is allowed still discards.
    if (rightButton && !own && PassButtonShown(client)) PassFromTable(client);
    const std::int16_t winner = client.table.WinnerSeat;
    // Any click tries a reveal once a winner is known; an image that matches no entry is left as
    // it is.
    if (winner >= 0 && winner < kViewCount) RevealAfterWin(client, image);
}

void TableKeyDown(Client& client, int key) {
    InputState& in = client.input;
    if (key == kKeyF1 || key == kVirtualKeyF1) {
        in.altKeyDown = in.cKeyDown = false;
        EnterBossMode(client);
        return;
    }
    // Alt and C form a chord in either order; any other key pressed between them clears both.
    if (key == kKeyAlt || key == kVirtualKeyAlt) {
        in.altKeyDown = true;
    } else if (key == kKeyC) {
        in.cKeyDown = true;
    } else {
        in.altKeyDown = in.cKeyDown = false;
    }
    if (in.altKeyDown && in.cKeyDown) {
        in.altKeyDown = in.cKeyDown = false;
        ShowChatWindow(client);
    }
}

void HandleTableInput(Client& client, const InputEvent& event) {
    // The offer buttons take the event first and stop it by returning true.
    if (HandleOfferInput(client, event)) return;
    if (event.window != names::kTable) return;
    // The win confirmation is modal over the table.
    if (WinConfirmationOpen(client)) return;
    const double x = event.x - client.layout.tableLeft;
    const double y = event.y - client.layout.tableTop;
    if (event.element == names::kMJImage) {
        if (event.index < 0 || event.index >= kTileImageCount) return;
        if (event.kind == InputKind::MouseMove) HoverTile(client, event.index);
        if (event.kind == InputKind::MouseDown)
            TileClicked(client, event.index, event.button == kRightButton);
        return;
    }
    if (event.kind == InputKind::KeyDown) {
        TableKeyDown(client, event.key);
        return;
    }
    if (!event.element.empty()) return;
    // The table area itself.
    switch (event.kind) {
        case InputKind::MouseMove:
            MoveOverTable(client, x, y);
            break;
        case InputKind::MouseUp:
            // A right button release on the bare table passes only during an open offer with the
            // pass button shown.
            if (event.button == kRightButton && PassButtonShown(client) &&
                client.input.InputPhase == phase::kOfferOpen)
                PassFromTable(client);
            break;
        case InputKind::Click:
            ClickTable(client);
            break;
        default:
            break;
    }
}

}  // namespace tarvex
