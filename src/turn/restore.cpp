/*
 * Gathers the per-seat restore frames and, once enough have arrived, rebuilds the table from them.
 * HandleRestore parses each frame's marked tile pairs into a RestoredSeat and merges its wall
 * counts into the restore state. LayRestoredTable then finds the wall front from the dealer and
 * throws, and builds an ImageSupply of every image that has left the wall. It gives those images
 * out in a fixed order: each view's set-aside tiles, melds and hand, views 0 to 3, then the
 * indicator, then the face-down discards. TakeRestoredDiscard later turns one of those discards
 * face up when a claim names it.
 */
#include "turn/restore.hpp"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "core/client.hpp"
#include "hand/new_hand.hpp"
#include "turn/claims.hpp"
#include "turn/discard_row.hpp"
#include "turn/draws.hpp"
#include "turn/wild_tile.hpp"
#include "ui/layers.hpp"
#include "ui/table_geometry.hpp"
#include "ui/tile_images.hpp"
#include "ui/tile_stacking.hpp"
#include "ui/wall_counter.hpp"

namespace tarvex {
namespace {

// Each restore frame carries 24 two-byte pairs from byte 16: a marker byte, then the tile code.
constexpr std::size_t kPairsOffset = 16;
constexpr std::size_t kPairCount = 24;
// High nibbles of a pair's marker: 0x10 puts the tile in the hand and 0x20 in the meld list; a
// pair with any other marker is skipped.
constexpr int kHandMarker = 0x10;
constexpr int kMeldMarker = 0x20;
constexpr int kPileRows = 4;  // set-aside piles hold four red dragons and four wild tiles

// Tiles are compared and laid by their low byte only, so any bits above it play no part.
int Low(TileCode tile) {
    return tile & 0xFF;
}

// Higher suit nibble first, then lower rank within a suit; SortTiles uses it in a stable sort, so
// equal tiles keep their order.
bool SortsBefore(TileCode a, TileCode b) {
    const int suitA = SuitNibble(Low(a));
    const int suitB = SuitNibble(Low(b));
    return suitA != suitB ? suitA > suitB : RankNibble(Low(a)) < RankNibble(Low(b));
}

// Removes only the first copy; false leaves the list untouched, which lets Split reject a meld the
// list cannot supply.
bool TakeOne(std::vector<TileCode>& tiles, TileCode tile) {
    const auto it = std::find(tiles.begin(), tiles.end(), tile);
    if (it == tiles.end()) return false;
    tiles.erase(it);
    return true;
}

// Splits the sorted list into melds, always starting from its first tile: a pung of it, a chow
// from it, or a kong of it, in that order of preference.
bool Split(std::vector<TileCode> rest, std::vector<std::vector<TileCode>>& melds) {
    // Backtracking: each try works on a copy, pushes its meld and recurses, and pops it again if
    // the rest will not split. Example: four equal tiles try a pung first, which leaves one tile
    // that splits no way, then fail the chow, and end as a kong; ranks 3,3,4,4,5,5 of one suit
    // give two chows.
    if (rest.empty()) return true;
    const TileCode first = rest.front();
    const auto equal = std::count(rest.begin(), rest.end(), first);
    const auto tryMeld = [&](const std::vector<TileCode>& meld) {
        std::vector<TileCode> left = rest;
        for (TileCode t : meld) {
            if (!TakeOne(left, t)) return false;
        }
        melds.push_back(meld);
        if (Split(left, melds)) return true;
        melds.pop_back();
        return false;
    };
    if (equal >= 3 && tryMeld({first, first, first})) return true;
    // first + 1 and first + 2 are the next two codes up; the try fails in TakeOne if the list
    // lacks either.
    const bool suited = SuitNibble(first) != 1 && RankNibble(first) <= 7;
    if (suited &&
        tryMeld({first, static_cast<TileCode>(first + 1), static_cast<TileCode>(first + 2)}))
        return true;
    return equal >= 4 && tryMeld({first, first, first, first});
}

// Positions and sizes the image, then sets its stacking order explicitly.
void Place(Client& client, int image, Point at, TileSize size, int z) {
    PlaceTile(client, image, at, size);
    TileImage(client, image).z = z;
}

// The images the restore gives to the tiles that have left the wall: the drawn front, then the
// back end as replacement draws walked it. Which tile gets which image only matters for drawing.
class ImageSupply {
  public:
    // Front images run on from front and wrap at kTileImageCount; back images follow NextBackEnd
    // from back. Use skips an image already listed, though the back loop still counts that step,
    // and the back walk stops once every image is listed. backEnd_ ends on the first back image
    // not walked, which becomes the wall's new back end.
    ImageSupply(std::int16_t front, int frontDrawn, std::int16_t back, int backDrawn) {
        for (int i = 0; i < frontDrawn && i < kTileImageCount; ++i)
            Use(static_cast<std::int16_t>((front + i) % kTileImageCount));
        for (int j = 0; j < backDrawn && images_.size() < static_cast<std::size_t>(kTileImageCount);
             ++j) {
            Use(back);
            back = NextBackEnd(back);
        }
        backEnd_ = back;
    }
    // The next image, or -1 once every drawn image has been given out.
    int Take(std::int16_t& used) {
        // used counts only images actually handed out; a -1 leaves it unchanged.
        if (next_ >= images_.size()) return -1;
        ++used;
        return images_[next_++];
    }
    // True for every image the constructor listed, whether or not Take has given it out yet.
    bool Drawn(int image) const { return drawn_[static_cast<std::size_t>(image)]; }
    std::int16_t BackEnd() const { return backEnd_; }

  private:
    void Use(std::int16_t image) {
        if (drawn_[static_cast<std::size_t>(image)]) return;
        drawn_[static_cast<std::size_t>(image)] = true;
        images_.push_back(image);
    }
    std::vector<std::int16_t> images_;
    std::array<bool, kTileImageCount> drawn_{};
    std::size_t next_ = 0;
    std::int16_t backEnd_ = 0;
};

// Red dragons go in rows 0 to 3 of SetAsideImages and wild tiles in rows 4 to 7, one column per
// view; the seat's pile count picks the row. The throw at a fifth tile keeps the row below eight;
// with no image left the tile is neither shown nor counted.
void PutAside(Client& client, int view, TileCode tile, bool wild, ImageSupply& supply) {
    TableState& t = client.table;
    PlayerRecord& r = t.Players[static_cast<std::size_t>(view)];
    std::int16_t& count = wild ? r.WildKongs : r.RedDragonKongs;
    if (count >= kPileRows) throw std::length_error("restore: more than four set-aside tiles");
    const int image = supply.Take(client.turn.restore.ImagesUsed);
    if (image < 0) return;
    t.SetAsideImages
        .at(static_cast<std::size_t>(wild ? kPileRows : 0) + static_cast<std::size_t>(count))
        .at(static_cast<std::size_t>(view)) = static_cast<std::int16_t>(image);
    SetTilePicture(client, image, PictureIndex(tile, view));
    Place(client, image, SetAsidePosition(client, view, wild, count),
          client.layout.TileStep[static_cast<std::size_t>(view)],
          OverMeldZ(view, 30 + (wild ? 10 : 0) + count));
    ++count;
}

// One meld in the slots the live claim handling would have given it: three slots ending at
// MeldCursor, a kong's fourth tile lying on its middle tile.
void LayMeld(Client& client, int view, const std::vector<TileCode>& meld, ImageSupply& supply) {
    PlayerRecord& r = client.table.Players[static_cast<std::size_t>(view)];
    // MeldCursor is the last slot of the next meld: with mc = 2 the meld takes slots 0, 1 and 2,
    // and both cursors then move on by three, so the hand row starts after the melds.
    const int mc = r.MeldCursor;
    if (mc >= kSlotCount || r.HandStart + 3 > kSlotCount)
        throw std::length_error("restore: more melds than a row holds");
    const bool equal =
        std::all_of(meld.begin(), meld.end(), [&](TileCode t) { return t == meld[0]; });
    // A chow's slots keep the empty state though they hold tiles; three equal tiles mark a pung
    // and four an exposed kong.
    const std::int16_t state = !equal             ? slot_state::kEmpty
                               : meld.size() == 4 ? slot_state::kExposedKong
                                                  : slot_state::kPung;
    const TileSize size = client.layout.TileStep[static_cast<std::size_t>(view)];
    // At most three slots are filled; a short group from GroupMelds's fallback fills fewer but
    // still moves both cursors by three. A slot is written even without an image, holding -1.
    for (int k = 0; k < 3 && k < static_cast<int>(meld.size()); ++k) {
        const int slot = mc - 2 + k;
        const int image = supply.Take(client.turn.restore.ImagesUsed);
        r.Slots[static_cast<std::size_t>(slot)] =
            Slot{state, meld[static_cast<std::size_t>(k)], static_cast<std::int16_t>(image)};
        if (image < 0) continue;
        SetTilePicture(client, image, PictureIndex(meld[static_cast<std::size_t>(k)], view));
        Place(client, image, MeldPosition(client, view, slot), size, MeldZ(view, slot));
    }
    // The fourth tile has no slot: it lies on the middle slot, mc - 1, stacked over the meld.
    if (meld.size() == 4) {
        const int image = supply.Take(client.turn.restore.ImagesUsed);
        if (image >= 0) {
            SetTilePicture(client, image, PictureIndex(meld[3], view));
            Place(client, image, KongTopPosition(client, view, mc - 1), size,
                  OverMeldZ(view, mc - 1));
        }
    }
    r.HandStart = static_cast<std::int16_t>(r.HandStart + 3);
    r.MeldCursor = static_cast<std::int16_t>(r.MeldCursor + 3);
}

// Lays one seat in three passes, each at its own tile size: set-aside tiles straight from the meld
// list, then the remaining meld tiles sorted and grouped, then the hand after the melds, every
// tile taking the next image from the shared supply.
void LaySeat(Client& client, int view, const RestoredSeat& seat, ImageSupply& supply) {
    TableState& t = client.table;
    PlayerRecord& r = t.Players[static_cast<std::size_t>(view)];
    const auto v = static_cast<std::size_t>(view);

    SetTileStep(client, view, kMeldTileSize[v]);
    std::vector<TileCode> melds;
    for (TileCode tile : seat.melds) {
        const TileCode low = static_cast<TileCode>(Low(tile));
        // The red dragon is tested first, so it goes to the red-dragon pile even if it is also the
        // wild tile; a negative WildTile means none has been named.
        if (low == kRedDragon)
            PutAside(client, view, low, false, supply);
        else if (t.WildTile >= 0 && low == Low(t.WildTile))
            PutAside(client, view, low, true, supply);
        else
            melds.push_back(low);
    }
    SortTiles(melds);
    for (const std::vector<TileCode>& meld : GroupMelds(melds)) LayMeld(client, view, meld, supply);

    SetTileStep(client, view, kHandTileSize[v]);
    // The test uses HandStart after the melds have moved it: a seat that laid three melds has
    // moved it nine slots, leaving nine fewer for its hand.
    if (r.HandStart + static_cast<int>(seat.hand.size()) > kSlotCount)
        throw std::length_error("restore: the hand does not fit beside the melds");
    // The local player sees his own hand face up and sorted, as a live hand; an observer and
    // the other seats see backs.
    const bool faceUp = view == 0 && !t.ObserverMode;
    for (TileCode tile : seat.hand) {
        // Hand tiles fill the slots after HandStart in frame order; HandCount grows even for a
        // tile left without an image.
        const int slot = r.HandStart + r.HandCount;
        const int image = supply.Take(client.turn.restore.ImagesUsed);
        r.Slots[static_cast<std::size_t>(slot)] =
            Slot{slot_state::kInHand, static_cast<TileCode>(Low(tile)),
                 static_cast<std::int16_t>(image)};
        ++r.HandCount;
        if (image < 0) continue;
        SetTilePicture(client, image,
                       faceUp ? PictureIndex(Low(tile), kLocalHandSet) : UprightBack(view));
        Place(client, image, HandPosition(client, view, slot), client.layout.TileStep[v],
              layers::kHands + view * 20 + slot);
    }
    // Only the face-up local hand is sorted; backs need no order.
    if (faceUp) SortHand(client, 0, r.HandCount);
}

void LayRestoredTable(Client& client) {
    TableState& t = client.table;
    RestoreState& restore = client.turn.restore;
    // RestoreCount returns to 0 here, so the next restore counts its four frames afresh.
    restore.RestoreCount = 0;
    restore.awaitingSeats = false;
    restore.ImagesUsed = 0;
    // The face-down kong tiles of the hand before the drop name images the restore gives out
    // afresh; the restored kongs lie face up.
    t.HiddenKongCount = 0;

    // Where the deal started the wall, from the dealer and the two throws: the restore counts
    // the drawn tiles from there, not from wherever this client's own front had got to.
    const RestoredHandHeader& kept = client.restoredHeader;
    std::int16_t front = t.WallFront;
    for (int view = 0; view < kViewCount; ++view) {
        PlayerRecord& r = t.Players[static_cast<std::size_t>(view)];
        // A dealerSeat of 0 names no dealer, and if no view matches, front keeps the current
        // WallFront.
        if (kept.dealerSeat == 0 || r.Seat != kept.dealerSeat) continue;
        r.IsDealer = kSet;
        front = WallFrontFor(view, {kept.firstThrow, 0, kept.secondThrow, 0});
    }
    // Both counts are clamped so that the front and back draws together never list more than
    // kTileImageCount images.
    const int frontDrawn = std::clamp<int>(restore.FrontDrawn, 0, kTileImageCount);
    ImageSupply supply(front, frontDrawn,
                       static_cast<std::int16_t>((front + 134) % kTileImageCount),
                       std::clamp<int>(restore.BackDrawn, 0, kTileImageCount - frontDrawn));
    // The wall now runs from the first undrawn front image to the back end the supply walked to.
    t.WallFront = static_cast<std::int16_t>((front + frontDrawn) % kTileImageCount);
    t.WallBack = supply.BackEnd();

    for (int view = 0; view < kViewCount; ++view)
        LaySeat(client, view, restore.seats[static_cast<std::size_t>(view)], supply);

    // The wall that is left, face down on its sides.
    for (int image = 0; image < kTileImageCount; ++image) {
        // Only images still in the wall are touched here, each given the back for its side,
        // kTilesPerSide images a side.
        if (!supply.Drawn(image)) SetTilePicture(client, image, LyingBack(image / kTilesPerSide));
    }

    if (t.WildTile >= 0) ShowWildPlaque(client);
    // The indicator takes the first image after all seat tiles; with none left this stores -1 and
    // ShowIndicator draws nothing.
    t.IndicatorImage = static_cast<std::int16_t>(supply.Take(restore.ImagesUsed));
    ShowIndicator(client);

    // The discards lie face down in their rows: their faces are not sent.
    for (int view = 0; view < kViewCount; ++view) {
        restore.DiscardImages[static_cast<std::size_t>(view)].clear();
        // Discard faces are unknown, so each discard just takes the next image; when images run
        // out the row stops short and DiscardImages holds only those laid.
        for (int d = 0; d < restore.DiscardCounts[static_cast<std::size_t>(view)]; ++d) {
            const int image = supply.Take(restore.ImagesUsed);
            if (image < 0) break;
            // PutDiscardInRow is given only the client, so the discard's view and image go through
            // these table fields.
            t.LastDiscarderView = static_cast<std::uint8_t>(view);
            t.LastDiscardImage = static_cast<std::int16_t>(image);
            SetTilePicture(client, image, LyingBack(view));
            PutDiscardInRow(client);
            restore.DiscardImages[static_cast<std::size_t>(view)].push_back(
                static_cast<std::int16_t>(image));
        }
    }
    // None of them is a discard waiting for its row, and none blinks.
    t.LastDiscardImage = -1;
    client.turn.BlinkCount = 0;
    t.DrawFromFront = kSet;
    t.KongPending = kClear;
    // The seat lists are emptied so that a later restore starts from nothing.
    for (RestoredSeat& seat : restore.seats) seat = RestoredSeat{};
    client.turn.TableRestored = kSet;
    UpdateWallCounter(client);
}

}  // namespace

// Takes one discard only, the newest of the first non-empty row. A chow looks only at view claimer
// + 1; any other claim looks at up to three views, nearest first: for claimer view 2 that is views
// 3, 0 and 1. If every row looked at is empty, nothing changes.
void TakeRestoredDiscard(Client& client, int claimerView, bool chow, TileCode tile) {
    auto& rows = client.turn.restore.DiscardImages;
    // Turn order runs from view v to view v - 1: the seat before the claimer is view v + 1.
    for (int step = 1; step <= (chow ? 1 : 3); ++step) {
        const int view = (claimerView + step) % kViewCount;
        std::vector<std::int16_t>& row = rows[static_cast<std::size_t>(view)];
        if (row.empty()) continue;
        TableState& t = client.table;
        // The image leaves DiscardImages, so a later claim cannot take it again; its current place
        // on the table becomes LastDiscardPos, and it is turned face up in the discarder's view.
        t.LastDiscardImage = row.back();
        row.pop_back();
        t.LastDiscarderView = static_cast<std::uint8_t>(view);
        t.LastDiscardTile = static_cast<TileCode>(Low(tile));
        const Element& image = TileImage(client, t.LastDiscardImage);
        t.LastDiscardPos = BoardPosition{static_cast<std::int16_t>(image.left),
                                         static_cast<std::int16_t>(image.top)};
        SetTilePicture(client, t.LastDiscardImage, PictureIndex(Low(tile), view));
        return;
    }
}

void SortTiles(std::vector<TileCode>& tiles) {
    std::stable_sort(tiles.begin(), tiles.end(), SortsBefore);
}

// The exact split is tried first; only if Split fails are the tiles cut into threes in sorted
// order, the last group holding one or two when the count is not a multiple of three: five tiles
// give a group of three and a group of two.
std::vector<std::vector<TileCode>> GroupMelds(const std::vector<TileCode>& sorted) {
    std::vector<std::vector<TileCode>> melds;
    if (Split(sorted, melds)) return melds;
    melds.clear();
    for (std::size_t k = 0; k < sorted.size(); k += 3)
        melds.emplace_back(
            sorted.begin() + static_cast<std::ptrdiff_t>(k),
            sorted.begin() + static_cast<std::ptrdiff_t>(std::min(k + 3, sorted.size())));
    return melds;
}

void HandleRestore(Client& client, const FrameHeader& header) {
    RestoreState& restore = client.turn.restore;
    const Frame& frame = client.frames.CurrentFrame;
    // Only the low nibble of the seat byte counts, and it must have exactly one bit set; anything
    // else throws before any restore state changes.
    const std::uint8_t seat = header.seat & 0x0F;
    if (seat != 1 && seat != 2 && seat != 4 && seat != 8)
        throw std::out_of_range("restore: seat " + std::to_string(seat));
    const int view = ViewOfSeatByte(client, seat);

    RestoredSeat tiles;
    for (std::size_t k = 0; k < kPairCount; ++k) {
        // The marker decides where the tile goes; tiles are kept whole here and cut to their low
        // byte when laid.
        const int marker = frame.at(kPairsOffset + 2 * k);
        const auto tile = static_cast<TileCode>(frame.at(kPairsOffset + 2 * k + 1));
        if ((marker & 0xF0) == kHandMarker) tiles.hand.push_back(tile);
        if ((marker & 0xF0) == kMeldMarker) tiles.melds.push_back(tile);
    }
    // More than fourteen hand tiles throws before the seat's tiles are stored.
    if (tiles.hand.size() > static_cast<std::size_t>(kRestoreHandLimit))
        throw std::length_error("restore: " + std::to_string(tiles.hand.size()) + " hand tiles");

    const auto front = static_cast<std::int16_t>(header.value[1] & 0xFF);
    const auto back = static_cast<std::int16_t>(header.value[3] & 0xFF);
    restore.DiscardCounts[static_cast<std::size_t>(view)] = header.byte7;
    // The first frame of a restore sets both counts; later frames keep the largest front count and
    // the smallest back count, so front counts of 52, 53, 53 and 53 give 53.
    if (restore.RestoreCount == 0) {
        restore.FrontDrawn = front;
        restore.BackDrawn = back;
    } else {
        restore.FrontDrawn = std::max(restore.FrontDrawn, front);
        restore.BackDrawn = std::min(restore.BackDrawn, back);
    }
    // A second frame for the same view replaces its tiles but still counts toward the four, so the
    // table is laid after any four frames.
    restore.seats[static_cast<std::size_t>(view)] = std::move(tiles);
    if (++restore.RestoreCount < kViewCount) return;
    LayRestoredTable(client);
}

}  // namespace tarvex
