/*
 * Applies a seat's claim (chow, pung, kong or win) to the table model and the scene.
 * HandleClaimFrame takes the seat, type and three tiles from a frame and routes them to
 * HandleClaim, or to ObserverClaim in observer mode. Both show the claim's word picture and sound,
 * then ApplyClaim picks a helper for the type. The helpers move Slot entries from a record's hand
 * range (HandStart, HandCount) into the three slots ending at MeldCursor, advance the cursor, and
 * place images. They switch between meld and hand tile steps around each meld. For another seat,
 * or in observer mode, tiles move by position; for the local player they are looked up by tile and
 * the hand is rebuilt.
 */
#include "turn/claims.hpp"

#include <algorithm>
#include <vector>

#include "core/client.hpp"
#include "core/pacing.hpp"
#include "model/claim_type.hpp"
#include "net/main_loop.hpp"
#include "turn/restore.hpp"
#include "ui/layers.hpp"
#include "ui/picture_catalogue.hpp"
#include "ui/result_windows.hpp"
#include "ui/scene_names.hpp"
#include "ui/sound/sound_session.hpp"
#include "ui/table_geometry.hpp"
#include "ui/tile_images.hpp"

namespace tarvex {
namespace {

// How long an observer sees a claim's word before it is hidden again.
constexpr double kObserverWordSeconds = 2.0;

// Only the low byte identifies a tile, so two codes that differ only in their higher bits count as
// the same tile.
int Low(TileCode tile) {
    return tile & 0xFF;
}
bool SameTile(TileCode a, TileCode b) {
    return Low(a) == Low(b);
}

// at() throws std::out_of_range for a bad view instead of reading past the table.
PlayerRecord& Record(Client& client, int view) {
    return client.table.Players.at(static_cast<std::size_t>(view));
}
Slot& SlotAt(PlayerRecord& r, int slot) {
    return r.Slots.at(static_cast<std::size_t>(slot));
}

Element& Image(Client& client, int image) {
    return client.scene.table.At(names::kMJImage, static_cast<std::size_t>(image));
}

void Place(Client& client, int image, Point p, TileSize size, int z) {
    SetRect(Image(client, image), p.left, p.top, size.w, size.h).z = z;
}

// Meld and hand tiles have different sizes. Each placement sets the step it needs first, and the
// claim helpers return to the hand step when they finish.
void UseMeldStep(Client& client, int view) {
    SetTileStep(client, view, kMeldTileSize[static_cast<std::size_t>(view)]);
}
void UseHandStep(Client& client, int view) {
    SetTileStep(client, view, kHandTileSize[static_cast<std::size_t>(view)]);
}

// A meld tile face up (or as given) at its slot.
void ShowMeldTile(Client& client, int view, int slot, int picture) {
    const int image = SlotAt(Record(client, view), slot).Image;
    if (image < 0) return;
    SetTilePicture(client, image, picture);
    Place(client, image, MeldPosition(client, view, slot),
          client.layout.TileStep[static_cast<std::size_t>(view)], MeldZ(view, slot));
}

void ShowKongTop(Client& client, int view, int image, int middleSlot, int picture) {
    if (image < 0) return;
    SetTilePicture(client, image, picture);
    Place(client, image, KongTopPosition(client, view, middleSlot),
          client.layout.TileStep[static_cast<std::size_t>(view)], OverMeldZ(view, middleSlot));
}

// The local hand, rebuilt from the given slots starting at the new HandStart, laid out again as
// large upright tiles.
void RebuildLocalHand(Client& client, const std::vector<Slot>& hand, int newStart) {
    // Slots below HandStart hold the melds. The old hand slots are emptied first, so leftovers
    // past the new end do not remain.
    PlayerRecord& r = Record(client, 0);
    // Melds lie below the old hand start; everything from there on is the hand's to rewrite.
    for (int s = r.HandStart; s < kSlotCount; ++s) SlotAt(r, s) = Slot{};
    r.HandStart = static_cast<std::int16_t>(newStart);
    r.HandCount = static_cast<std::int16_t>(hand.size());
    UseHandStep(client, 0);
    for (std::size_t k = 0; k < hand.size(); ++k) {
        const int slot = newStart + static_cast<int>(k);
        SlotAt(r, slot) = hand[k];
        const int image = hand[k].Image;
        // A slot without an image keeps its tile data but draws nothing.
        if (image < 0) continue;
        SetTilePicture(client, image, PictureIndex(hand[k].Tile, kLocalHandSet));
        // The z order grows with the slot, so each tile draws over the one to its left.
        Place(client, image, HandPosition(client, 0, slot), client.layout.TileStep[0],
              layers::kHands + slot);
    }
}

// Hand slots of the local hand holding `tile`, `count` of them, the preferred slot first when it
// holds the tile and the ones after it; otherwise the first ones of the hand.
std::vector<int> LocalSlotsOf(Client& client, TileCode tile, int count, int preferred) {
    PlayerRecord& r = Record(client, 0);
    const int end = r.HandStart + r.HandCount;
    std::vector<int> found;
    // Searching starts at the preferred slot only when that slot holds the tile. For example,
    // preferred 7, count 3, with the tile at 7, 8 and 10, gives {7, 8, 10}. If the forward search
    // finds fewer than count, the whole hand is searched again from its start. The result can
    // still be shorter than count.
    if (preferred >= r.HandStart && preferred < end && SameTile(SlotAt(r, preferred).Tile, tile)) {
        for (int s = preferred; s < end && static_cast<int>(found.size()) < count; ++s) {
            if (SameTile(SlotAt(r, s).Tile, tile)) found.push_back(s);
        }
    }
    if (static_cast<int>(found.size()) < count) {
        found.clear();
        for (int s = r.HandStart; s < end && static_cast<int>(found.size()) < count; ++s) {
            if (SameTile(SlotAt(r, s).Tile, tile)) found.push_back(s);
        }
    }
    return found;
}

std::vector<Slot> LocalHandWithout(Client& client, const std::vector<int>& taken) {
    PlayerRecord& r = Record(client, 0);
    std::vector<Slot> rest;
    for (int s = r.HandStart; s < r.HandStart + r.HandCount; ++s) {
        // Slots may be listed in taken in any order; the rest keep their hand order.
        if (std::find(taken.begin(), taken.end(), s) == taken.end()) rest.push_back(SlotAt(r, s));
    }
    return rest;
}

// The two hand slots of the local chow or pung: the ones the answer named when they still hold
// the confirmed tiles, else the first that do.
std::vector<int> LocalMeldPair(Client& client, int type, TileCode first, TileCode second) {
    PlayerRecord& r = Record(client, 0);
    const int end = r.HandStart + r.HandCount;
    // A chow uses the two slots offered for it; a pung uses pungFirstSlot and the slot after it.
    int a = type == claim::kChow ? client.offer.chowOptions[0] : client.offer.pungFirstSlot;
    int b = type == claim::kChow ? client.offer.chowOptions[1] : client.offer.pungFirstSlot + 1;
    const auto holds = [&](int s, TileCode t) {
        return s >= r.HandStart && s < end && SameTile(SlotAt(r, s).Tile, t);
    };
    // The named slots are dropped if either lies outside the hand, holds the wrong tile, or both
    // are the same slot. The search then takes the first slot holding the first tile and the first
    // other slot holding the second.
    if (!(holds(a, first) && holds(b, second) && a != b)) {
        a = b = -1;
        for (int s = r.HandStart; s < end && a < 0; ++s) {
            if (holds(s, first)) a = s;
        }
        for (int s = r.HandStart; s < end && b < 0; ++s) {
            if (s != a && holds(s, second)) b = s;
        }
    }
    std::vector<int> pair;
    // Slots that were not found are left out, so the pair can hold 0, 1 or 2 entries.
    for (int s : {a, b}) {
        if (s >= 0) pair.push_back(s);
    }
    return pair;
}

void RemoveLastDiscardFromRow(Client& client) {
    TableState& t = client.table;
    PlayerRecord& discarder = Record(client, t.LastDiscarderView);
    // The discarder's next row position goes back to where the claimed tile lay, so the next
    // discard fills that gap.
    discarder.DiscardX = t.LastDiscardPos.x;
    discarder.DiscardY = t.LastDiscardPos.y;
    // Only view 3 keeps this count, and it never drops below zero.
    if (t.LastDiscarderView == 3 && t.View3DiscardCount > 0) --t.View3DiscardCount;
}

// Chow and pung: the meld in slots mc − 2 .. mc.
void ClaimMeld(Client& client, int view, int type, const std::array<TileCode, 3>& v, bool hidden) {
    TableState& t = client.table;
    PlayerRecord& r = Record(client, view);
    // mc is the last of the three meld slots: the meld fills mc − 2 .. mc.
    const int mc = r.MeldCursor;
    const std::int16_t state =
        type == claim::kPung ? slot_state::kPung : (hidden ? 1 : slot_state::kChow);
    if (hidden) {
        // Another seat's tiles are taken by position. The first two hand slots become the meld,
        // and the claimed discard's image fills the third meld slot.
        const int hs = r.HandStart;
        const Slot first = SlotAt(r, hs);
        const Slot second = SlotAt(r, hs + 1);
        const Slot third = SlotAt(r, hs + 2);
        SlotAt(r, mc - 2) = first;
        SlotAt(r, mc - 1) = second;
        SlotAt(r, mc).Image = t.LastDiscardImage;
        // This is the last slot of the shortened hand. For example, HandStart 4 and HandCount 10
        // give slot 14; the new hand then covers slots 7 to 14.
        const int leftoverSlot = hs + r.HandCount;
        SlotAt(r, leftoverSlot) = third;
        for (int k = 0; k < 3; ++k) {
            SlotAt(r, mc - 2 + k).Tile = v[static_cast<std::size_t>(k)];
            SlotAt(r, mc - 2 + k).State = state;
        }
        // The hand loses two tiles because the third meld tile came from the discard. The start
        // moves by three because the meld takes three slots.
        r.HandCount = static_cast<std::int16_t>(r.HandCount - 2);
        r.HandStart = static_cast<std::int16_t>(r.HandStart + 3);
        UseMeldStep(client, view);
        for (int k = 0; k < 3; ++k)
            ShowMeldTile(client, view, mc - 2 + k,
                         PictureIndex(v[static_cast<std::size_t>(k)], view));
        UseHandStep(client, view);
        if (third.Image >= 0) {
            Place(client, third.Image, ClaimLeftoverPosition(client, view, leftoverSlot),
                  client.layout.TileStep[static_cast<std::size_t>(view)],
                  layers::kHands + view * 20 + leftoverSlot);
        }
    } else {
        const std::vector<int> pair = LocalMeldPair(client, type, v[0], v[1]);
        std::vector<Slot> rest = LocalHandWithout(client, pair);
        // The new start and expected size are taken from the hand before it is rebuilt.
        const int newStart = r.HandStart + 3;
        const int expected = r.HandCount - 2;
        for (int k = 0; k < 2; ++k) {
            Slot& meld = SlotAt(r, mc - 2 + k);
            meld = k < static_cast<int>(pair.size()) ? SlotAt(r, pair[static_cast<std::size_t>(k)])
                                                     : Slot{};
            meld.Tile = v[static_cast<std::size_t>(k)];
            meld.State = state;
        }
        // The third meld tile is the discard, so it takes the discard's image.
        SlotAt(r, mc) = Slot{state, v[2], t.LastDiscardImage};
        // A pair missing from the hand still shortens it by two: the server's word counts.
        while (static_cast<int>(rest.size()) > expected && !rest.empty()) rest.pop_back();
        RebuildLocalHand(client, rest, newStart);
        UseMeldStep(client, 0);
        for (int k = 0; k < 3; ++k)
            ShowMeldTile(client, 0, mc - 2 + k, PictureIndex(v[static_cast<std::size_t>(k)], 0));
        UseHandStep(client, 0);
    }
    // The cursor moves past this meld, so the next meld fills the following three slots.
    r.MeldCursor = static_cast<std::int16_t>(r.MeldCursor + 3);
}

void ClaimKong(Client& client, int view, int type, const std::array<TileCode, 3>& v, bool hidden,
               bool observer) {
    TableState& t = client.table;
    // Every kong clears DrawFromFront. Only a player sets KongPending; an observer does not.
    t.DrawFromFront = kClear;
    if (!observer) t.KongPending = kSet;
    PlayerRecord& r = Record(client, view);
    const int mc = r.MeldCursor;
    const bool concealed = type == claim::kConcealedKong;
    const std::int16_t state =
        hidden ? 1 : (concealed ? slot_state::kConcealedKong : slot_state::kExposedKong);
    int fourth = -1;
    if (hidden) {
        const int hs = r.HandStart;
        // Another seat's kong copies its first three hand slots into the meld in reverse order:
        // HandStart goes to mc.
        SlotAt(r, mc) = SlotAt(r, hs);
        SlotAt(r, mc - 1) = SlotAt(r, hs + 1);
        SlotAt(r, mc - 2) = SlotAt(r, hs + 2);
        if (concealed) {
            // For a concealed kong the fourth tile is the last hand tile, kept as the last discard
            // image. It is also recorded in HiddenKongTiles while that array has room.
            fourth = SlotAt(r, hs + r.HandCount - 1).Image;
            t.LastDiscardImage = static_cast<std::int16_t>(fourth);
            if (t.HiddenKongCount < static_cast<std::int16_t>(t.HiddenKongTiles.size())) {
                t.HiddenKongTiles[static_cast<std::size_t>(t.HiddenKongCount++)] = HiddenKongTile{
                    static_cast<std::int16_t>(fourth), v[2], static_cast<std::int16_t>(view)};
            }
        } else {
            // For an exposed kong the fourth tile is the claimed discard.
            fourth = t.LastDiscardImage;
        }
        for (int k = 0; k < 3; ++k) {
            SlotAt(r, mc - 2 + k).Tile = v[static_cast<std::size_t>(k)];
            SlotAt(r, mc - 2 + k).State = state;
        }
        // A concealed kong takes four tiles from the hand, an exposed one three. The start moves
        // three, the number of meld slots.
        r.HandCount = static_cast<std::int16_t>(r.HandCount - (concealed ? 4 : 3));
        r.HandStart = static_cast<std::int16_t>(r.HandStart + 3);
    } else {
        const std::vector<int> taken =
            LocalSlotsOf(client, v[2], concealed ? 4 : 3, client.offer.kongCandidates[0]);
        for (int k = 0; k < 3; ++k) {
            Slot& meld = SlotAt(r, mc - 2 + k);
            meld = k < static_cast<int>(taken.size())
                       ? SlotAt(r, taken[static_cast<std::size_t>(k)])
                       : Slot{};
            meld.Tile = v[static_cast<std::size_t>(k)];
            meld.State = state;
        }
        if (concealed) {
            // If fewer than four tiles were found there is no fourth image, and ShowKongTop draws
            // nothing for -1.
            fourth = taken.size() == 4 ? SlotAt(r, taken[3]).Image : -1;
            t.LastDiscardImage = static_cast<std::int16_t>(fourth);
        } else {
            fourth = t.LastDiscardImage;
        }
        std::vector<Slot> rest = LocalHandWithout(client, taken);
        const int expected = r.HandCount - (concealed ? 4 : 3);
        while (static_cast<int>(rest.size()) > expected && !rest.empty()) rest.pop_back();
        RebuildLocalHand(client, rest, r.HandStart + 3);
    }
    UseMeldStep(client, view);
    const int set = view;
    for (int k = 0; k < 3; ++k) {
        // A concealed kong's three meld tiles lie face down.
        const int picture =
            concealed ? LyingBack(set) : PictureIndex(v[static_cast<std::size_t>(k)], set);
        ShowMeldTile(client, view, mc - 2 + k, picture);
    }
    // The local player sees its own concealed kong's fourth tile; another seat's lies face down.
    const bool fourthFaceUp = !concealed || !hidden;
    // The fourth tile of an exposed kong is always face up.
    ShowKongTop(client, view, fourth, mc - 1,
                fourthFaceUp ? PictureIndex(v[2], set) : LyingBack(set));
    UseHandStep(client, view);
    r.MeldCursor = static_cast<std::int16_t>(r.MeldCursor + 3);
}

void ClaimOneTileKong(Client& client, int view, TileCode tile, bool hidden, bool observer) {
    TableState& t = client.table;
    t.DrawFromFront = kClear;
    if (!observer) t.KongPending = kSet;
    PlayerRecord& r = Record(client, view);
    const int mc = r.MeldCursor;
    // The added tile is held in mc − 2, the first slot of the next meld; MeldCursor does not move.
    Slot& scratch = SlotAt(r, mc - 2);
    if (hidden) {
        const int last = r.HandStart + r.HandCount - 1;
        scratch = SlotAt(r, last);
        // Another seat's last hand tile is hidden before it reappears on the meld or set-aside
        // row.
        if (scratch.Image >= 0) Image(client, scratch.Image).visible = false;
        t.LastDiscardImage = scratch.Image;
        t.LastDiscardTile = tile;
        r.HandCount = static_cast<std::int16_t>(r.HandCount - 1);
    } else {
        const std::vector<int> taken =
            LocalSlotsOf(client, tile, 1, client.offer.kongCandidates[0]);
        if (!taken.empty()) {
            scratch = SlotAt(r, taken[0]);
            scratch.State = slot_state::kOneTileKong;
        }
        t.LastDiscardImage = scratch.Image;
        t.LastDiscardTile = scratch.Tile;
        std::vector<Slot> rest = LocalHandWithout(client, taken);
        while (static_cast<int>(rest.size()) > r.HandCount - 1 && !rest.empty()) rest.pop_back();
        RebuildLocalHand(client, rest, r.HandStart);
    }
    const int image = scratch.Image;
    if (image < 0) return;
    UseMeldStep(client, view);
    const TileSize size = client.layout.TileStep[static_cast<std::size_t>(view)];
    const int picture = PictureIndex(tile, view);
    // Red dragon and wild tile kongs go to set-aside rows counted per seat. Red dragons use rows 0
    // onward and wild tiles rows 4 onward. at() throws once a count runs past the rows.
    if (SameTile(tile, kRedDragon) || SameTile(tile, t.WildTile)) {
        // The red dragon is tested first, so a wild tile that is also the red dragon counts as a
        // red dragon.
        const bool wild = !SameTile(tile, kRedDragon);
        std::int16_t& count = wild ? r.WildKongs : r.RedDragonKongs;
        t.SetAsideImages
            .at(static_cast<std::size_t>(wild ? 4 : 0) + static_cast<std::size_t>(count))
            .at(static_cast<std::size_t>(view)) = static_cast<std::int16_t>(image);
        SetTilePicture(client, image, picture);
        Place(client, image, SetAsidePosition(client, view, wild, count), size,
              OverMeldZ(view, 30 + (wild ? 10 : 0) + count));
        ++count;
    } else {
        // An added kong completes the seat's pung of that tile.
        const int firstMeldSlot = view == 0 ? 1 : 2;
        int pung = -1;
        for (int s = firstMeldSlot; s <= mc - 5; s += 3) {
            const Slot& meld = SlotAt(r, s);
            if (SameTile(meld.Tile, tile) && meld.State == slot_state::kPung) {
                pung = s;
                break;
            }
        }
        // Without a matching pung the tile is left where it was.
        if (pung >= 0) {
            SetTilePicture(client, image, picture);
            Place(client, image, KongTopPosition(client, view, pung + 1), size,
                  OverMeldZ(view, pung + 1));
        }
    }
    UseHandStep(client, view);
}

void ClaimWin(Client& client, int view) {
    TableState& t = client.table;
    // Only the first win counts; any later win claim is ignored.
    if (t.WinnerSeat >= 0) return;
    t.WinnerSeat = static_cast<std::int16_t>(view);
    MarkWinner(client, view);

    PlayerRecord& local = Record(client, 0);
    // Extra placement is needed only for a local win on a discard. A hand count that leaves
    // remainder 2 by three already holds the winning tile. A missing discard image leaves nothing
    // to move.
    if (view != 0 || local.HandCount % 3 == 2 || t.LastDiscardImage < 0) return;
    // Won on a discard: it joins the hand at its right end.
    UseHandStep(client, 0);
    const int last = local.HandStart + local.HandCount - 1;
    // The tile goes one step right of the last hand tile, or at HandStart when the hand is empty.
    Point p = HandPosition(client, 0, std::max<int>(last, local.HandStart));
    if (local.HandCount > 0) p.left += client.layout.TileStep[0].w;
    SetTilePicture(client, t.LastDiscardImage, PictureIndex(t.LastDiscardTile, kLocalHandSet));
    // A z of kSlotCount above the hand layer draws the tile over every hand tile.
    Place(client, t.LastDiscardImage, p, client.layout.TileStep[0], layers::kHands + kSlotCount);
}

void ShowClaimWord(Client& client, int view, const ClaimWord& word) {
    SceneWindow& table = client.scene.table;
    const double sx = client.layout.HorizontalScale;
    const double sy = client.layout.VerticalScale;
    const Element& avatar = table.At(names::kTou, static_cast<std::size_t>(view));
    Element& bubble = table.At(names::kSpeak, static_cast<std::size_t>(view));
    // The bubble sits 20 scaled units right of the seat's avatar.
    bubble.left = avatar.left + 20 * sx;
    // Below the seat's picture: its video, when shown, reaches lower than the portrait and
    // names the player at its foot, which the word must not hide.
    double below = avatar.top + avatar.height;
    if (const ElementFamily* panes = table.FindFamily(names::kVshow);
        panes != nullptr && static_cast<std::size_t>(view) < panes->items.size()) {
        const Element& pane = panes->items[static_cast<std::size_t>(view)];
        if (pane.visible) below = std::max(below, pane.top + pane.height);
    }
    bubble.top = below + 6 * sy;
    bubble.width = 100 * sx;
    bubble.height = 48 * sy;
    bubble.visible = true;
    Element& words = table.At(names::kWords);
    const PictureSpec* spec = FindPictureSpec(word.picture);
    // An unknown picture falls back to 60 × 30. The words are centred in the bubble: at scale 1,
    // 60-wide words in the 100-wide bubble start 20 in.
    words.width = (spec != nullptr ? spec->width : 60) * sx;
    words.height = (spec != nullptr ? spec->height : 30) * sy;
    words.left = bubble.left + (bubble.width - words.width) / 2;
    words.top = bubble.top + (bubble.height - words.height) / 2;
    words.picture = word.picture;
    words.visible = true;
    // Remembered so that HideWordPictures hides this seat's bubble.
    client.claims.wordView = static_cast<std::int16_t>(view);
}

void ApplyClaim(Client& client, int view, int type, const std::array<TileCode, 3>& tiles,
                bool observer) {
    // Every seat but the local one, and every seat in observer mode, is moved by position, because
    // only the local player's own tiles are known.
    const bool hidden = observer || view != 0;
    const bool takesDiscard =
        type == claim::kChow || type == claim::kPung || type == claim::kExposedKong;
    // The discard waiting when the table was restored lies face down in its row (its face and
    // its seat are not sent): the claim takes it from there, or the meld would lack a tile.
    if (takesDiscard && client.table.LastDiscardImage < 0)
        TakeRestoredDiscard(client, view, type == claim::kChow, tiles[2]);
    switch (type) {
        case claim::kChow:
        case claim::kPung:
            ClaimMeld(client, view, type, tiles, hidden);
            break;
        case claim::kExposedKong:
        case claim::kConcealedKong:
            ClaimKong(client, view, type, tiles, hidden, observer);
            break;
        case claim::kOneTileKong:
            ClaimOneTileKong(client, view, tiles[2], hidden, observer);
            break;
        case claim::kWin:
            ClaimWin(client, view);
            break;
        default:
            break;
    }
}

std::array<TileCode, 3> LowBytes(std::array<TileCode, 3> tiles) {
    // Only the low byte is kept, for comparisons and picture lookups.
    for (TileCode& tile : tiles) tile = static_cast<TileCode>(tile & 0xFF);
    return tiles;
}

}  // namespace

int MeldZ(int view, int slot) {
    // Each view has a band of 100 z values, with meld slot s at 2s. For example, view 1, slot 5
    // gives kMelds + 110.
    return layers::kMelds + view * 100 + slot * 2;
}

int OverMeldZ(int view, int order) {
    // The order is added after 60, above the meld slots of slots up to 29. For example, view 1,
    // order 6 gives kMelds + 166.
    return layers::kMelds + view * 100 + 60 + order;
}

ClaimWord ClaimWordOf(int type, TileCode tile, TileCode wildTile) {
    const auto word = [](int entry, const char* clipName) {
        // Each entry is an offset from kClaimWordPictureBase; callers skip the word when its
        // picture is 0.
        return ClaimWord{kClaimWordPictureBase + entry, clipName};
    };
    switch (type) {
        case claim::kChow:
            return word(0, clip::kChow);
        case claim::kPung:
            return word(1, clip::kPung);
        case claim::kExposedKong:
            return word(2, clip::kKong);
        case claim::kConcealedKong:
            return word(3, clip::kKong);
        case claim::kOneTileKong:
            // The red dragon is tested before the wild tile, so its word wins when both match.
            if (SameTile(tile, kRedDragon)) return word(4, clip::kRedDragonKong);
            if (SameTile(tile, wildTile)) return word(5, clip::kWildKong);
            return word(6, clip::kKong);
        case claim::kWin:
            return word(7, clip::kWin);
        default:
            return ClaimWord{};
    }
}

void HandleClaimFrame(Client& client, const FrameHeader& header) {
    if (client.turn.restore.awaitingSeats) return;  // the restore shows the meld
    // value[0]'s low byte is the type and value[1..3] are the tiles. Only the low four bits of
    // seat are kept.
    const std::array<TileCode, 3> tiles{header.value[1], header.value[2], header.value[3]};
    const std::uint8_t seat = header.seat & 0x0F;
    const int type = header.value[0] & 0xFF;
    if (client.table.ObserverMode)
        ObserverClaim(client, seat, type, tiles);
    else
        HandleClaim(client, seat, type, tiles);
}

void HandleClaim(Client& client, std::uint8_t seatBit, int type, std::array<TileCode, 3> tiles) {
    tiles = LowBytes(tiles);
    // The claiming seat is turned into a view relative to the local player's seat.
    const int view = ViewOfSeat(client.table.Players[0].Seat, seatBit);
    const ClaimWord word = ClaimWordOf(type, tiles[2], client.table.WildTile);
    if (word.picture != 0) {
        if (view != 0) {
            ShowClaimWord(client, view, word);
            PlaySeatClip(client, view, word.clip);
            // Arms the WordPicture tick slot, which HideWordPictures disarms.
            ArmSlot(client, TickSlotId::WordPicture);
        } else if (type >= claim::kExposedKong) {
            // The local chow and pung buttons have spoken already.
            PlaySeatClip(client, 0, word.clip);
        }
    }
    ApplyClaim(client, view, type, tiles, false);
}

void ObserverClaim(Client& client, std::uint8_t seatBit, int type, std::array<TileCode, 3> tiles) {
    tiles = LowBytes(tiles);
    const int view = ViewOfSeat(client.table.Players[0].Seat, seatBit);
    const ClaimWord word = ClaimWordOf(type, tiles[2], client.table.WildTile);
    // Words appear only once the table is restored. The pause keeps the word on screen for
    // kObserverWordSeconds before it is hidden.
    if (word.picture != 0 && client.turn.TableRestored) {
        ShowClaimWord(client, view, word);
        PlaySeatClip(client, view, word.clip);
        PauseSeconds(client, kObserverWordSeconds);
        HideWordPictures(client);
    }
    // The discard went into its row at once; a claim takes it back out.
    if (type == claim::kChow || type == claim::kPung || type == claim::kExposedKong)
        RemoveLastDiscardFromRow(client);
    ApplyClaim(client, view, type, tiles, true);
}

void HideWordPictures(Client& client) {
    SceneWindow& table = client.scene.table;
    const int view = client.claims.wordView;
    // The range check guards against -1, which means no word is showing.
    if (view >= 0 && view < kViewCount)
        table.At(names::kSpeak, static_cast<std::size_t>(view)).visible = false;
    table.At(names::kWords).visible = false;
    client.claims.wordView = -1;
    // Disarmed so the WordPicture slot no longer fires once the words are already hidden.
    DisarmSlot(client, TickSlotId::WordPicture);
}

}  // namespace tarvex
