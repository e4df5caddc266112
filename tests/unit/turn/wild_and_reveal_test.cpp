/*
 * Tests the frames that name the wild tile and indicator and the frames that reveal hands, using a
 * fixture whose Feed sends a numbered command frame for a view, with an optional second group of
 * values. The tests read the resulting table state, slot contents and tile images. The reveal
 * tests first deal every seat thirteen tiles and name the wild tile, then feed reveal frames one
 * seat at a time.
 */
#include <gtest/gtest.h>

#include "table_fixture.hpp"
#include "turn/wild_tile.hpp"
#include "ui/table_geometry.hpp"

namespace tarvex {
namespace {

using testing::TableTest;

class WildTile : public TableTest {};

TEST_F(WildTile, NamesTheWildTileTurnsTheIndicatorUpOnTheBackEndAndSortsTheHand) {
    // Twelve tiles in three batches, then the draw below makes thirteen: four 0x45, three each of
    // the rest, so WildCount is 4.
    for (int batch = 0; batch < 3; ++batch) Feed(1, 0, {0x21, 0x45, 0x89, 0x15});
    Feed(5, 0, {0, 0, 0, 0x45});
    const std::int16_t front = c().table.WallFront;
    // The third value becomes the wild tile and the fourth the indicator, which takes the image at
    // the wall's front and moves the front on by one.
    Feed(14, 0, {0, 0, 0x45, 0x44});
    EXPECT_EQ(c().table.WildTile, 0x45);
    EXPECT_EQ(c().table.IndicatorTile, 0x44);
    EXPECT_EQ(c().table.IndicatorImage, front);
    EXPECT_EQ(c().table.WallFront, front + 1);
    const Element& indicator = Image(front);
    EXPECT_EQ(PictureOf(front), PictureIndex(0x44, 3));  // the back end 108 lies on side 3
    EXPECT_DOUBLE_EQ(indicator.left, Image(108).left);
    // The indicator lies 20 pixels above image 108 at the back end, drawn in that side's picture
    // set.
    EXPECT_DOUBLE_EQ(indicator.top, Image(108).top - 20);
    EXPECT_EQ(indicator.width, 48);
    EXPECT_EQ(indicator.height, 35);
    EXPECT_TRUE(indicator.visible);

    const SceneWindow& t = c().scene.table;
    EXPECT_EQ(t.At("WildPlaque").designPicture, kWildPlaquePicture);
    EXPECT_EQ(t.At("WildTileImage").picture, kTilePictureResourceBase + PictureIndex(0x45, 4));
    EXPECT_TRUE(t.At("WildTileImage").visible);
    // Sorted with the wild tiles first, then dots, bamboo and honours.
    EXPECT_EQ(HandTiles(0), (std::vector<int>{0x45, 0x45, 0x45, 0x45, 0x89, 0x89, 0x89, 0x21, 0x21,
                                              0x21, 0x15, 0x15, 0x15}));
    EXPECT_EQ(P(0).WildCount, 4);

    // A nonzero second value switches the plaque to its other picture.
    Feed(14, 0, {0, 1, 0x45, 0x44});
    EXPECT_EQ(t.At("WildPlaque").designPicture, kWildPlaqueAltPicture);
}

TEST_F(WildTile, TheObserverDoesNotSortTheWatchedHand) {
    c().table.ObserverMode = kSet;
    Feed(1, 0, {0x21, 0x45, 0x89, 0x15});
    Feed(14, 0, {0, 0, 0x45, 0x44});
    EXPECT_EQ(HandTiles(0), (std::vector<int>{0x21, 0x45, 0x89, 0x15}));
    // The hand starts at slot 4 and stays face down in the order dealt.
    for (int i = 4; i < 8; ++i) EXPECT_EQ(PictureOf(P(0).Slots[i].Image), UprightBack(0));
}

// Each view gets three batches of four plus one draw, thirteen tiles, before the wild tile is
// named.
class Reveal : public TableTest {
  protected:
    void SetUp() override {
        TableTest::SetUp();
        for (int batch = 0; batch < 3; ++batch) {
            for (int view : {0, 1, 2, 3}) Feed(1, view, {0x21, 0x22, 0x23, 0x24});
        }
        for (int view : {0, 1, 2, 3}) Feed(5, view, {0, 0, 0, 0x25});
        Feed(14, 0, {0, 0, 0x45, 0x44});
    }
};

TEST_F(Reveal, FourFramesFillASeatsThirteenTilesAndStopThere) {
    Feed(15, 2, {0x11, 0x12, 0x13, 0x14}, {0x21, 0x29, 0x45, 0, 0});
    Feed(15, 2, {0x21, 0x22, 0x23, 0x24});
    Feed(15, 2, {0x81, 0x82, 0x83, 0x84});
    Feed(15, 2, {0x41, 0x42, 0x43, 0x49});
    const auto& revealed = c().turn.RevealedTiles;
    const std::vector<int> order{0x14, 0x13, 0x12, 0x11, 0x24, 0x23, 0x22,
                                 0x21, 0x84, 0x83, 0x82, 0x81, 0x49};
    // Each frame's four tiles are stored in reverse, and storing stops at thirteen, so the fourth
    // frame keeps only 0x49.
    for (std::size_t n = 0; n < order.size(); ++n) EXPECT_EQ(revealed[n][1], order[n]) << n;
    EXPECT_EQ(revealed[13][1], 0);
    EXPECT_EQ(P(2).HandCount, 0);
    // The open hand is sorted face up at the reveal size along the row.
    EXPECT_EQ(P(2).Slots[4].Tile, 0x81);
    EXPECT_EQ(P(2).Slots[16].Tile, 0x14);
    const int first = P(2).Slots[4].Image;
    EXPECT_EQ(PictureOf(first), PictureIndex(0x81, 2));
    EXPECT_EQ(Image(first).width, 36);
    EXPECT_EQ(Image(first).height, 39);
    // View 2's row runs leftward by one 36-wide step per slot, counted from slot 0.
    EXPECT_DOUBLE_EQ(Image(P(2).Slots[5].Image).left, P(2).HandX - 5 * 36);
    // The local hand is laid down face up in the small pictures.
    EXPECT_EQ(PictureOf(P(0).Slots[4].Image), PictureIndex(P(0).Slots[4].Tile, 0));

    // A fifth frame for the same seat changes nothing.
    Feed(15, 2, {0x31, 0x31, 0x31, 0x31});
    EXPECT_EQ(revealed[13][1], 0);
}

// With fourteen tiles, the fourth frame reversed gives 0x11 then 0x29, so 0x29 is the fourteenth
// and stays in slot 17.
TEST_F(Reveal, TheWinnersLastTileStaysAtTheRightUnsorted) {
    Feed(5, 1);  // a self-drawn fourteenth tile
    c().table.WinnerSeat = 1;
    Feed(15, 1, {0x14, 0x13, 0x12, 0x81});
    Feed(15, 1, {0x14, 0x13, 0x12, 0x81});
    Feed(15, 1, {0x14, 0x13, 0x12, 0x81});
    Feed(15, 1, {0x14, 0x13, 0x29, 0x11});
    ASSERT_EQ(P(1).Slots[17].Tile, 0x29);
    EXPECT_EQ(PictureOf(P(1).Slots[17].Image), PictureIndex(0x29, 1));
    // The first thirteen are sorted: dots first, the honours by rank.
    EXPECT_EQ(P(1).Slots[4].Tile, 0x81);
    EXPECT_EQ(P(1).Slots[16].Tile, 0x14);
}

// Two images from the back end and one from the front are named, three in all; a later reveal's
// values replace none of them.
TEST_F(Reveal, OnlyTheFirstRevealNamesTheNextTilesOfTheWall) {
    c().table.WallBack = 108;
    const std::int16_t front = c().table.WallFront;
    Feed(15, 0, {}, {0x21, 0x29, 0x45, 0, 0});
    EXPECT_EQ(c().turn.NextWallCount, 3);
    EXPECT_EQ(c().turn.NextWallImages[0], 108);
    EXPECT_EQ(c().turn.NextWallImages[1], 109);
    EXPECT_EQ(c().turn.NextWallImages[2], front);
    EXPECT_EQ(c().turn.NextWallTiles[1], 0x29);
    Feed(15, 3, {0x11, 0x11, 0x11, 0x11}, {0x33, 0x33, 0x33, 0x33, 0x33});
    EXPECT_EQ(c().turn.NextWallCount, 3);
    EXPECT_EQ(c().turn.NextWallTiles[0], 0x21);
}

}  // namespace
}  // namespace tarvex
