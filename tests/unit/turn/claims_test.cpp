/*
 * Checks how the table answers claim frames from the server: pungs, chows, concealed and exposed
 * kongs, one-tile kongs and wins, for other views, for the local seat and in observer mode. Each
 * test builds a table through the HandFixture helpers (HiddenHand, LocalHand, MiddleDiscard),
 * sends one or more claims through Claim, then reads the seat's PlayerRecord cursors and slots,
 * the pictures and positions of the moved images, the word bubbles and the last sound clip.
 * Several tests chain claims on one seat, so each later expectation rests on the cursors the
 * earlier claim left. The timer, the score window and the fatal path are also reached through the
 * same entry point.
 */
#include <gtest/gtest.h>

#include "hand/offer.hpp"
#include "hand_fixture.hpp"
#include "model/claim_type.hpp"
#include "net/main_loop.hpp"
#include "turn/claims.hpp"
#include "ui/result_windows.hpp"

namespace tarvex {
namespace {

using testing::HandFixture;
using testing::kFirstImageOfView;
using testing::kMiddleDiscardImage;
using testing::SeatClip;

// Fixture whose helpers turn a claim into a server frame and express picture and meld positions in
// the units the expectations use.
class Claims : public HandFixture {
  protected:
    // Packs the claim type and up to three tile codes into the four values of a kClaim frame for
    // the view; wins and one-tile kongs leave the first two codes at 0.
    void Claim(int view, int type, TileCode a = 0, TileCode b = 0, TileCode d = 0) {
        Server(cmd::kClaim, view, {static_cast<std::int16_t>(type), a, b, d});
    }
    // Subtracts the resource base so a picture compares directly with PictureIndex, LyingBack or a
    // plain index.
    int Picture(int image) { return Img(image).picture - kTilePictureResourceBase; }
    // Where a meld tile of the view lies, at the meld tile size.
    Point MeldAt(int view, int slot) {
        // MeldPosition reads the view's current tile step, so the meld step is swapped in for the
        // lookup and the old step put back; without the restore, every later hand position in the
        // test would be measured at meld size.
        const TileSize kept = c().layout.TileStep[static_cast<std::size_t>(view)];
        SetTileStep(c(), view, kMeldTileSize[static_cast<std::size_t>(view)]);
        const Point p = MeldPosition(c(), view, slot);
        c().layout.TileStep[static_cast<std::size_t>(view)] = kept;
        return p;
    }
};

TEST_F(Claims, APungByTheOppositeSeatAfterTheResetTakesSlotsTwoToFour) {
    // Thirteen hidden tiles; the pung takes two of them plus the discard, which is why 13 - 2 = 11
    // remain.
    HiddenHand(2, 13);
    MiddleDiscard(1, 0x85);
    Claim(2, claim::kPung, 0x85, 0x85, 0x85);
    const PlayerRecord& r = P(2);
    EXPECT_EQ(r.MeldCursor, 7);
    EXPECT_EQ(r.HandStart, 7);
    EXPECT_EQ(r.HandCount, 11);
    for (int s = 2; s <= 4; ++s) {
        EXPECT_EQ(r.Slots[static_cast<std::size_t>(s)].State, slot_state::kPung);
        EXPECT_EQ(r.Slots[static_cast<std::size_t>(s)].Tile, 0x85);
    }
    // The first two meld slots reuse the view's first two hand images in order, and the claimed
    // discard image fills the third.
    EXPECT_EQ(r.Slots[2].Image, kFirstImageOfView[2]);
    EXPECT_EQ(r.Slots[3].Image, kFirstImageOfView[2] + 1);
    EXPECT_EQ(r.Slots[4].Image, kMiddleDiscardImage);
    // The third hand tile went to the slot past the old hand and stands apart.
    EXPECT_EQ(r.Slots[17].Image, kFirstImageOfView[2] + 2);
    for (int s = 2; s <= 4; ++s)
        EXPECT_EQ(Picture(r.Slots[static_cast<std::size_t>(s)].Image), PictureIndex(0x85, 2));
    const Element& meld = Img(kMiddleDiscardImage);
    // Four meld steps left of the hand origin: 4 × 34 = 136 pixels.
    EXPECT_DOUBLE_EQ(meld.left, r.HandX - 4 * 34);  // meld step of view 2: 34 wide
    EXPECT_DOUBLE_EQ(meld.width, 34);
    EXPECT_DOUBLE_EQ(meld.height, 40);
    // Slot 17 at the hand step of 37, with an extra 0.3 of a step as the gap: HandX − 18.3 × 37 =
    // HandX − 677.1.
    EXPECT_DOUBLE_EQ(Img(kFirstImageOfView[2] + 2).left, r.HandX - (17 + 1.3) * 37);
    // The claimed discard belongs to the meld now: no word bubble for the local seat, one here.
    EXPECT_TRUE(El("Words").visible);
    EXPECT_EQ(El("Words").picture, 184);
    EXPECT_TRUE(El("Speak", 2).visible);
    // The clip is the one for view 2's seat, and it is the last one played.
    EXPECT_EQ(h.sound.played.back(), SeatClip(2, "02.wav"));
}

TEST_F(Claims, TheClaimWordHidesAfterFortyTicks) {
    HiddenHand(3, 13);
    MiddleDiscard(2, 0x21);
    // A connected socket and a started timer are both set up so that the ticks below can drive the
    // bubble.
    h.socket.connected = true;
    StartTimerBong(c());
    Claim(3, claim::kChow, 0x22, 0x23, 0x21);
    // The chow shows a different word picture from the pung in the test above.
    EXPECT_EQ(El("Words").picture, 183);
    // Thirty-nine ticks keep the word up; the fortieth hides both the shared word and seat 3's
    // bubble.
    h.Ticks(39);
    EXPECT_TRUE(El("Words").visible);
    h.Ticks(1);
    EXPECT_FALSE(El("Words").visible);
    EXPECT_FALSE(El("Speak", 3).visible);
}

// The claim word stands under the seat's picture; when the seat's video is shown it stands
// under the video, whose foot names the player.
TEST_F(Claims, TheClaimWordStandsClearOfTheSeatsVideo) {
    // One pane per view; whether a pane is visible is what decides which foot the bubble sits
    // under.
    ElementFamily& panes = c().scene.table.AddFamily("vshow", 4);
    // View 1 shows its video, view 3 only its portrait.
    for (const int view : {1, 3}) {
        SetRect(El("Tou", view), 7, 15, 70, 62);
        // The pane reaches 8 + 95 = 103 and the portrait 15 + 62 = 77, so the two views give
        // different feet.
        SetRect(panes.items[static_cast<std::size_t>(view)], 5, 8, 116, 95).visible = view == 1;
        HiddenHand(view, 13);
        MiddleDiscard(2, 0x21);
        Claim(view, claim::kPung, 0x21, 0x21, 0x21);
        const Element& bubble = El("Speak", view);
        ASSERT_TRUE(bubble.visible) << view;
        // 103 for view 1, where the pane is visible; 77 for view 3, where only the portrait shows.
        const double foot = view == 1 ? 8 + 95 : 15 + 62;
        // The bubble sits below the foot by at most 10 pixels, and the shared word is never placed
        // above it.
        EXPECT_GT(bubble.top, foot) << view;
        EXPECT_LE(bubble.top, foot + 10) << view;
        EXPECT_GE(El("Words").top, bubble.top) << view;
    }
}

TEST_F(Claims, ConcealedAndExposedKongsOfViewOne) {
    // Fourteen tiles, so a concealed kong of four leaves 14 − 4 = 10.
    HiddenHand(1, 14);
    Claim(1, claim::kConcealedKong, 0x41, 0x41, 0x41);
    PlayerRecord& r = P(1);
    EXPECT_EQ(r.HandCount, 10);
    EXPECT_EQ(r.HandStart, 7);
    EXPECT_EQ(r.MeldCursor, 7);
    // The hand's fourteenth image becomes the kong's fourth tile.
    const int fourth = kFirstImageOfView[1] + 13;
    EXPECT_EQ(c().table.LastDiscardImage, fourth);
    // A kong of another view keeps its face-down fourth tile on a list, with its image, its code
    // and its view.
    ASSERT_EQ(c().table.HiddenKongCount, 1);
    EXPECT_EQ(c().table.HiddenKongTiles[0].image, fourth);
    EXPECT_EQ(c().table.HiddenKongTiles[0].tile, 0x41);
    EXPECT_EQ(c().table.HiddenKongTiles[0].view, 1);
    for (int s = 2; s <= 4; ++s)
        EXPECT_EQ(Picture(r.Slots[static_cast<std::size_t>(s)].Image), LyingBack(1));
    EXPECT_EQ(Picture(fourth), LyingBack(1));
    // The fourth tile is lifted 18 pixels above meld slot 3 and drawn over it, as the higher z
    // shows.
    EXPECT_DOUBLE_EQ(Img(fourth).top, MeldAt(1, 3).top - 18);
    EXPECT_GT(Img(fourth).z, Img(r.Slots[3].Image).z);
    // With the front draw flag cleared and a kong pending, the next draw is a replacement taken
    // from the back end of the wall.
    EXPECT_EQ(c().table.DrawFromFront, kClear);
    EXPECT_EQ(c().table.KongPending, kSet);
    EXPECT_EQ(El("Words").picture, 186);

    // Its replacement draw and discard leave ten tiles; then an exposed kong on a discard.
    MiddleDiscard(2, 0x29);
    // An exposed kong takes three hand tiles: 10 − 3 = 7. The next meld uses slots 5 to 7 and
    // moves the hand to start at slot 10.
    Claim(1, claim::kExposedKong, 0x29, 0x29, 0x29);
    EXPECT_EQ(r.HandCount, 7);
    EXPECT_EQ(r.HandStart, 10);
    EXPECT_EQ(r.MeldCursor, 10);
    // The exposed kong adds nothing to the hidden-kong list.
    EXPECT_EQ(c().table.HiddenKongCount, 1);
    for (int s = 5; s <= 7; ++s)
        EXPECT_EQ(Picture(r.Slots[static_cast<std::size_t>(s)].Image), PictureIndex(0x29, 1));
    EXPECT_EQ(Picture(kMiddleDiscardImage), PictureIndex(0x29, 1));
    // The claimed discard lies as the fourth tile, 18 pixels above meld slot 6.
    EXPECT_DOUBLE_EQ(Img(kMiddleDiscardImage).top, MeldAt(1, 6).top - 18);
    EXPECT_EQ(El("Words").picture, 185);
}

TEST_F(Claims, RedDragonThenWildKongsFillTheirPiles) {
    // The wild tile is set before the claims, so a one-tile kong of that code is counted as a wild
    // kong and not as a red-dragon kong.
    c().table.WildTile = 0x45;
    HiddenHand(3, 14);
    // The set-aside code travels in the last value; the fourteen tiles drop to thirteen.
    Claim(3, claim::kOneTileKong, 0, 0, 0x15);
    const int first = kFirstImageOfView[3] + 13;
    // Piles are indexed by pile and then by view: the first red dragon goes to pile 0, the second
    // to pile 1 and the wild tile to pile 4, each taking the hand's last remaining image (+13,
    // then +12, then +11).
    EXPECT_EQ(c().table.SetAsideImages[0][3], first);
    EXPECT_EQ(P(3).RedDragonKongs, 1);
    EXPECT_EQ(P(3).HandCount, 13);
    EXPECT_EQ(P(3).MeldCursor, 4);  // the scratch slot does not move the melds
    EXPECT_EQ(c().table.LastDiscardImage, first);
    EXPECT_EQ(c().table.LastDiscardTile, 0x15);
    EXPECT_EQ(Picture(first), PictureIndex(0x15, 3));
    EXPECT_TRUE(Img(first).visible);
    EXPECT_EQ(El("Words").picture, 187);
    EXPECT_EQ(h.sound.played.back(), SeatClip(3, "04.wav"));

    Claim(3, claim::kOneTileKong, 0, 0, 0x45);
    const int wild = kFirstImageOfView[3] + 12;
    EXPECT_EQ(c().table.SetAsideImages[4][3], wild);
    EXPECT_EQ(P(3).WildKongs, 1);
    EXPECT_EQ(El("Words").picture, 188);
    EXPECT_EQ(h.sound.played.back(), SeatClip(3, "05.wav"));

    Claim(3, claim::kOneTileKong, 0, 0, 0x15);
    const int second = kFirstImageOfView[3] + 11;
    EXPECT_EQ(c().table.SetAsideImages[1][3], second);
    EXPECT_EQ(P(3).RedDragonKongs, 2);
    // Each tile already on a pile lifts the next by 18 pixels.
    EXPECT_DOUBLE_EQ(Img(second).top, Img(first).top - 18);
    EXPECT_DOUBLE_EQ(Img(second).left, Img(first).left);
    // A wild tile on an empty pile sits at meld slot 1's height with no lift.
    EXPECT_DOUBLE_EQ(Img(wild).top, MeldAt(3, 1).top);
    // Each one-tile kong also sends the next draw to the back end.
    EXPECT_EQ(c().table.DrawFromFront, kClear);
}

TEST_F(Claims, AnAddedKongLiesOverItsPungAndAMissingPungLeavesTheTileHidden) {
    HiddenHand(1, 13);
    MiddleDiscard(2, 0x33);
    Claim(1, claim::kPung, 0x33, 0x33, 0x33);
    // Later, with a drawn tile, the seat adds the fourth.
    Claim(1, claim::kOneTileKong, 0, 0, 0x33);
    // The added fourth tile's image is read from the slot two before the meld cursor.
    const int added = P(1).Slots[static_cast<std::size_t>(P(1).MeldCursor - 2)].Image;
    EXPECT_EQ(Picture(added), PictureIndex(0x33, 1));
    EXPECT_DOUBLE_EQ(Img(added).top, MeldAt(1, 3).top - 18);
    EXPECT_EQ(El("Words").picture, 189);

    // No pung of this code exists, so the added tile's image stays hidden.
    Claim(1, claim::kOneTileKong, 0, 0, 0x47);
    const int lone = P(1).Slots[static_cast<std::size_t>(P(1).MeldCursor - 2)].Image;
    EXPECT_FALSE(Img(lone).visible);
}

TEST_F(Claims, TheLocalPungAnswerAndItsConfirmationLeaveTheHandClosedUp) {
    // Thirteen local tiles, two of which match the discard.
    LocalHand({0x81, 0x85, 0x85, 0x89, 0x41, 0x43, 0x47, 0x21, 0x22, 0x23, 0x11, 0x12, 0x13});
    MiddleDiscard(3, 0x85);
    Server(cmd::kOffer, 0, {0x09, 0, 0, 0});
    // Clicking the pung button plays the seat's pung clip; the confirming claim below must not
    // play it again.
    Input(InputKind::Click, "Operation", op::kPung);
    Claim(0, claim::kPung, 0x85, 0x85, 0x85);
    const PlayerRecord& r = P(0);
    // The local meld fills slots 1 to 3, where other views use slots 2 to 4, and the two matching
    // tiles leave the hand.
    EXPECT_EQ(r.MeldCursor, 6);
    EXPECT_EQ(r.HandStart, 7);
    EXPECT_EQ(r.HandCount, 11);
    EXPECT_EQ(HandTiles(0), (std::vector<TileCode>{0x81, 0x89, 0x41, 0x43, 0x47, 0x21, 0x22, 0x23,
                                                   0x11, 0x12, 0x13}));
    EXPECT_EQ(r.Slots[1].Image, kFirstImageOfView[0] + 1);
    EXPECT_EQ(r.Slots[2].Image, kFirstImageOfView[0] + 2);
    EXPECT_EQ(r.Slots[3].Image, kMiddleDiscardImage);
    for (int s = 1; s <= 3; ++s) {
        EXPECT_EQ(r.Slots[static_cast<std::size_t>(s)].State, slot_state::kPung);
        EXPECT_EQ(Picture(r.Slots[static_cast<std::size_t>(s)].Image), PictureIndex(0x85, 0));
    }
    // The claimed discard lies four 43-pixel meld steps right of the hand origin.
    EXPECT_DOUBLE_EQ(Img(kMiddleDiscardImage).left, r.HandX + 4 * 43);
    // The hand stands at its new slots as large tiles, each image once.
    for (int s = r.HandStart; s < r.HandStart + r.HandCount; ++s) {
        const Element& e = Img(r.Slots[static_cast<std::size_t>(s)].Image);
        // Hand tiles sit at 48-pixel steps from HandX. Their pictures are offset from 201 and use
        // set 4, so each hand image is checked once.
        EXPECT_DOUBLE_EQ(e.left, r.HandX + 48.0 * s);
        EXPECT_EQ(e.picture - 201, PictureIndex(r.Slots[static_cast<std::size_t>(s)].Tile, 4));
    }
    // The local seat speaks for its pung at the button, not again here.
    int pungClips = 0;
    // The clip is counted over the whole log; exactly one shows that the claim did not replay it.
    for (const std::string& s : h.sound.played) pungClips += s == SeatClip(0, "02.wav");
    EXPECT_EQ(pungClips, 1);
    EXPECT_FALSE(El("Words").visible);
}

TEST_F(Claims, LocalConcealedKongShowsBacksAndItsFourthTileFaceUp) {
    // Fourteen tiles with four of one code, so 14 − 4 = 10 remain.
    LocalHand({0x81, 0x41, 0x41, 0x41, 0x41, 0x43, 0x47, 0x21, 0x22, 0x23, 0x11, 0x12, 0x13, 0x14});
    Server(cmd::kOffer, 0, {0x21, 0, 0, 0});
    Input(InputKind::Click, "Operation", op::kKong);
    Claim(0, claim::kConcealedKong, 0x41, 0x41, 0x41);
    const PlayerRecord& r = P(0);
    EXPECT_EQ(r.HandCount, 10);
    EXPECT_EQ(r.HandStart, 7);
    EXPECT_EQ(HandTiles(0),
              (std::vector<TileCode>{0x81, 0x43, 0x47, 0x21, 0x22, 0x23, 0x11, 0x12, 0x13, 0x14}));
    for (int s = 1; s <= 3; ++s) {
        EXPECT_EQ(r.Slots[static_cast<std::size_t>(s)].State, slot_state::kConcealedKong);
        // All three meld slots show picture index 8.
        EXPECT_EQ(Picture(r.Slots[static_cast<std::size_t>(s)].Image), 8);
    }
    // The last of the four matching hand images is the fourth tile. It is shown face up, 18 pixels
    // above the hand row.
    const int fourth = kFirstImageOfView[0] + 4;
    EXPECT_EQ(c().table.LastDiscardImage, fourth);
    EXPECT_EQ(Picture(fourth), PictureIndex(0x41, 0));
    EXPECT_DOUBLE_EQ(Img(fourth).top, r.HandY - 18);
    // A local concealed kong is not put on the hidden-kong list, unlike view 1's kong above.
    EXPECT_EQ(c().table.HiddenKongCount, 0);
    EXPECT_EQ(h.sound.played.back(), SeatClip(0, "03.wav"));
}

TEST_F(Claims, ALocalWinOnADiscardPutsItRightOfTheHandAndOnlyTheFirstWinCounts) {
    LocalHand({0x81, 0x82, 0x83, 0x41, 0x42, 0x43, 0x21, 0x22, 0x23, 0x11, 0x11, 0x11, 0x15});
    MiddleDiscard(2, 0x15);
    Claim(0, claim::kWin);
    EXPECT_EQ(c().table.WinnerSeat, 0);
    const PlayerRecord& r = P(0);
    const Element& last =
        Img(r.Slots[static_cast<std::size_t>(r.HandStart + r.HandCount - 1)].Image);
    // The won discard is placed one 48-pixel step right of the last hand tile, on the hand row,
    // with the large picture set.
    EXPECT_DOUBLE_EQ(Img(kMiddleDiscardImage).left, last.left + 48);
    EXPECT_DOUBLE_EQ(Img(kMiddleDiscardImage).top, r.HandY);
    EXPECT_EQ(Picture(kMiddleDiscardImage), PictureIndex(0x15, 4));
    SceneWindow& score = c().scene.Floating("Score");
    // Only the winner's label takes the winner colour; the other three views take the loser
    // colour.
    EXPECT_EQ(score.At("ID", 0).colour, kWinnerLabelColour);
    for (int v = 1; v < 4; ++v)
        EXPECT_EQ(score.At("ID", static_cast<std::size_t>(v)).colour, kLoserLabelColour);
    EXPECT_EQ(h.sound.played.back(), SeatClip(0, "09.wav"));

    // A second win leaves the first winner and view 2's loser colour unchanged.
    Claim(2, claim::kWin);
    EXPECT_EQ(c().table.WinnerSeat, 0);
    EXPECT_EQ(score.At("ID", 2).colour, kLoserLabelColour);
}

TEST_F(Claims, ASelfDrawnWinMovesNothing) {
    // Fourteen tiles mean a self-drawn win, so the discard in the middle is not taken.
    LocalHand({0x81, 0x82, 0x83, 0x41, 0x42, 0x43, 0x21, 0x22, 0x23, 0x11, 0x11, 0x11, 0x15, 0x15});
    MiddleDiscard(2, 0x47);
    const Element before = Img(kMiddleDiscardImage);
    Claim(0, claim::kWin);
    EXPECT_EQ(c().table.WinnerSeat, 0);
    EXPECT_DOUBLE_EQ(Img(kMiddleDiscardImage).left, before.left);
    EXPECT_EQ(Img(kMiddleDiscardImage).picture, before.picture);
}

TEST_F(Claims, AnObserverTakesTheClaimedDiscardBackOutOfTheRowAndHidesTheWatchedHand) {
    c().table.ObserverMode = kSet;
    HiddenHand(0, 13);
    MiddleDiscard(3, 0x27);
    // The observer put the discard into view 3's row at once.
    c().table.LastDiscardPos = BoardPosition{700, 400};
    P(3).DiscardX = 690;
    P(3).DiscardY = 380;
    c().table.View3Discards[0] = kMiddleDiscardImage;
    c().table.View3DiscardCount = 1;
    // The pung puts view 3's discard cursor back to where the taken discard lay, and empties the
    // row list.
    Claim(0, claim::kPung, 0x27, 0x27, 0x27);
    EXPECT_EQ(P(3).DiscardX, 700);
    EXPECT_EQ(P(3).DiscardY, 400);
    EXPECT_EQ(c().table.View3DiscardCount, 0);
    // The watched seat's meld is laid like another seat's, from its first hand slots, in the
    // local seat's meld slots 1..3.
    EXPECT_EQ(P(0).Slots[1].Image, kFirstImageOfView[0]);
    EXPECT_EQ(P(0).Slots[3].Image, kMiddleDiscardImage);
    EXPECT_EQ(P(0).HandStart, 7);
    EXPECT_EQ(P(0).HandCount, 11);
    EXPECT_FALSE(El("Words").visible);  // no announcement before the table was restored

    // Once the table is restored, the concealed kong costs two seconds of timer time. It still
    // shows no word and clears both draw flags.
    c().turn.TableRestored = kSet;
    const double before = h.timers.Now();
    Claim(0, claim::kConcealedKong, 0x11, 0x11, 0x11);
    EXPECT_DOUBLE_EQ(h.timers.Now() - before, 2.0);
    EXPECT_FALSE(El("Words").visible);
    EXPECT_EQ(c().table.KongPending, kClear);
    EXPECT_EQ(c().table.DrawFromFront, kClear);
}

TEST_F(Claims, AFaultInAClaimTakesTheFatalPath) {
    HiddenHand(2, 13);
    P(2).MeldCursor = 19;  // a fifth meld: beyond the slots
    MiddleDiscard(1, 0x85);
    Claim(2, claim::kPung, 0x85, 0x85, 0x85);
    // The pung cannot fit past the last meld slots, so the claim ends in termination.
    EXPECT_TRUE(c().terminated);
}

}  // namespace
}  // namespace tarvex
