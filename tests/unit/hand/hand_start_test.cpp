/*
 * Tests the start of a hand on a table fixture. It covers the wall position chosen from the dice
 * and the dealer, and the timed wall-building and dice animation with its sounds and lobby
 * message. It also covers seating from four match-player frames, ready marks, the seat-draw
 * animation, the restored-hand header seen by an observer, and PrepareNextHand returning a played
 * table to the state needed for the next deal. Frames enter through Feed and FeedSeat, and timers
 * are simulated, so elapsed times and mid-animation snapshots are exact.
 */
#include <gtest/gtest.h>

#include "hand/hand_reset.hpp"
#include "hand/start_animations.hpp"
#include "net/frame_codec.hpp"
#include "net/main_loop.hpp"
#include "net/seat_display.hpp"
#include "table_fixture.hpp"
#include "turn/wild_tile.hpp"
#include "ui/table_geometry.hpp"

namespace tarvex {
namespace {

using testing::TableTest;

class HandStart : public TableTest {};

TEST_F(HandStart, TheWallFrontFollowsTheDiceAndTheDealer) {
    struct Case {
        int dealerView;
        std::array<std::int16_t, 4> dice;
        int front, back;
    };
    // The last case spells out its front: 2 × (14 + 17 × 3) mod 136 = 130. The third case shows
    // that a die of 0 counts as a one.
    for (const Case k :
         {Case{0, {1, 1, 1, 1}, 110, 108}, Case{3, {6, 6, 6, 6}, 48, 46},
          Case{0, {0, 1, 1, 1}, 110, 108}, Case{1, {3, 4, 2, 5}, 2 * (14 + 17 * 3) % 136, 0}}) {
        SCOPED_TRACE(k.dealerView);
        // Clears every dealer flag, so only the fed frame can mark the dealer.
        for (PlayerRecord& r : c().table.Players) r.IsDealer = kClear;
        Feed(4, k.dealerView, k.dice);
        EXPECT_EQ(c().table.WallFront, k.front);
        // The back sits two places behind the front and wraps at 136: front 110 gives 108, and
        // front 0 would give 134.
        EXPECT_EQ(c().table.WallBack, (k.front + 134) % 136);
        EXPECT_TRUE(P(k.dealerView).IsDealer);
        // The Zhuang label names the wind of the dealer's seat.
        EXPECT_EQ(c().scene.table.At("Zhuang").text,
                  SeatWindName(testing::kSeatOfView[k.dealerView]));
    }
}

TEST_F(HandStart, ANewHandBuildsTheWallThrowsTheDiceAndTellsTheLobby) {
    h.random.values = {2, 0, 0};  // a first throw of 23 tumbles
    std::vector<int> facesMidway;
    std::vector<bool> wallMidway;
    // 160 ms of wall building, then 23 and 21 tumbles of 2 ms with 0.6 s after each throw.
    h.timers.At(0.160 + 0.046 + 0.3, [&] {
        // Runs 0.506 s in: 160 ms of building and 46 ms of tumbles have passed, and the first
        // throw's dice have rested for 0.3 s.
        for (std::size_t d = 0; d < 2; ++d)
            facesMidway.push_back(c().scene.table.At("Sai_Image", d).picture);
        for (int i = 0; i < 136; ++i) wallMidway.push_back(Image(i).visible);
    });
    const std::int64_t start = h.timers.NowMs();
    Feed(4, 2, {0, 5, 3, 2});
    // 1448 ms in all: 160 ms of building, 23 × 2 = 46 ms and 21 × 2 = 42 ms of tumbles, and 600 ms
    // after each throw.
    EXPECT_EQ(h.timers.NowMs() - start, 160 + 46 + 600 + 42 + 600);
    // Midway through the pause, the two dice show the faces of the first throw, 0 and 5, with the
    // 0 drawn as a one.
    EXPECT_EQ(facesMidway, (std::vector<int>{c().scene.table.At("SZ_Image", 1).picture,
                                             c().scene.table.At("SZ_Image", 5).picture}))
        << "a die of 0 shows a one";
    ASSERT_EQ(wallMidway.size(), 136u);
    for (bool shown : wallMidway) EXPECT_TRUE(shown);
    // Sampled wall tiles show four different lying-back pictures, depending on their index.
    EXPECT_EQ(PictureOf(0), LyingBack(0));
    EXPECT_EQ(PictureOf(50), LyingBack(1));
    EXPECT_EQ(PictureOf(80), LyingBack(2));
    EXPECT_EQ(PictureOf(135), LyingBack(3));
    EXPECT_FALSE(c().scene.table.At("Sai_Image", 0).visible);
    EXPECT_TRUE(c().scene.table.At("ZhiNan").visible);
    EXPECT_TRUE(c().scene.table.At("Host").visible);
    EXPECT_EQ(h.sound.played, (std::vector<std::string>{"main xipai.wav", "main zhise.wav"}));
    // Exactly one message goes to the lobby bus.
    ASSERT_EQ(h.bus.posted.size(), 1u);
    EXPECT_EQ(h.bus.posted[0].second.message, kWallBuiltMessage);
    EXPECT_EQ(c().hand.HandNumber, 1);
    EXPECT_TRUE(c().hand.HandInProgress);
    EXPECT_TRUE(SlotOf(c(), TickSlotId::Blink).armed);
    // Dealer at view 2 with 0→1, 5, 3, 2: 2 × (11 + 17 × ((2 + 13 − 6) mod 4)) = 56.
    EXPECT_EQ(c().table.WallFront, 56);
}

TEST_F(HandStart, FourMatchPlayerFramesSeatEveryoneFromOurName) {
    c().table.Players[0].Name = "carol";
    c().results.MatchTotal = {5, 6, 7, 8};
    const std::array<std::string, 4> names{"alice", "bob", "carol", "dave"};
    for (int seat = 0; seat < 3; ++seat)
        FeedSeat(3, static_cast<std::uint8_t>(1 << seat), {}, names[seat]);
    // After three frames, carrying seat bits 1, 2 and 4, the counter stands at 3.
    EXPECT_EQ(c().seating.FillCounter, 3);
    EXPECT_EQ(P(1).Seat, testing::kSeatOfView[1]) << "three frames change no seat";
    FeedSeat(3, 8, {}, names[3]);
    EXPECT_EQ(c().seating.FillCounter, 0);
    EXPECT_TRUE(c().seating.FillPending);
    EXPECT_TRUE(c().buttons.StartLocked);
    // The fourth frame also clears the match totals.
    EXPECT_EQ(c().results.MatchTotal, (std::array<std::int64_t, 4>{0, 0, 0, 0}));
    // carol sits at server seat 2: seat bits 4, 2, 1, 8 by view.
    EXPECT_EQ(P(0).Seat, 4);
    EXPECT_EQ(P(1).Seat, 2);
    EXPECT_EQ(P(2).Seat, 1);
    EXPECT_EQ(P(3).Seat, 8);
    EXPECT_EQ(P(1).Name, "bob");
    EXPECT_EQ(P(3).Name, "dave");
    FeedSeat(3, 1, {}, "erin");
    EXPECT_EQ(c().seating.FillCounter, 1) << "a fifth frame starts a new count";
}

TEST_F(HandStart, ReadyMarksShowForNamedSeatsAndThreeOfThemPrepareTheTable) {
    const std::array<std::string, 4> names{"me", "left", "across", "right"};
    for (int v = 0; v < 4; ++v) {
        P(v).Name = names[v];
        // Every view except 2 gets a name label, so the first ready frame for across has nothing
        // to mark.
        if (v != 2) SeatElement(c(), "Nid", v).text = "[x] " + names[v];
    }
    // A last value of 1 marks the seat ready; a last value of 0 shows no mark.
    FeedSeat(23, 1, {0, 0, 0, 1}, "across");
    EXPECT_FALSE(ReadyMarkShown(c(), 2)) << "no name label, no mark";
    SeatElement(c(), "Nid", 2).text = "[x] across";
    // Starting the match and clearing TableResetDone let the checks below show which ready frame
    // prepares the table: left and across are not enough, and right is the third.
    c().hand.handStartedThisMatch = true;
    c().hand.TableResetDone = kClear;
    FeedSeat(23, 1, {0, 0, 0, 0}, "left");
    EXPECT_FALSE(ReadyMarkShown(c(), 1));
    for (const char* name : {"left", "across"}) FeedSeat(23, 1, {0, 0, 0, 1}, name);
    EXPECT_FALSE(c().hand.TableResetDone);
    FeedSeat(23, 1, {0, 0, 0, 1}, "right");
    EXPECT_TRUE(ReadyMarkShown(c(), 3));
    EXPECT_TRUE(c().hand.TableResetDone);
    EXPECT_TRUE(c().buttons.StartLocked);
    EXPECT_FALSE(ReadyMarkShown(c(), 0)) << "we are not made ready";
}

TEST_F(HandStart, TheSeatDrawTurnsUpOurWindForHalfASecondAndShowsTheCompass) {
    P(0).Seat = 0;
    h.random.values = {2};
    std::vector<int> pictures;
    // Runs 0.75 s in, during the half second while the drawn wind is face up.
    h.timers.At(0.75, [&] {
        for (int i = 0; i < 4; ++i) pictures.push_back(Image(i).visible ? PictureOf(i) : -1);
    });
    RunTableFullAnimation(c(), 1);
    EXPECT_EQ(pictures, (std::vector<int>{7, 7, 146, 7})) << "西 for seat 1";
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(Image(i).visible);
    // The draw moves our seat from 0 to 1.
    EXPECT_EQ(P(0).Seat, 1);
    EXPECT_TRUE(c().scene.table.At("ZhiNan").visible);
    EXPECT_EQ(c().scene.table.At("ZhiNan").picture, 127);
    EXPECT_EQ(h.sound.played, (std::vector<std::string>{"main qupai.wav"}));
}

TEST_F(HandStart, TheRestoredHandHeaderPreparesTheTableAndKeepsTheDealerForTheObserver) {
    c().table.ObserverMode = kSet;
    Feed(1, 1);
    // The throws 7 and 9 go to the restored header, and 0x45 and 0x44 become the wild and
    // indicator tiles.
    Feed(41, 2, {7, 9, 0x45, 0x44});
    EXPECT_EQ(P(1).HandCount, 0) << "the table was prepared";
    EXPECT_TRUE(c().hand.TableResetDone);
    EXPECT_EQ(c().table.WildTile, 0x45);
    EXPECT_EQ(c().table.IndicatorTile, 0x44);
    EXPECT_EQ(c().scene.table.At("Zhuang").text, "南");  // seat bit 4
    EXPECT_TRUE(c().scene.table.At("Host").visible);
    // The first three AnNiu buttons are disabled for the observer.
    for (std::size_t b = 0; b < 3; ++b) EXPECT_FALSE(c().scene.table.At("AnNiu", b).enabled);
    EXPECT_EQ(c().restoredHeader.firstThrow, 7);
    EXPECT_EQ(c().restoredHeader.secondThrow, 9);
}

TEST_F(HandStart, PrepareNextHandLeavesAPlayedTableReadyForTheNextDeal) {
    // The frames below leave the table in a played state for PrepareNextHand to undo.
    for (int batch = 0; batch < 3; ++batch) {
        for (int view : {0, 1, 2, 3}) Feed(1, view, {0x21, 0x22, 0x23, 0x24});
    }
    Feed(14, 0, {0, 1, 0x45, 0x44});
    Feed(2, 1, {0, 0, 0, 0x29});
    Feed(5, 2);
    Feed(15, 2, {0x11, 0x12, 0x13, 0x14}, {0x21, 0x22});
    // The rings are emptied first, then a draw frame arrives; resetting with true must keep that
    // frame readable.
    ResetRings(c());
    h.Arrive(testing::ServerFrame(cmd::kDraw, 1));
    PrepareNextHand(c(), true);
    // The rings are back at their start, but a frame already received is part of the stream.
    EXPECT_EQ(c().frames.ReceiveRing.ReadPosition(), 0u);
    ASSERT_TRUE(FrameAvailable(c())) << "a received frame was dropped by the reset";
    EXPECT_EQ(c().table.WildTile, -1);
    EXPECT_EQ(c().table.LastDiscardImage, -1);
    EXPECT_EQ(c().turn.PrevBlinkImage, -1);
    EXPECT_EQ(c().turn.NextWallCount, 0);
    EXPECT_EQ(c().turn.RevealedTiles[0][1], 0);
    EXPECT_EQ(c().scene.table.At("WildPlaque").designPicture, kWildPlaquePicture);
    EXPECT_FALSE(c().scene.table.At("WildTileImage").visible);
    for (int v = 0; v < 4; ++v) {
        EXPECT_EQ(P(v).HandCount, 0);
        EXPECT_EQ(P(v).HandStart, 4);
        // Only view 0 has its meld cursor at 3.
        EXPECT_EQ(P(v).MeldCursor, v == 0 ? 3 : 4);
        EXPECT_EQ(P(v).DiscardX, P(v).DiscardRowX);
        EXPECT_EQ(c().layout.TileStep[v].w, kWallTileSize[v].w);
    }
    for (int i = 0; i < 136; ++i) {
        EXPECT_FALSE(Image(i).visible);
        // Each wall image is hidden and back at its WallPosition.
        EXPECT_DOUBLE_EQ(Image(i).left, WallPosition(c().layout, i).left);
    }
    EXPECT_TRUE(c().hand.TableResetDone);

    h.Arrive(testing::ServerFrame(cmd::kDraw, 1));
    // With false the rings are not reset, so the frame stays.
    PrepareNextHand(c(), false);
    EXPECT_TRUE(FrameAvailable(c())) << "only the Start button and the countdown empty the rings";
}

}  // namespace
}  // namespace tarvex
