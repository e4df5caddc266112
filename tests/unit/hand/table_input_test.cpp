/*
 * Tests how the table handles input during a hand. Clicking a hand tile while an offer is open
 * discards it, and the turn countdown, driven by the virtual timer tick, acts for the player when
 * it runs out. Repeated timeouts turn on boss mode. Hovering raises a hand tile, clicks after a
 * win turn hidden tiles over, Alt and C set key flags, and a click on the table hides floating
 * windows. Each test feeds server frames and input events through HandFixture. It then checks the
 * frames sent, the client state and the scene elements.
 */
#include <gtest/gtest.h>

#include "hand/offer.hpp"
#include "hand/table_input.hpp"
#include "hand/turn_countdown.hpp"
#include "hand_fixture.hpp"
#include "model/claim_type.hpp"
#include "net/main_loop.hpp"

namespace tarvex {
namespace {

using testing::HandFixture;
using testing::kFirstImageOfView;

// Fourteen tiles for a full local hand. The last one, 0x47, is at image offset 13; the discard
// tests click it, and the timeout discards it.
const std::initializer_list<TileCode> kFourteen{0x81, 0x82, 0x83, 0x41, 0x42, 0x43, 0x21,
                                                0x22, 0x23, 0x11, 0x11, 0x11, 0x15, 0x47};

class TableInput : public HandFixture {
  protected:
    void SetUp() override {
        HandFixture::SetUp();
        // The tick must be armed for Seconds() to step the countdown at all.
        StartTimerBong(c());
    }
    // Only the first of the offer's four values is set; bits becomes that value.
    void Offer6(int bits) { Server(cmd::kOffer, 0, {static_cast<std::int16_t>(bits), 0, 0, 0}); }
    void ClickTile(int image, int button = kLeftButton) {
        Input(InputKind::MouseDown, "MJ_Image", image, button);
    }
    // Seconds of virtual time with the tick running.
    void Seconds(double s) { h.timers.RunFor(s); }
};

// An open offer must be answered before the discard, so a pass claim goes first and the discard
// frame second.
TEST_F(TableInput, DiscardingWithAnOpenOfferSendsThePassThenTheTaggedDiscard) {
    LocalHand(kFourteen);
    Offer6(0x81);
    ClickTile(kFirstImageOfView[0] + 13);  // the 7 characters
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].command, cmd::kClaim);
    EXPECT_EQ(sent[0].value[0], claim::kPass);
    EXPECT_EQ(sent[1].command, cmd::kDiscard);
    // The last value is the tile code 0x47 with 0x4000 added: 0x4000 + 0x47 = 0x4047.
    EXPECT_EQ(sent[1].value, (std::array<std::int16_t, 4>{0, 0, 0, 0x4047}));
    EXPECT_EQ(c().input.MayDiscard, kClear);
    EXPECT_EQ(c().input.InputPhase, phase::kActing);
    EXPECT_EQ(P(0).HandCount, 13);
    EXPECT_EQ(c().table.LastDiscardImage, kFirstImageOfView[0] + 13);
    EXPECT_EQ(c().table.LastDiscarderView, 0);
    // The discarded image becomes the table's last discard and is moved to the middle.
    const Element& middle = Img(kFirstImageOfView[0] + 13);
    EXPECT_DOUBLE_EQ(middle.width, 36);
    // Centred on a 1024-wide table: (1024 - 36) / 2 = 494.
    EXPECT_DOUBLE_EQ(middle.left, (1024 - 36) / 2.0);
    // Picture numbers lie 201 above the index PictureIndex returns.
    EXPECT_EQ(middle.picture - 201, PictureIndex(0x47, 0));
    // Discarding ends the turn, so the timer image, all five operation buttons and the countdown
    // slot are turned off.
    EXPECT_FALSE(El("Time_Img").visible);
    for (int b = 0; b < 5; ++b) EXPECT_FALSE(El("Operation", b).visible);
    EXPECT_FALSE(SlotOf(c(), TickSlotId::TurnCountdown).armed);
}

TEST_F(TableInput, DiscardingFromTheMiddleClosesTheGapAndKeepsTheHandSorted) {
    LocalHand(kFourteen);
    Offer6(0x01);
    ClickTile(kFirstImageOfView[0] + 1);  // dots 2
    // With 0x82 gone, 0x47 no longer stays at the right end as the fresh tile. It is sorted in
    // after 0x43, so within the high hex digit the low digit rises.
    EXPECT_EQ(HandTiles(0), (std::vector<TileCode>{0x81, 0x83, 0x41, 0x42, 0x43, 0x47, 0x21, 0x22,
                                                   0x23, 0x11, 0x11, 0x11, 0x15}));
    const PlayerRecord& r = P(0);
    for (int s = r.HandStart; s < r.HandStart + r.HandCount; ++s) {
        const Element& e = Img(r.Slots[static_cast<std::size_t>(s)].Image);
        // x comes from the absolute slot index s, so the remaining tiles close up with no gap.
        EXPECT_DOUBLE_EQ(e.left, r.HandX + 48.0 * s);
        EXPECT_FALSE(IsInOwnHand(c(), kFirstImageOfView[0] + 1));
    }
}

TEST_F(TableInput, ATileClickWithoutLeaveOrTimedOutDoesNothing) {
    LocalHand(kFourteen);
    // With no offer, MayDiscard is not set, so the click is ignored.
    ClickTile(kFirstImageOfView[0]);  // no offer: may not discard
    EXPECT_TRUE(Sent().empty());
    Offer6(0x01);
    // Even with an offer open, a disconnected socket blocks the discard.
    h.socket.connected = false;
    ClickTile(kFirstImageOfView[0]);
    EXPECT_EQ(P(0).HandCount, 14);
    h.socket.connected = true;
    // A timed-out phase blocks it as well, and nothing is sent.
    c().input.InputPhase = phase::kTimedOut;
    ClickTile(kFirstImageOfView[0]);
    EXPECT_EQ(P(0).HandCount, 14);
    EXPECT_TRUE(Sent().empty());
}

// Trace with TurnSeconds 8: the offer shows 8, one second gives 7, and three seconds give 5. At 5
// the colour turns red and the warning sound plays. Eight seconds give 0, yet the offer is still
// open; the timeout only comes on the step after 0.
TEST_F(TableInput, TheCountdownShowsEachSecondTurnsRedBelowSixAndActsAfterZero) {
    LocalHand(kFourteen);
    c().hand.TurnSeconds = 8;
    Offer6(0x01);
    EXPECT_EQ(El("Number").text, "8");
    Seconds(1.0);
    EXPECT_EQ(El("Number").text, "7");
    EXPECT_EQ(El("Number").colour, kCountdownGreen);
    Seconds(2.0);
    EXPECT_EQ(El("Number").text, "5");
    EXPECT_EQ(El("Number").colour, kCountdownRed);
    EXPECT_EQ(h.sound.played.back(), "main tishi.wav");
    Seconds(5.0);
    EXPECT_EQ(El("Number").text, "0");
    EXPECT_EQ(c().input.InputPhase, phase::kOfferOpen);
    Seconds(1.0);
    EXPECT_EQ(c().input.InputPhase, phase::kTimedOut);
    EXPECT_EQ(c().hand.TimeoutCount, 1);
    EXPECT_FALSE(El("Number").visible);
    EXPECT_FALSE(SlotOf(c(), TickSlotId::TurnCountdown).armed);
    // After the timeout, CountdownSeconds is back at the full turn length, ready for the next
    // offer.
    EXPECT_EQ(c().input.CountdownSeconds, 8);
    // The client passed and discarded the tile that stands apart for the player.
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].value[0], claim::kPass);
    EXPECT_EQ(sent[1].value[3], 0x4047);
}

// At 0 seconds the very first step finds nothing left and times out.
TEST_F(TableInput, WithNoTurnSecondsTheCountdownRunsOutAtItsFirstStep) {
    LocalHand(kFourteen);
    c().hand.TurnSeconds = 0;
    Offer6(0x01);
    Seconds(1.0);
    EXPECT_EQ(c().input.InputPhase, phase::kTimedOut);
}

TEST_F(TableInput, TheCountdownDoesNotStepWhileLoggedOut) {
    LocalHand(kFourteen);
    c().hand.TurnSeconds = 3;
    Offer6(0x01);
    // While logged out the tick does not step the countdown, so ten seconds leave it at 3 and the
    // offer open.
    c().net.LoggedIn = false;
    Seconds(10.0);
    EXPECT_EQ(El("Number").text, "3");
    EXPECT_EQ(c().input.InputPhase, phase::kOfferOpen);
}

// This offer's second value is 1; clicking Win then opens the confirmation.
TEST_F(TableInput, RunningOutCancelsTheOpenWinConfirmation) {
    LocalHand(kFourteen);
    c().hand.TurnSeconds = 2;
    Server(cmd::kOffer, 0, {0x81, 1, 0, 0});
    Input(InputKind::Click, "Operation", op::kWin);
    ASSERT_TRUE(WinConfirmationOpen(c()));
    // Three seconds pass the two-second turn, so the timeout closes the confirmation, answering it
    // with 2, and then sends the pass.
    Seconds(3.0);
    EXPECT_FALSE(WinConfirmationOpen(c()));
    EXPECT_EQ(c().offer.WinConfirmAnswer, 2);
    const auto sent = Sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0].value[0], claim::kPass);
    EXPECT_EQ(c().input.InputPhase, phase::kTimedOut);
}

// Two timeouts in a row count 2, and a discard by click resets the count to 0. Then three timeouts
// in a row reach TimeoutLimit 3. That sets boss mode, zeroes TurnSeconds and minimises the table,
// without terminating the program.
TEST_F(TableInput, TheThirdExpiryInARowTurnsOnBossModeAndADiscardResetsTheCount) {
    LocalHand(kFourteen);
    c().hand.TurnSeconds = 1;
    c().hand.TimeoutLimit = 3;
    for (int turn = 0; turn < 2; ++turn) {
        Offer6(0x01);
        // With TurnSeconds 1, the first second reaches 0 and the second times out.
        Seconds(2.0);
    }
    EXPECT_EQ(c().hand.TimeoutCount, 2);
    LocalHand(kFourteen);  // the client discarded for the player; the next turn draws again
    Offer6(0x01);
    ClickTile(kFirstImageOfView[0]);
    EXPECT_EQ(c().hand.TimeoutCount, 0);
    P(0).HandCount = 14;  // the next draw
    for (int turn = 0; turn < 3; ++turn) {
        Offer6(0x01);
        Seconds(2.0);
    }
    EXPECT_EQ(c().input.BossMode, kSet);
    EXPECT_EQ(c().hand.TurnSeconds, 0);
    EXPECT_TRUE(c().scene.table.minimized);
    ASSERT_FALSE(h.bus.posted.empty());
    EXPECT_EQ(h.bus.posted.back().second.wParam, kScMinimize);
    EXPECT_FALSE(c().terminated);

    // Back from the minimised window: eight seconds again and a fresh count.
    OnInput(c(), InputEvent{.kind = InputKind::WindowRestored});
    EXPECT_EQ(c().input.BossMode, kClear);
    EXPECT_EQ(c().hand.TurnSeconds, 8);
    EXPECT_EQ(c().hand.TimeoutCount, 0);
}

TEST_F(TableInput, TheBossKeyEndsTheProgramWithoutALobby) {
    // With no windows on the bus, F1 sets boss mode and terminates the client, unlike the timeout
    // path, which only minimises.
    h.bus.windows.clear();
    OnInput(c(), InputEvent{.kind = InputKind::KeyDown, .key = kKeyF1});
    EXPECT_EQ(c().input.BossMode, kSet);
    EXPECT_TRUE(c().terminated);
}

// Hovering raises a tile by 10 and lowers whichever tile was raised before, so only one tile is up
// at a time.
TEST_F(TableInput, HoverRaisesOneHandTileAndMovingAwayLowersIt) {
    LocalHand({0x81, 0x82, 0x83});
    const int a = kFirstImageOfView[0];
    Input(InputKind::MouseMove, "MJ_Image", a);
    EXPECT_DOUBLE_EQ(Img(a).top, P(0).HandY - 10);
    Input(InputKind::MouseMove, "MJ_Image", a + 1);
    EXPECT_DOUBLE_EQ(Img(a).top, P(0).HandY);
    EXPECT_DOUBLE_EQ(Img(a + 1).top, P(0).HandY - 10);
    // Over the table just below the raised tile it stays up; far away it comes down.
    const Element& raised = Img(a + 1);
    // A point 5 below the raised tile's bottom edge still counts as near it.
    OnInput(c(), InputEvent{.kind = InputKind::MouseMove,
                            .x = raised.left + 5,
                            .y = raised.top + raised.height + 5});
    EXPECT_DOUBLE_EQ(Img(a + 1).top, P(0).HandY - 10);
    OnInput(c(), InputEvent{.kind = InputKind::MouseMove, .x = 10, .y = 10});
    EXPECT_DOUBLE_EQ(Img(a + 1).top, P(0).HandY);
    // No hand running or watching: nothing rises.
    c().buttons.StartLocked = kClear;
    Input(InputKind::MouseMove, "MJ_Image", a);
    EXPECT_DOUBLE_EQ(Img(a).top, P(0).HandY);
}

// A hidden tile records its image 40, tile 0x26 and the set 2 to draw it with.
TEST_F(TableInput, AfterAWinHiddenKongTilesAndNextWallTilesTurnOverOnce) {
    c().table.HiddenKongTiles[0] = HiddenKongTile{40, 0x26, 2};
    c().table.HiddenKongCount = 1;
    c().turn.NextWallTiles = {0x21, 0x29, 0x45, 0, 0};
    c().turn.NextWallCount = 3;
    c().turn.NextWallImages = {41, 42, 43, -1, -1};
    ClickTile(40);
    // With no WinnerSeat set, the click leaves the tile face down.
    EXPECT_NE(Img(40).picture - 201, PictureIndex(0x26, 2));  // no winner yet
    c().table.WinnerSeat = 1;
    ClickTile(40);
    EXPECT_EQ(Img(40).picture - 201, PictureIndex(0x26, 2));
    // Setting the image to -1 unlinks the entry, so later clicks find nothing to turn over.
    EXPECT_EQ(c().table.HiddenKongTiles[0].image, -1);
    SetTilePicture(c(), 40, 8);
    ClickTile(40);
    EXPECT_EQ(Img(40).picture - 201, 8);  // a second click does nothing

    // Image 43 is the third of the next wall tiles (index 2), so it is placed at 400 + 45 * 2 =
    // 490. It is drawn 45 by 60 at a top of 340, and its entry is cleared.
    ClickTile(43);
    EXPECT_EQ(Img(43).picture - 201, PictureIndex(0x45, 0));
    EXPECT_DOUBLE_EQ(Img(43).left, 400 + 45 * 2);
    EXPECT_DOUBLE_EQ(Img(43).top, 340);
    EXPECT_DOUBLE_EQ(Img(43).width, 45);
    EXPECT_DOUBLE_EQ(Img(43).height, 60);
    EXPECT_EQ(c().turn.NextWallImages[2], -1);
}

// Alt sets a flag and any other key, here 65, clears it. Alt then C consumes both flags.
TEST_F(TableInput, AltThenCOpensTheChatAndOtherKeysClearTheFlags) {
    const auto key = [&](int code) {
        OnInput(c(), InputEvent{.kind = InputKind::KeyDown, .key = code});
    };
    key(kKeyAlt);
    EXPECT_TRUE(c().input.altKeyDown);
    key(65);
    EXPECT_FALSE(c().input.altKeyDown);
    key(kKeyAlt);
    key(kKeyC);
    EXPECT_FALSE(c().input.altKeyDown);
    EXPECT_FALSE(c().input.cKeyDown);
}

// A click with no element hides these six windows but leaves "Information" open.
TEST_F(TableInput, AClickOnTheTableHidesTheFloatingWindows) {
    for (const char* name : {"Talk", "huifu", "Score", "Hero", "VosSet", "frmExit"})
        c().scene.Floating(name).visible = true;
    c().scene.Floating("Information").visible = true;
    OnInput(c(), InputEvent{.kind = InputKind::Click});
    for (const char* name : {"Talk", "huifu", "Score", "Hero", "VosSet", "frmExit"})
        EXPECT_FALSE(c().scene.Floating(name).visible) << name;
    EXPECT_TRUE(c().scene.Floating("Information").visible);
}

}  // namespace
}  // namespace tarvex
