/*
 * Tests dealing and drawing. It covers deal batches and single draws into each view's hand slots,
 * the timed flip of the local hand when the deal ends and the sort that follows, and the images
 * taken in order from the front of the wall. It also checks that every one of the 136 images is
 * accounted for once, that replacement draws come from the back end with the indicator following
 * it, that a local discard waits for the next seat's draw, and how observer mode changes all this.
 * Feed pushes server frames: command 1 is a batch of four, 5 a draw and 14 names the wild tile, as
 * the tests use them.
 */
#include <gtest/gtest.h>

#include <set>

#include "table_fixture.hpp"
#include "turn/discards.hpp"
#include "ui/table_geometry.hpp"

namespace tarvex {
namespace {

using testing::TableTest;

// Local tiles in deal order: the first twelve as three batches of four, the 13th and 14th as
// single draws.
constexpr std::array<std::int16_t, 14> kLocalDeal{0x21, 0x45, 0x89, 0x15, 0x81, 0x45, 0x43,
                                                  0x11, 0x29, 0x85, 0x47, 0x23, 0x12, 0x86};

class Draws : public TableTest {};

TEST_F(Draws, DealerHandFlipsOnlyAtItsFourteenthTileAndComesBackSorted) {
    P(0).IsDealer = kSet;
    for (int batch = 0; batch < 3; ++batch) {
        std::array<std::int16_t, 4> v{};
        std::copy_n(kLocalDeal.begin() + 4 * batch, 4, v.begin());
        Feed(1, 0, v);
    }
    ASSERT_EQ(P(0).HandCount, 12);
    // Faces show while the deal goes on.
    EXPECT_EQ(PictureOf(P(0).Slots[4].Image), PictureIndex(0x21, kLocalHandSet));

    const std::int64_t before = h.timers.NowMs();
    // The dealer's 13th tile costs a 400 ms pause but no flip and no sort.
    Feed(5, 0, {0, 0, 0, kLocalDeal[12]});
    EXPECT_EQ(P(0).HandCount, 13);
    EXPECT_EQ(h.timers.NowMs() - before, 400) << "a dealer's 13th tile is no end of the deal";
    EXPECT_EQ(PictureOf(P(0).Slots[16].Image), PictureIndex(0x12, kLocalHandSet));

    // Half-way through the one-second flip every hand tile shows the upright back.
    std::vector<int> midFlip;
    // Fires at 0.9 s of timer time, inside the flip that follows the 14th tile.
    h.timers.At(0.9, [&] {
        for (int i = 4; i < 18; ++i) midFlip.push_back(PictureOf(P(0).Slots[i].Image));
    });
    const std::int64_t flipStart = h.timers.NowMs();
    Feed(5, 0, {0, 0, 0, kLocalDeal[13]});
    // The 400 ms pause before the draw plus the one-second flip: 400 + 1000 = 1400.
    EXPECT_EQ(h.timers.NowMs() - flipStart, 1400);
    ASSERT_EQ(midFlip.size(), 14u);
    for (int picture : midFlip) EXPECT_EQ(picture, UprightBack(0));

    // Sorted without a wild tile yet: dots, characters, bamboo, honours, ranks upward.
    EXPECT_EQ(HandTiles(0), (std::vector<int>{0x81, 0x85, 0x86, 0x89, 0x43, 0x45, 0x45, 0x47, 0x21,
                                              0x23, 0x29, 0x11, 0x12, 0x15}));
    for (int i = 4; i < 18; ++i)
        EXPECT_EQ(PictureOf(P(0).Slots[i].Image), PictureIndex(P(0).Slots[i].Tile, 4));
    // The images came from the wall front in order.
    EXPECT_EQ(c().table.WallFront, (110 + 14) % 136);
    EXPECT_EQ(P(0).Slots[4].Image, 110);
    EXPECT_EQ(P(0).Slots[17].Image, 123);
}

TEST_F(Draws, NonDealerFlipsAtThirteen) {
    for (int batch = 0; batch < 3; ++batch) Feed(1, 0, {0x21, 0x22, 0x23, 0x24});
    std::vector<int> midFlip;
    h.timers.At(0.9, [&] { midFlip.push_back(PictureOf(P(0).Slots[4].Image)); });
    Feed(5, 0, {0, 0, 0, 0x31});
    ASSERT_EQ(midFlip.size(), 1u);
    EXPECT_EQ(midFlip[0], UprightBack(0));
}

TEST_F(Draws, OtherSeatsGetUprightBacksAlongTheirRows) {
    Feed(1, 1);
    Feed(1, 2);
    Feed(1, 3);
    for (int view = 1; view <= 3; ++view) {
        EXPECT_EQ(P(view).HandCount, 4);
        for (int i = 4; i < 8; ++i) {
            const int image = P(view).Slots[i].Image;
            EXPECT_EQ(PictureOf(image), UprightBack(view));
            EXPECT_TRUE(Image(image).visible);
            // Each back lies where HandPosition puts that slot.
            const Point at = HandPosition(c(), view, i);
            EXPECT_DOUBLE_EQ(Image(image).left, at.left);
            EXPECT_DOUBLE_EQ(Image(image).top, at.top);
        }
    }
    // View 2 draws with 36-pixel steps.
    EXPECT_DOUBLE_EQ(Image(P(2).Slots[5].Image).left, P(2).HandX - 5 * 36);
}

TEST_F(Draws, EveryOneOfTheImagesIsAccountedForAfterTheDeal) {
    DealAll(kLocalDeal);
    // Names the wild tile 0x45 by the indicator 0x44.
    Feed(14, 0, {0, 0, 0x45, 0x44});
    std::multiset<int> used;
    for (int view = 0; view < 4; ++view) {
        // The hands hold 14 + 3 × 13 = 53 images, and the indicator adds one.
        EXPECT_EQ(P(view).HandCount, view == 0 ? 14 : 13);
        for (int i = P(view).HandStart; i < P(view).HandStart + P(view).HandCount; ++i) {
            used.insert(P(view).Slots[i].Image);
            EXPECT_TRUE(Image(P(view).Slots[i].Image).visible);
        }
    }
    used.insert(c().table.IndicatorImage);
    // What is left of the wall runs from the front round to the back end.
    for (int i = c().table.WallFront; i != (c().table.WallBack + 2) % 136; i = (i + 1) % 136)
        used.insert(i);
    EXPECT_EQ(used.size(), 136u);
    EXPECT_EQ(std::set<int>(used.begin(), used.end()).size(), 136u) << "an image is in two places";
}

TEST_F(Draws, ReplacementDrawsTakeTheBackEndAndTheIndicatorFollowsIt) {
    DealAll(kLocalDeal);
    Feed(14, 0, {0, 0, 0x45, 0x44});
    // The back end, the cleared front flag and the pending kong together turn view 2's next draw
    // into a replacement.
    c().table.WallBack = 108;
    c().table.DrawFromFront = kClear;
    c().table.KongPending = kSet;
    Feed(5, 2);
    EXPECT_EQ(P(2).Slots[P(2).HandStart + 13].Image, 108);
    // The draw takes image 108 and moves the back end to 109; both flags then flip back.
    EXPECT_EQ(c().table.WallBack, 109);
    EXPECT_TRUE(c().table.DrawFromFront);
    EXPECT_FALSE(c().table.KongPending);
    const Element& indicator = Image(c().table.IndicatorImage);
    EXPECT_DOUBLE_EQ(indicator.left, Image(109).left);
    // The indicator follows the new back end, 20 pixels above image 109.
    EXPECT_DOUBLE_EQ(indicator.top, Image(109).top - 20);  // side 3
    EXPECT_EQ(PictureOf(c().table.IndicatorImage), PictureIndex(0x44, 3));

    P(2).HandCount = 13;  // a kong again
    c().table.DrawFromFront = kClear;
    Feed(5, 2);
    EXPECT_FALSE(h.process.terminated);
    EXPECT_EQ(P(2).Slots[P(2).HandStart + 13].Image, 109);
    // The second replacement takes 109, and the back end then moves to 106.
    EXPECT_EQ(c().table.WallBack, 106);
    EXPECT_DOUBLE_EQ(Image(c().table.IndicatorImage).left, Image(106).left);
}

TEST_F(Draws, LocalReplacementDrawSortsTheHandButLeavesTheNewTileApart) {
    DealAll(kLocalDeal);
    Feed(14, 0, {0, 0, 0x45, 0x44});
    // A discard of another view lies in the middle; the replacement draw must leave it there.
    Feed(2, 1, {0, 0, 0, 0x11});  // something else in the middle, to be left alone after a kong
    P(0).HandCount = 13;          // as if four tiles had gone into a kong and one is discarded
    c().table.DrawFromFront = kClear;
    c().table.KongPending = kSet;
    const std::int16_t discard = c().table.LastDiscardImage;
    const double middleLeft = Image(discard).left;
    Feed(5, 0, {0, 0, 0, 0x13});
    EXPECT_DOUBLE_EQ(Image(discard).left, middleLeft) << "the claimed discard stays where it is";
    const int last = P(0).HandStart + 13;
    EXPECT_EQ(P(0).Slots[last].Tile, 0x13);
    // After the replacement the hand is sorted again, with the wild tile 0x45 first.
    EXPECT_EQ(HandTiles(0)[0], 0x45) << "the wild tiles lead";
    const Point apart = DrawnTilePosition(c(), 0, last);
    EXPECT_DOUBLE_EQ(Image(P(0).Slots[last].Image).left, apart.left);
    // The new tile is not sorted in; it stands 24 pixels right of its hand place.
    EXPECT_DOUBLE_EQ(apart.left, HandPosition(c(), 0, last).left + 24);
}

TEST_F(Draws, ADiscardOfTheLocalPlayerWaitsForTheNextSeatToDraw) {
    DealAll(kLocalDeal);
    Feed(14, 0, {0, 0, 0x45, 0x44});
    AutoDiscard(c());
    const std::int16_t discard = c().table.LastDiscardImage;
    const Element middle = Image(discard);
    Feed(2, 0, {0, 0, 0, c().table.Players[0].Slots[17].Tile});
    // View 2 is not the next seat, so its draw leaves the discard in the middle and the row cursor
    // at its start.
    Feed(5, 2);  // not the seat after ours: the discard stays in the middle
    EXPECT_DOUBLE_EQ(Image(discard).left, middle.left);
    EXPECT_EQ(P(0).DiscardX, P(0).DiscardRowX);
    // View 3's draw puts the discard into the first row place, and the cursor moves on by 36.
    Feed(5, 3);
    EXPECT_DOUBLE_EQ(Image(discard).left, 358);
    EXPECT_DOUBLE_EQ(Image(discard).top, 438);
    EXPECT_EQ(P(0).DiscardX, 358 + 36);
}

TEST_F(Draws, ObserverSeesTheWatchedHandFaceDownWithoutPauses) {
    c().table.ObserverMode = kSet;
    P(0).IsDealer = kSet;
    const std::int64_t start = h.timers.NowMs();
    for (int batch = 0; batch < 3; ++batch) Feed(1, 0, {0x21, 0x22, 0x23, 0x24});
    Feed(5, 0, {0, 0, 0, 0x31});
    Feed(5, 0, {0, 0, 0, 0x32});
    // In observer mode no timer time passes for the dealer's last tile: there is no pause and no
    // flip.
    EXPECT_EQ(h.timers.NowMs(), start) << "no pause before a draw, no flip at the end of the deal";
    EXPECT_EQ(P(0).HandCount, 14);
    EXPECT_EQ(P(0).Slots[4].Tile, 0x21) << "the codes are still kept";
    EXPECT_EQ(P(0).Slots[17].Tile, 0x32);
    for (int i = 4; i < 18; ++i) EXPECT_EQ(PictureOf(P(0).Slots[i].Image), UprightBack(0));

    // A replacement draw of the watched seat after the wild tile stays face down, unsorted.
    Feed(14, 0, {0, 0, 0x22, 0x21});
    P(0).HandCount = 13;
    c().table.DrawFromFront = kClear;
    Feed(5, 0, {0, 0, 0, 0x41});
    EXPECT_EQ(HandTiles(0).front(), 0x21);
    // The first thirteen slots still show backs after the replacement.
    for (int i = 4; i < 17; ++i) EXPECT_EQ(PictureOf(P(0).Slots[i].Image), UprightBack(0));
}

}  // namespace
}  // namespace tarvex
