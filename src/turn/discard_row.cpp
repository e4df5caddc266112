/*
 * Lays the latest discard in its discarder's row and moves the row on to the next place.
 * PutDiscardInRow puts LastDiscardImage at the record's DiscardX/DiscardY. Advance then steps that
 * position one tile along the row for views 0 and 2, or down or up the column for views 1 and 3.
 * After kDiscardsPerRow tiles it wraps to a new row or column. View 3's column is then restacked
 * so older discards cover newer ones, and the blink counter is started for DiscardBlinkStep.
 */
#include "turn/discard_row.hpp"

#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "core/client.hpp"
#include "ui/table_geometry.hpp"
#include "ui/tile_stacking.hpp"

namespace tarvex {
namespace {

// Row positions are whole pixels; halves go to the even neighbour, as the stored integers did.
std::int16_t Whole(double value) {
    return static_cast<std::int16_t>(std::nearbyint(value));
}

// How many steps the row has advanced from its start, in whole steps.
int StepsFrom(int start, int now, int step) {
    if (step == 0) return 0;
    // A zero step would divide by zero, so it counts as no progress and never wraps. Example:
    // start 100, now 388 and step 36 give 288 / 36 = 8, which is kDiscardsPerRow and wraps the
    // row.
    return std::abs(now - start) / std::abs(step);
}

// Moves the discard position past the tile just placed, by the scaled tile size. The wrap check
// runs after the move, so the eighth tile of a row is placed normally and the wrap only changes
// where the ninth goes.
void Advance(Client& client, int view, PlayerRecord& r, TileSize size) {
    const double sx = client.layout.HorizontalScale;
    const double sy = client.layout.VerticalScale;
    switch (view) {
        case 0:
            r.DiscardX = Whole(r.DiscardX + size.w);
            if (StepsFrom(r.DiscardRowX, r.DiscardX, size.w) == kDiscardsPerRow) {
                r.DiscardX = r.DiscardRowX;
                r.DiscardY = Whole(r.DiscardY - size.h + 18 * sy);  // the next row lies behind
            }
            break;
        case 1: {
            const std::int16_t step = Whole(size.h - 17 * sy);
            r.DiscardY = Whole(r.DiscardY + step);
            // Each tile of a side column sits 5 px left of the one before, so the column slants.
            r.DiscardX = Whole(r.DiscardX - 5);
            if (StepsFrom(r.DiscardColumnY, r.DiscardY, step) == kDiscardsPerRow) {
                r.DiscardY = r.DiscardColumnY;
                // Eight steps have moved X left by 40, which the +40 undoes; the next column then
                // starts a tile width to the right, less 5 * sx.
                r.DiscardX = Whole(r.DiscardX + size.w + 40 - 5 * sx);
            }
            break;
        }
        case 2:
            r.DiscardX = Whole(r.DiscardX - size.w);
            if (StepsFrom(r.DiscardRowX, r.DiscardX, size.w) == kDiscardsPerRow) {
                r.DiscardX = r.DiscardRowX;
                r.DiscardY = Whole(r.DiscardY + size.h - 14 * sy);
            }
            break;
        // Any view other than 0, 1 and 2 is handled as view 3, whose column grows upwards.
        default: {
            const std::int16_t step = Whole(size.h - 17 * sy);
            r.DiscardY = Whole(r.DiscardY - step);
            r.DiscardX = Whole(r.DiscardX - 5);
            if (StepsFrom(r.DiscardColumnY, r.DiscardY, step) == kDiscardsPerRow) {
                r.DiscardY = r.DiscardColumnY;
                // View 1's wrap mirrored: the 40 px drift is undone and the next column starts a
                // tile width to the left, plus 5 * sx.
                r.DiscardX = Whole(r.DiscardX - size.w + 40 + 5 * sx);
            }
            break;
        }
    }
}

// Within a column each earlier discard lies on top of the later ones: bring the column to the
// front from its newest entry to its oldest.
void RestackColumn(Client& client, int first, int last) {
    // Each call raises its tile over those raised before, so walking newest to oldest leaves the
    // oldest on top. at() throws for an index past the stored array.
    for (int i = last; i >= first; --i)
        BringTileToFront(client, client.table.View3Discards.at(static_cast<std::size_t>(i)));
}

void RestackView3(Client& client, int image) {
    TableState& t = client.table;
    // Past kView3DiscardLimit the new image is not recorded and the count stays at the limit.
    if (t.View3DiscardCount < kView3DiscardLimit)
        t.View3Discards[t.View3DiscardCount++] = static_cast<std::int16_t>(image);
    const int count = t.View3DiscardCount;
    // Only the newest column is restacked, plus the second one from 17 discards on; the first
    // column is then left as it is. Example: count 11 restacks entries 8 to 10, count 5 entries 0
    // to 4.
    if (count > 2 * kDiscardsPerRow) {
        RestackColumn(client, kDiscardsPerRow, 2 * kDiscardsPerRow - 1);
        RestackColumn(client, 2 * kDiscardsPerRow, count - 1);
    } else if (count > kDiscardsPerRow) {
        RestackColumn(client, kDiscardsPerRow, count - 1);
    } else {
        RestackColumn(client, 0, count - 1);
    }
}

}  // namespace

void PutDiscardInRow(Client& client) {
    TableState& t = client.table;
    const int view = t.LastDiscarderView;
    // The view indexes Players below, so any view of kViewCount or more throws instead.
    if (view >= kViewCount) throw std::out_of_range("discarder view " + std::to_string(view));
    PlayerRecord& r = t.Players[view];
    const int image = t.LastDiscardImage;
    const TileSize size = ScaledTileSize(client.layout, kDiscardTileSize[view]);

    // The tile is placed before Advance runs, so LastDiscardPos records where it now lies.
    PlaceTile(client, image,
              Point{static_cast<double>(r.DiscardX), static_cast<double>(r.DiscardY)}, size);
    t.LastDiscardPos = BoardPosition{r.DiscardX, r.DiscardY};
    Advance(client, view, r, size);

    // View 0's discards go beneath other tiles; every other seat's discard is raised on top.
    if (view == 0) {
        SendTileToBack(client, image);
    } else {
        BringTileToFront(client, image);
        if (view == 3) RestackView3(client, image);
    }
    // Restores the hand tile size as the seat's step, which the discard handlers had switched to
    // the discard size.
    SetTileStep(client, view, kHandTileSize[static_cast<std::size_t>(view)]);
    // DiscardBlinkStep toggles the tile once per step while this count lasts.
    client.turn.BlinkCount = 3;
}

}  // namespace tarvex
