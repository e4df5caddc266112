/*
 * Tests SortHand, which reorders the tile codes in a player's hand slots. Wild tiles go first; the
 * rest follow by suit down and rank up, as the cases show with the high hex digit falling and the
 * low one rising. SortHand counts the wild tiles into WildCount and redraws the tile images. The
 * file also tests SetTilePicture's range checks and the own-hand lookups IsInOwnHand and
 * OwnHandSlotOf. FillHand writes tiles straight into slots from HandStart, and HandTiles reads
 * them back in slot order. Sorting moves only the Tile values; each slot keeps its state and
 * image.
 */
#include <gtest/gtest.h>

#include <vector>

#include "fakes.hpp"
#include "ui/tile_images.hpp"

namespace tarvex {
namespace {

using testing::Harness;

// Puts tiles into the view's hand, each on its own image (image = 100 + slot offset).
void FillHand(Client& c, int view, const std::vector<TileCode>& tiles) {
    PlayerRecord& r = c.table.Players[view];
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        // In the harness HandStart is 4, so tile i lands in slot 4 + i.
        Slot& s = r.Slots[r.HandStart + i];
        s.State = slot_state::kInHand;
        s.Tile = tiles[i];
        s.Image = static_cast<std::int16_t>(100 + i);
    }
    r.HandCount = static_cast<std::int16_t>(tiles.size());
}

std::vector<TileCode> HandTiles(const Client& c, int view, int count) {
    const PlayerRecord& r = c.table.Players[view];
    std::vector<TileCode> out;
    for (int i = 0; i < count; ++i) out.push_back(r.Slots[r.HandStart + i].Tile);
    return out;
}

// wild becomes the table's WildTile, with -1 for none. sorted is the expected slot order, and
// wildCount is the expected WildCount.
struct SortCase {
    TileCode wild;
    std::vector<TileCode> hand;
    std::vector<TileCode> sorted;
    int wildCount;
};

class SortHandCases : public ::testing::TestWithParam<SortCase> {};

// Trace of the first case, with wild 0x45: both 0x45 tiles move to the front and count as 2. Then
// 0x81, 0x89, 0x43, 0x21 and 0x15 follow by falling high digit and rising low digit. With wild -1,
// 0x45 instead sorts after 0x43, and the count is 0.
TEST_P(SortHandCases, SortsBySuitDownRankUpWithWildFirst) {
    Harness h;
    const SortCase& tc = GetParam();
    h.c().table.WildTile = tc.wild;
    FillHand(h.c(), 0, tc.hand);
    SortHand(h.c(), 0, static_cast<int>(tc.hand.size()));
    EXPECT_EQ(HandTiles(h.c(), 0, static_cast<int>(tc.hand.size())), tc.sorted);
    EXPECT_EQ(h.c().table.Players[0].WildCount, tc.wildCount);
}

INSTANTIATE_TEST_SUITE_P(
    Hands, SortHandCases,
    ::testing::Values(SortCase{0x45,
                               {0x21, 0x45, 0x89, 0x15, 0x81, 0x45, 0x43},
                               {0x45, 0x45, 0x81, 0x89, 0x43, 0x21, 0x15},
                               2},
                      SortCase{-1,
                               {0x21, 0x45, 0x89, 0x15, 0x81, 0x45, 0x43},
                               {0x81, 0x89, 0x43, 0x45, 0x45, 0x21, 0x15},
                               0},
                      SortCase{
                          0x89, {0x21, 0x89, 0x15, 0x81, 0x43}, {0x89, 0x81, 0x43, 0x21, 0x15}, 1},
                      SortCase{0x15, {0x15}, {0x15}, 1}));

TEST(SortHand, StatesAndImagesStayInTheirSlots) {
    Harness h;
    FillHand(h.c(), 0, {0x21, 0x89, 0x43});
    SortHand(h.c(), 0, 3);
    const PlayerRecord& r = h.c().table.Players[0];
    for (int i = 0; i < 3; ++i) {
        // Images 100 to 102 stay in slots 4 to 6 whatever tiles move between them.
        EXPECT_EQ(r.Slots[4 + i].Image, 100 + i);
        EXPECT_EQ(r.Slots[4 + i].State, slot_state::kInHand);
    }
}

TEST(SortHand, CountLeavesTheFreshTileAtTheRightEnd) {
    Harness h;
    FillHand(h.c(), 0, {0x29, 0x21, 0x81});
    // A count of 2 sorts only the first two slots. 0x81, which would otherwise lead, stays at the
    // right end.
    SortHand(h.c(), 0, 2);
    EXPECT_EQ(HandTiles(h.c(), 0, 3), (std::vector<TileCode>{0x21, 0x29, 0x81}));
}

TEST(SortHand, RedrawsEverySlotWithoutWildAndOnlyChangedOnesWithIt) {
    Harness h;
    Client& c = h.c();
    FillHand(c, 0, {0x81, 0x45, 0x43});
    // Sorted order is 0x81, 0x43, 0x45; with no wild tile, every slot is drawn from set 4 and
    // shown.
    SortHand(c, 0, 3);  // no wild tile yet: every slot drawn
    const auto& tiles = c.scene.table.FindFamily("MJ_Image")->items;
    EXPECT_EQ(tiles[100].picture, 201 + PictureIndex(0x81, 4));
    EXPECT_EQ(tiles[101].picture, 201 + PictureIndex(0x43, 4));
    EXPECT_EQ(tiles[102].picture, 201 + PictureIndex(0x45, 4));
    EXPECT_TRUE(tiles[102].visible);

    // With the wild tile known, a slot whose tile did not move keeps whatever it shows.
    c.scene.table.At("MJ_Image", 100).picture = 999;
    c.table.WildTile = 0x45;
    SortHand(c, 0, 3);
    // Every slot's tile changed here, so all are redrawn, including slot 100 over the 999.
    EXPECT_EQ(HandTiles(c, 0, 3), (std::vector<TileCode>{0x45, 0x81, 0x43}));
    EXPECT_EQ(tiles[100].picture, 201 + PictureIndex(0x45, 4));
    EXPECT_EQ(tiles[101].picture, 201 + PictureIndex(0x81, 4));
    c.scene.table.At("MJ_Image", 102).picture = 999;
    // A second sort moves no tile, so slot 102 keeps 999.
    SortHand(c, 0, 3);  // nothing moves: nothing redrawn
    EXPECT_EQ(tiles[102].picture, 999);
}

TEST(SortHand, OtherViewsUseTheirOwnSet) {
    Harness h;
    FillHand(h.c(), 2, {0x15});
    SortHand(h.c(), 2, 1);
    // View 2 draws from set 0 plus a 72 offset, while view 0's hand uses set 4.
    EXPECT_EQ(h.c().scene.table.At("MJ_Image", 100).picture, 201 + 72 + PictureIndex(0x15, 0));
}

TEST(SortHand, CountZeroChangesNothingButWildCount) {
    Harness h;
    h.c().table.Players[0].WildCount = 3;
    SortHand(h.c(), 0, 0);
    // A count of 0 sorts nothing, but WildCount is still reset to 0.
    EXPECT_EQ(h.c().table.Players[0].WildCount, 0);
}

TEST(SortHand, ACountPastTheLastSlotIsAFaultNotAStrayWrite) {
    Harness h;
    // Fifteen slots past HandStart run off the end, and view 4 is no player; both throw
    // std::out_of_range.
    EXPECT_THROW(SortHand(h.c(), 0, 15), std::out_of_range);
    EXPECT_THROW(SortHand(h.c(), 4, 1), std::out_of_range);
}

TEST(SetTilePicture, IgnoresOutOfRangeAndShowsTheImage) {
    Harness h;
    Element& tile = h.c().scene.table.At("MJ_Image", 5);
    SetTilePicture(h.c(), 5, 179);
    // The picture is stored 201 above the index, so 179 becomes 380 and the image is shown.
    EXPECT_EQ(tile.picture, 380);
    EXPECT_TRUE(tile.visible);
    // Index 180 and images 136 and -1 are out of range and change nothing.
    SetTilePicture(h.c(), 5, 180);
    SetTilePicture(h.c(), 136, 3);
    SetTilePicture(h.c(), -1, 3);
    EXPECT_EQ(tile.picture, 380);
}

TEST(OwnHand, FindsOnlyHandSlotsNotMeldsOrDiscards) {
    Harness h;
    Client& c = h.c();
    FillHand(c, 0, {0x21, 0x22});
    // Slot 1 lies below HandStart, so image 7 is never counted as a hand tile.
    c.table.Players[0].Slots[1].Image = 7;  // a meld tile below HandStart
    EXPECT_TRUE(IsInOwnHand(c, 101));
    // Image 101 is tile offset 1, which is slot 4 + 1 = 5; -1 means not in the hand.
    EXPECT_EQ(OwnHandSlotOf(c, 101), 5);
    EXPECT_FALSE(IsInOwnHand(c, 7));
    EXPECT_FALSE(IsInOwnHand(c, 50));
    EXPECT_EQ(OwnHandSlotOf(c, 50), -1);
}

}  // namespace
}  // namespace tarvex
