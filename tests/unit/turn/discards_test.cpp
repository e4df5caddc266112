/*
 * Tests the discard half of a turn. It covers what AutoDiscard queues and does for the local seat,
 * how a server discard shows in the middle, and how it goes down into its view's row once the next
 * seat draws. It also covers the row layout of every view, view 3's bounded list of row images,
 * the blink of the newest discard and the observer's immediate placement. Tests drive the table
 * with Feed, where command 2 is a discard, 5 a draw and 1 a dealt batch, as the tests use them.
 * Several tests loop over cases and reset the table and fixture between them, so no state carries
 * from one case to the next.
 */
#include <gtest/gtest.h>

#include "net/frame_codec.hpp"
#include "table_fixture.hpp"
#include "turn/discards.hpp"
#include "ui/table_geometry.hpp"

namespace tarvex {
namespace {

using testing::SeatClip;
using testing::TableTest;

class Discards : public TableTest {
  protected:
    // A local hand of n tiles (bamboo 1.. upward) from images 0.., the wild tile known.
    void GiveLocalHand(int n) {
        c().table.WildTile = 0x45;
        for (int i = 0; i < n; ++i) {
            // The hand starts at slot 4 and slot 4 + i holds image i, so a 14-tile hand ends at
            // slot 17 with image 13.
            P(0).Slots[4 + i] =
                Slot{1, static_cast<TileCode>(0x21 + i % 9), static_cast<std::int16_t>(i)};
        }
        P(0).HandCount = static_cast<std::int16_t>(n);
    }
    // Drains the whole outgoing queue and decodes each header, so a call sees only the frames
    // queued since the last call.
    std::vector<FrameHeader> Sent() {
        std::vector<FrameHeader> out;
        while (OutgoingFramePending(c())) out.push_back(DecodeHeader(TakeOutgoingFrame(c())));
        return out;
    }
};

TEST_F(Discards, AutoDiscardPassesAndDiscardsOnlyWithASpareTile) {
    struct Case {
        int tiles;
        Flag16 replySent;
        int passes;
        bool discards;
    };
    // A pass is sent only while ReplySent is clear. A discard happens only with 14 or 11 tiles in
    // hand, not with 13.
    for (const Case k :
         {Case{13, kClear, 1, false}, Case{14, kClear, 1, true}, Case{14, kSet, 0, true},
          Case{13, kSet, 0, false}, Case{11, kClear, 1, true}}) {
        SCOPED_TRACE(::testing::Message() << k.tiles << " tiles, ReplySent " << k.replySent);
        // Clearing the table and running SetUp again gives every case a fresh table.
        c().table = TableState{};
        SetUp();
        GiveLocalHand(k.tiles);
        c().table.ReplySent = k.replySent;
        c().input.MayDiscard = kSet;
        // AutoDiscard throws the tile in the last hand slot, so its image and code are taken
        // beforehand.
        const int lastImage = P(0).Slots[4 + k.tiles - 1].Image;
        const TileCode lastTile = P(0).Slots[4 + k.tiles - 1].Tile;
        AutoDiscard(c());
        const std::vector<FrameHeader> sent = Sent();
        ASSERT_EQ(sent.size(), static_cast<std::size_t>(k.passes + (k.discards ? 1 : 0)));
        if (k.passes) {
            // The pass is command 7 with value {1, 0, 0, 0}, addressed to seat 1.
            EXPECT_EQ(sent[0].command, 7);
            EXPECT_EQ(sent[0].value, (std::array<std::int16_t, 4>{1, 0, 0, 0}));
            EXPECT_EQ(sent[0].seat, 1);
        }
        EXPECT_TRUE(c().table.ReplySent);
        if (!k.discards) {
            EXPECT_EQ(P(0).HandCount, k.tiles);
            EXPECT_TRUE(c().input.MayDiscard);
            continue;
        }
        EXPECT_EQ(sent.back().command, 2);
        // Only the low byte is compared, because the value also carries a tag in its high bits.
        EXPECT_EQ(sent.back().value[3] & 0xFF, lastTile);
        EXPECT_EQ(P(0).HandCount, k.tiles - 1);
        EXPECT_FALSE(c().input.MayDiscard);
        EXPECT_EQ(c().table.LastDiscardImage, lastImage);
        EXPECT_EQ(c().table.LastDiscarderView, 0);
        EXPECT_EQ(PictureOf(lastImage), PictureIndex(lastTile, 0));
        // Centred on 1024 × 768 at 36 × 50: left 494, top 359.
        EXPECT_DOUBLE_EQ(Image(lastImage).left, (1024 - 36) / 2.0);
        EXPECT_DOUBLE_EQ(Image(lastImage).top, (768 - 50) / 2.0);
        EXPECT_EQ(Image(lastImage).width, 36);
    }
}

TEST_F(Discards, TheDiscardFrameCarriesTheTagInItsTopBits) {
    GiveLocalHand(14);
    P(0).Slots[17].Tile = 0x89;
    AutoDiscard(c());
    const Frame f = TakeOutgoingFrame(c());
    // Byte 3 holds the discard command 2.
    EXPECT_EQ(f[3], 2);
    // V3 travels big-endian in bytes 14 and 15.
    EXPECT_EQ(f[14], 0x40);
    EXPECT_EQ(f[15], 0x89);
}

TEST_F(Discards, AnotherSeatsDiscardShowsFaceUpInTheMiddleAndSpeaks) {
    // One batch of four and two draws give six tiles. Slot HandStart + 5 holds the last one, and
    // the discard leaves five.
    Feed(1, 1);
    Feed(5, 1);
    Feed(5, 1);
    h.sound.played.clear();
    const int image = P(1).Slots[P(1).HandStart + 5].Image;
    Feed(2, 1, {0, 0, 0, 0x47});
    EXPECT_EQ(c().table.LastDiscardImage, image);
    EXPECT_EQ(c().table.LastDiscardTile, 0x47);
    EXPECT_EQ(c().table.LastDiscarderView, 1);
    EXPECT_EQ(P(1).HandCount, 5);
    EXPECT_EQ(PictureOf(image), PictureIndex(0x47, 1));
    // Another view's discard is centred at 48 × 35: left 488, top 366.5.
    EXPECT_DOUBLE_EQ(Image(image).left, (1024 - 48) / 2.0);
    EXPECT_DOUBLE_EQ(Image(image).top, (768 - 35) / 2.0);
    EXPECT_EQ(h.sound.played, (std::vector<std::string>{"main dapai.wav", SeatClip(1, "87.wav")}));

    // With sound off, neither a discard nor a dealt batch plays anything.
    c().sound.SoundOn = kClear;
    h.sound.played.clear();
    Feed(2, 1, {0, 0, 0, 0x85});
    Feed(1, 2);
    EXPECT_TRUE(h.sound.played.empty());
}

TEST_F(Discards, TheNinthDiscardOfTheLocalSeatStartsANewRowBehindTheFirst) {
    GiveLocalHand(14);
    std::vector<int> images;
    BoardPosition ninth{};
    // Each turn: the local discard and its echo, view 3's draw, which puts the discard down, then
    // view 3's discard and a local draw to refill.
    for (int turn = 0; turn < 9; ++turn) {
        AutoDiscard(c());
        images.push_back(c().table.LastDiscardImage);
        Feed(2, 0, {0, 0, 0, 0x21});
        Feed(5, 3);  // the next seat draws: our discard goes down
        // Read right after view 3's draw, so after the last turn this holds where the ninth
        // discard went.
        ninth = c().table.LastDiscardPos;
        Feed(2, 3, {0, 0, 0, 0x11});
        Feed(5, 0, {0, 0, 0, 0x22});
    }
    for (int k = 0; k < 8; ++k) {
        // The first row runs from 358 in 36-pixel steps at top 438.
        EXPECT_DOUBLE_EQ(Image(images[k]).left, 358 + 36 * k);
        EXPECT_DOUBLE_EQ(Image(images[k]).top, 438);
        EXPECT_EQ(Image(images[k]).width, 36);
        EXPECT_EQ(Image(images[k]).height, 50);
    }
    EXPECT_DOUBLE_EQ(Image(images[8]).left, 358);
    // The ninth starts a row behind, overlapping the first by 18 pixels: 438 − 50 + 18 = 406.
    EXPECT_DOUBLE_EQ(Image(images[8]).top, 438 - 50 + 18);
    // The row behind lies under the row in front, which lies under the wall.
    EXPECT_LT(Image(images[8]).z, Image(images[0]).z);
    EXPECT_LT(Image(images[0]).z, Image(0).z);
    EXPECT_EQ(ninth.x, 358);
    EXPECT_EQ(ninth.y, 406);
}

TEST_F(Discards, RowsOfEveryViewAdvanceAndTurnAfterEight) {
    struct Expect {
        int view;
        int firstX, firstY;    // where the first discard lies
        int secondX, secondY;  // where the second one lies
        int ninthX, ninthY;    // where the ninth one lies
    };
    // Worked positions: view 1 steps by (−5, +18) and its ninth lies at 330, 238. View 2 steps 30
    // left and its ninth at 635, 260. View 3 steps by (−5, −18) and its ninth lies at 715, 438.
    for (const Expect e : {Expect{1, 287, 238, 282, 256, 287 - 40 + 48 + 40 - 5, 238},
                           Expect{2, 635, 238, 605, 238, 635, 238 + 36 - 14},
                           Expect{3, 758, 438, 753, 420, 758 - 40 - 48 + 40 + 5, 438}}) {
        SCOPED_TRACE(e.view);
        c().table = TableState{};
        SetUp();
        std::vector<int> images;
        for (int k = 0; k < 9; ++k) {
            Feed(5, e.view);
            Feed(2, e.view, {0, 0, 0, 0x29});
            images.push_back(c().table.LastDiscardImage);
            // The seat after view 1 is view 2, and after the others it is view 1; that seat's draw
            // puts the discard down.
            const int next = e.view == 1 ? 2 : 1;
            Feed(5, next);  // the turn moves on: the discard goes down
            Feed(2, next, {0, 0, 0, 0x11});
            P(next).HandCount = 0;
            P(e.view).HandCount = 0;
        }
        EXPECT_DOUBLE_EQ(Image(images[0]).left, e.firstX);
        EXPECT_DOUBLE_EQ(Image(images[0]).top, e.firstY);
        EXPECT_DOUBLE_EQ(Image(images[1]).left, e.secondX);
        EXPECT_DOUBLE_EQ(Image(images[1]).top, e.secondY);
        EXPECT_DOUBLE_EQ(Image(images[8]).left, e.ninthX);
        EXPECT_DOUBLE_EQ(Image(images[8]).top, e.ninthY);
        if (e.view == 3) {
            EXPECT_EQ(c().table.View3DiscardCount, 9);
            // Within a column the earlier discard covers the later one.
            for (int k = 0; k + 1 < 8; ++k) EXPECT_GT(Image(images[k]).z, Image(images[k + 1]).z);
        }
    }
}

TEST_F(Discards, View3KeepsTwentyFourDiscardsAndRestacksTheSecondColumnBeforeTheThird) {
    std::vector<int> images;
    for (int k = 0; k < 26; ++k) {
        Feed(5, 3);
        Feed(2, 3, {0, 0, 0, 0x29});
        images.push_back(c().table.LastDiscardImage);
        Feed(5, 1);
        Feed(2, 1, {0, 0, 0, 0x11});
        P(1).HandCount = 0;
        P(3).HandCount = 0;
    }
    EXPECT_EQ(c().table.View3DiscardCount, 24);
    // The list keeps the first 24 images; the 25th and 26th are not recorded in it.
    for (int k = 0; k < 24; ++k) EXPECT_EQ(c().table.View3Discards[k], images[k]);
    // The third column lies over the second; inside each the earliest is on top.
    EXPECT_GT(Image(images[16]).z, Image(images[8]).z);
    EXPECT_GT(Image(images[8]).z, Image(images[15]).z);
    EXPECT_GT(Image(images[16]).z, Image(images[23]).z);
}

TEST_F(Discards, TheBlinkHidesAndShowsTheNewDiscardAndLeavesTheOldOneVisible) {
    Feed(5, 1);
    Feed(2, 1, {0, 0, 0, 0x29});
    const int first = c().table.LastDiscardImage;
    // The blink is driven by hand here, one DiscardBlinkStep call at a time.
    Feed(5, 2);  // puts it down: three blink steps to run
    std::vector<bool> seen;
    for (int step = 0; step < 5; ++step) {
        DiscardBlinkStep(c());
        seen.push_back(Image(first).visible);
    }
    // The image is hidden and shown twice and then stays visible on further steps.
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true, true}));

    // A discard put down while the previous one is hidden: the previous one comes back.
    Feed(2, 2, {0, 0, 0, 0x28});
    const int second = c().table.LastDiscardImage;
    Feed(5, 3);
    DiscardBlinkStep(c());
    EXPECT_FALSE(Image(second).visible);
    // The previous discard is forced visible and then hidden again to stand for a put-down that
    // happens mid-blink.
    Image(second).visible = true;
    Feed(2, 3, {0, 0, 0, 0x27});
    Image(second).visible = false;  // caught mid-blink
    Feed(5, 0);
    DiscardBlinkStep(c());
    // Putting down the next discard shows the previous one again while the new one starts hidden.
    EXPECT_TRUE(Image(second).visible);
    EXPECT_FALSE(Image(c().table.LastDiscardImage).visible);
}

TEST_F(Discards, ObserverPutsEveryDiscardStraightIntoItsRow) {
    c().table.ObserverMode = kSet;
    Feed(1, 0, {0x21, 0x22, 0x23, 0x24});
    // After one batch of four the hand fills slots 4 to 7, so slot 7 holds the tile about to be
    // discarded.
    const int image = P(0).Slots[7].Image;
    const std::int64_t start = h.timers.NowMs();
    Feed(2, 0, {0, 0, 0, 0x24});
    // No timer time passes; the discard goes straight to view 0's row and the cursor moves one
    // 36-pixel step.
    EXPECT_EQ(h.timers.NowMs(), start);
    EXPECT_EQ(P(0).HandCount, 3);
    EXPECT_EQ(c().table.LastDiscardImage, image);
    EXPECT_EQ(PictureOf(image), PictureIndex(0x24, 0));
    EXPECT_DOUBLE_EQ(Image(image).left, 358);
    EXPECT_DOUBLE_EQ(Image(image).top, 438);
    EXPECT_EQ(P(0).DiscardX, 358 + 36);

    // Once restored, each discard first shows larger in the middle for a second.
    c().turn.TableRestored = kSet;
    Feed(1, 2);
    const int next = P(2).Slots[7].Image;
    double middleWidth = 0;
    h.timers.At(0.5, [&] { middleWidth = Image(next).width; });
    Feed(2, 2, {0, 0, 0, 0x33});
    // After the restore, the same kind of discard takes exactly one second of timer time and ends
    // at view 2's first row place, 635.
    EXPECT_EQ(h.timers.NowMs() - start, 1000);
    EXPECT_DOUBLE_EQ(middleWidth, 36);  // 30 × 1.2
    EXPECT_DOUBLE_EQ(Image(next).left, 635);
    EXPECT_EQ(P(2).HandCount, 3);
}

}  // namespace
}  // namespace tarvex
