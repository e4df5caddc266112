/*
 * Tests how the client answers a claim offer. An offer frame for our view sets OfferedOps and
 * WinMode from its bit field and confirmation flag, lights the matching operation buttons and arms
 * the turn countdown. A click then sends one answer frame, either at once, after a chooser when
 * several chow runs or kongs fit, or after a confirmation dialog for a confirmed win. ChowOptions
 * is also tested on its own, and the last test checks the byte layout of every answer frame,
 * including the discard.
 */
#include <gtest/gtest.h>

#include "hand/answer_frames.hpp"
#include "hand/meld_choice.hpp"
#include "hand/offer.hpp"
#include "hand_fixture.hpp"
#include "model/claim_type.hpp"
#include "net/main_loop.hpp"

namespace tarvex {
namespace {

using testing::HandFixture;
using testing::SeatClip;

class Offer : public HandFixture {
  protected:
    // Sends an offer to view 0: the first value is the bit field of offered operations, and the
    // second is the win confirmation flag.
    void Offer6(int bits, int confirm = 0) {
        Server(cmd::kOffer, 0,
               {static_cast<std::int16_t>(bits), static_cast<std::int16_t>(confirm), 0, 0});
    }
    void Click(const char* element, int index) { Input(InputKind::Click, element, index); }
    // A button counts as lit only if it is enabled and shows the picture 142 + 3 × button; the
    // idle picture is one less, 141 + 3 × button.
    bool Lit(int button) {
        return El("Operation", button).enabled &&
               El("Operation", button).picture == 142 + 3 * button;
    }
};

TEST_F(Offer, AnOfferForAnotherSeatChangesNothing) {
    LocalHand({0x21, 0x22, 0x23});
    // The offer addresses seat 2, not ours, so no operation is recorded, no button shows and the
    // phase stays answered.
    Server(cmd::kOffer, 2, {0x09, 0, 0, 0});
    EXPECT_EQ(c().offer.OfferedOps, (std::array<std::int16_t, 5>{}));
    EXPECT_FALSE(El("Operation", op::kPass).visible);
    EXPECT_EQ(c().input.InputPhase, phase::kAnswered);
}

TEST_F(Offer, PungPassAndWinWithConfirmationLightTheirButtonsAndArmTheCountdown) {
    LocalHand({0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x41, 0x42, 0x43, 0x44});
    c().hand.TurnSeconds = 8;
    // With bits 0x89 and confirmation, pung, win and pass are offered (the 2s in OfferedOps), and
    // the win mode becomes 3.
    Offer6(0x89, 1);
    EXPECT_EQ(c().offer.OfferedOps, (std::array<std::int16_t, 5>{0, 2, 0, 2, 2}));
    EXPECT_EQ(c().offer.WinMode, 3);
    EXPECT_TRUE(Lit(op::kPung) && Lit(op::kWin) && Lit(op::kPass));
    EXPECT_FALSE(El("Operation", op::kChow).enabled);
    for (int b = 0; b < 5; ++b) EXPECT_TRUE(El("Operation", b).visible);
    // ReplySent stays clear until an answer goes out.
    EXPECT_EQ(c().table.ReplySent, kClear);
    EXPECT_EQ(c().input.InputPhase, phase::kOfferOpen);
    EXPECT_EQ(c().input.MayDiscard, kClear);  // 13 tiles: nothing to discard
    EXPECT_TRUE(SlotOf(c(), TickSlotId::TurnCountdown).armed);
    EXPECT_TRUE(El("Number").visible && El("Time_Img").visible);
    // The countdown starts from TurnSeconds.
    EXPECT_EQ(El("Number").text, "8");
}

// An offer of nothing but the discard: the bar stays away (five grey buttons would lie over the
// discard row and answer nothing), each button idle for the next offer.
TEST_F(Offer, ADiscardOnlyOfferHidesTheIdleBar) {
    LocalHand({0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x41, 0x42, 0x43, 0x44});
    // An earlier offer went unanswered: the server moved on without asking again.
    Offer6(0x8D, 0);
    ASSERT_TRUE(Lit(op::kChow) && Lit(op::kPung) && Lit(op::kWin) && Lit(op::kPass));
    // The hand now holds fourteen tiles, so the next offer can be for a discard.
    LocalHand({0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x41, 0x42, 0x43, 0x44, 0x45});
    // Bit 0x02 alone offers only the discard.
    Offer6(0x02);
    for (int b = 0; b < 5; ++b) {
        const Element& button = El("Operation", b);
        EXPECT_FALSE(button.visible) << b;
        EXPECT_FALSE(button.enabled) << b;
        EXPECT_EQ(button.picture, 141 + 3 * b) << "the idle look " << b;
    }
    EXPECT_EQ(c().offer.OfferedOps, (std::array<std::int16_t, 5>{}));
    EXPECT_EQ(c().input.MayDiscard, kSet);
    EXPECT_EQ(c().input.InputPhase, phase::kOfferOpen);
    // Clicking an idle button sends nothing.
    Sent();
    // The Sent() call just above drains earlier frames, so the check below sees only what these
    // clicks send.
    for (int b = 0; b < 5; ++b) Click("Operation", b);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(Offer, WinModeFollowsTheConfirmationBitAndTheOtherOffers) {
    struct Case {
        int bits, confirm, mode;
    };
    // In these cases, confirm 0 gives mode 1. With confirm 1, the win with only 0x01 beside it
    // gives mode 2, and a further offer bit such as 0x04 or 0x40 gives mode 3.
    for (const Case k : {Case{0x81, 0, 1}, Case{0x81, 1, 2}, Case{0x85, 1, 3}, Case{0xC1, 1, 3},
                         Case{0x89, 0, 1}}) {
        Offer6(k.bits, k.confirm);
        EXPECT_EQ(c().offer.WinMode, k.mode) << std::hex << k.bits << " " << k.confirm;
    }
}

TEST_F(Offer, CancellingTheConfirmationKeepsPungAndPassUsable) {
    // Two 0x21 tiles in hand and a 0x21 discarded by view 3 make the pung possible.
    LocalHand({0x21, 0x21, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x41, 0x42, 0x43, 0x44});
    MiddleDiscard(3, 0x21);
    Offer6(0x89, 1);
    Click("Operation", op::kWin);
    EXPECT_TRUE(c().scene.Floating("zhahu").visible);
    // winDialogState is 2 while the dialog is up and 1 after it is cancelled.
    EXPECT_EQ(c().offer.winDialogState, 2);
    // Modal: a tile click on the table does nothing meanwhile.
    Input(InputKind::MouseDown, "MJ_Image", 5, kRightButton);
    EXPECT_TRUE(Sent().empty());

    OnInput(c(), InputEvent{.kind = InputKind::Click, .window = "zhahu", .element = "Lab_cancel"});
    EXPECT_FALSE(c().scene.Floating("zhahu").visible);
    EXPECT_EQ(c().offer.WinConfirmAnswer, 2);
    EXPECT_EQ(c().offer.winDialogState, 1);
    EXPECT_EQ(c().input.InputPhase, phase::kOfferOpen);
    // Cancelling drops the win from OfferedOps; pung and pass stay offered.
    EXPECT_EQ(c().offer.OfferedOps, (std::array<std::int16_t, 5>{0, 2, 0, 0, 2}));
    EXPECT_FALSE(El("Operation", op::kWin).enabled);
    // 150 is the idle picture of button 3: 141 + 3 × 3.
    EXPECT_EQ(El("Operation", op::kWin).picture, 150);
    EXPECT_TRUE(Sent().empty());

    Click("Operation", op::kPung);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    // The pung answer is claim value 8, then the tile 0x21 three times, each tagged with 0x2000.
    EXPECT_EQ(sent[0].value, (std::array<std::int16_t, 4>{8, 0x2021, 0x2021, 0x2021}));
}

TEST_F(Offer, ConfirmingTheWinSendsItAndLeavesReplySentOpen) {
    LocalHand({0x21, 0x22, 0x23});
    Offer6(0x81, 1);
    Click("Operation", op::kWin);
    EXPECT_TRUE(Sent().empty());
    OnInput(c(), InputEvent{.kind = InputKind::Click, .window = "zhahu", .element = "Lab_ok"});
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, cmd::kClaim);
    // The win answer is claim value 128 with no tiles.
    EXPECT_EQ(sent[0].value, (std::array<std::int16_t, 4>{128, 0, 0, 0}));
    // Unlike the pass and the kong answers, the win leaves ReplySent clear.
    EXPECT_EQ(c().table.ReplySent, kClear);
    EXPECT_EQ(c().input.InputPhase, phase::kAnswered);
    EXPECT_FALSE(SlotOf(c(), TickSlotId::TurnCountdown).armed);
    ASSERT_FALSE(h.sound.played.empty());
    // The win plays clip 09.wav for seat 0.
    EXPECT_EQ(h.sound.played.back(), SeatClip(0, "09.wav"));
}

TEST_F(Offer, WinWithoutConfirmationAnswersAtOnce) {
    LocalHand({0x21, 0x22, 0x23});
    Offer6(0x81, 0);
    Click("Operation", op::kWin);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].value[0], claim::kWin);
    EXPECT_EQ(c().table.ReplySent, kClear);
    EXPECT_FALSE(c().scene.Floating("zhahu").visible);
    for (int b = 0; b < 5; ++b) EXPECT_FALSE(El("Operation", b).visible);
}

TEST_F(Offer, ButtonsNotOfferedOrAfterTheAnswerOrOfflineDoNothing) {
    LocalHand({0x21, 0x21, 0x23});
    MiddleDiscard(3, 0x21);
    // 0x09 offers only pung and pass.
    Offer6(0x09);
    Click("Operation", op::kChow);  // not offered
    EXPECT_TRUE(Sent().empty());
    // While offline, even an offered button sends nothing.
    h.socket.connected = false;
    Click("Operation", op::kPass);
    EXPECT_TRUE(Sent().empty());
    h.socket.connected = true;
    Click("Operation", op::kPass);
    EXPECT_EQ(Sent().size(), 1u);
    Click("Operation", op::kPung);  // answered already
    EXPECT_TRUE(Sent().empty());
}

TEST_F(Offer, PassWithASpareTileKeepsTheCountdownForTheDiscard) {
    LocalHand({0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x41, 0x42, 0x43, 0x44, 0x45});
    // With fourteen tiles, the player still owes a discard.
    Offer6(0x21);
    EXPECT_EQ(c().input.MayDiscard, kSet);
    Click("Operation", op::kPass);
    EXPECT_EQ(Sent().size(), 1u);
    // Passing keeps the countdown running for that discard and sets ReplySent.
    EXPECT_TRUE(SlotOf(c(), TickSlotId::TurnCountdown).armed);
    EXPECT_EQ(c().input.MayDiscard, kSet);
    EXPECT_EQ(c().table.ReplySent, kSet);
}

TEST_F(Offer, ChowOptionsForFiveDotsWithThreeFourSixSeven) {
    // Dots 3, 4, 6 and 7 sit in hand slots 4 to 7, so the discarded 5 fits three runs.
    LocalHand({0x83, 0x84, 0x86, 0x87, 0x41, 0x42});
    MiddleDiscard(1, 0x85);
    const auto options = ChowOptions(P(0), 0x85, -1);
    ASSERT_EQ(options.size(), 3u);
    // Slot pairs name the hand tiles used: 4,5 is 3 and 4 for 3-4-5; 5,6 is 4 and 6 for 4-5-6; 6,7
    // is 6 and 7 for 5-6-7.
    EXPECT_EQ(options[0], SlotPair(4, 5));
    EXPECT_EQ(options[1], SlotPair(5, 6));
    EXPECT_EQ(options[2], SlotPair(6, 7));

    Offer6(0x05);
    Click("Operation", op::kChow);
    EXPECT_TRUE(Sent().empty());
    // There are six Chi buttons, two per option; buttons 2 and 3 show the 4 and the 6 of the
    // middle option.
    for (int k = 0; k < 6; ++k) EXPECT_TRUE(El("Chi", k).visible && El("Chi", k).enabled) << k;
    EXPECT_EQ(El("Chi", 2).picture, 201 + PictureIndex(0x84, 4));
    EXPECT_EQ(El("Chi", 3).picture, 201 + PictureIndex(0x86, 4));
    EXPECT_FALSE(El("Operation", op::kPass).visible);

    Click("Chi", 3);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    // Clicking Chi 3 picks the middle option: claim 4, with the two hand tiles first and the
    // discard last.
    EXPECT_EQ(sent[0].value, (std::array<std::int16_t, 4>{4, 0x2084, 0x2086, 0x2085}));
    for (int k = 0; k < 6; ++k) EXPECT_FALSE(El("Chi", k).visible);
    EXPECT_FALSE(El("Operation", op::kChow).visible);
    // The chosen pair heads the option list, and the meld slots hold it with the discard.
    EXPECT_EQ(c().offer.chowOptions[0], 5);
    EXPECT_EQ(c().offer.chowOptions[1], 6);
    EXPECT_EQ(P(0).Slots[1].Tile, 0x84);
    EXPECT_EQ(P(0).Slots[3].Image, testing::kMiddleDiscardImage);
    EXPECT_EQ(P(0).Slots[3].State, 2);
}

TEST_F(Offer, ChowOptionsSkipTheWildTilesAndRanksAtTheEdges) {
    struct Case {
        std::vector<TileCode> hand;
        TileCode discard;
        TileCode wild;
        std::vector<SlotPair> expected;
    };
    const std::vector<Case> cases{
        {{0x22, 0x23}, 0x21, -1, {{4, 5}}},                      // only the upper run
        {{0x27, 0x28}, 0x29, -1, {{4, 5}}},                      // only the lower run
        {{0x45, 0x22, 0x23}, 0x21, 0x45, {{5, 6}}},              // a wild tile first
        {{0x23, 0x23, 0x24, 0x26}, 0x25, -1, {{5, 6}, {6, 7}}},  // the last 3 with 4; 4 with 6
        {{0x22}, 0x21, -1, {}},                                  // one tile of the suit
        {{0x82, 0x83}, 0x21, -1, {}},                            // no tile of the suit
    };
    for (const Case& k : cases) {
        PlayerRecord r;
        ResetPlayerRecord(r, 0);
        // Hand tiles start at slot 4, with state 1 and images from 60 upward.
        for (std::size_t i = 0; i < k.hand.size(); ++i)
            r.Slots[4 + i] = Slot{1, k.hand[i], static_cast<std::int16_t>(60 + i)};
        r.HandCount = static_cast<std::int16_t>(k.hand.size());
        EXPECT_EQ(ChowOptions(r, k.discard, k.wild), k.expected) << std::hex << k.discard;
    }
}

TEST_F(Offer, ASingleChowOptionIsAnsweredWithoutAChoice) {
    // Only 2 and 3 form a run with the discarded 1, so the chow is sent without a choice.
    LocalHand({0x22, 0x23, 0x45});
    MiddleDiscard(1, 0x21);
    Offer6(0x05);
    Click("Operation", op::kChow);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].value, (std::array<std::int16_t, 4>{4, 0x2022, 0x2023, 0x2021}));
    for (int k = 0; k < 6; ++k) EXPECT_FALSE(El("Chi", k).visible);
    // The chow plays clip 01.wav for seat 0.
    EXPECT_EQ(h.sound.played.back(), SeatClip(0, "01.wav"));
}

TEST_F(Offer, TheWildTileKongIsSentAtOnce) {
    c().table.WildTile = 0x45;
    // Two wild tiles lead the hand.
    LocalHand({0x45, 0x45, 0x81, 0x89, 0x43, 0x21, 0x29, 0x11, 0x12, 0x13, 0x14, 0x16, 0x17, 0x17});
    Offer6(0x41);
    Click("Operation", op::kKong);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    // The one-tile kong carries only the tile, in the last value: claim 64 with 0x2045.
    EXPECT_EQ(sent[0].value, (std::array<std::int16_t, 4>{64, 0, 0, 0x2045}));
    // The candidate is slot 4, the first hand slot.
    EXPECT_EQ(c().offer.kongCandidates[0], 4);
    EXPECT_EQ(P(0).Slots[1].State, 6);  // the scratch slot below the hand holds the chosen tile
    EXPECT_EQ(P(0).Slots[1].Image, P(0).Slots[4].Image);
    EXPECT_EQ(c().table.ReplySent, kSet);
}

TEST_F(Offer, SeveralKongCandidatesAreChosenByClickAndAnsweredByKind) {
    c().table.WildTile = 0x29;
    // A pung of 2 characters in slots 1..3; the hand holds a red dragon, the fourth 2
    // characters, four dots 5 and the wild tile.
    P(0).Slots[1] = Slot{3, 0x42, 1};
    P(0).Slots[2] = Slot{3, 0x42, 2};
    P(0).Slots[3] = Slot{3, 0x42, 3};
    P(0).MeldCursor = 6;
    P(0).HandStart = 7;
    LocalHand({0x29, 0x85, 0x85, 0x85, 0x85, 0x42, 0x15, 0x11});
    // 0x61 offers kongs, and with four candidates the kong click opens a chooser instead of
    // sending.
    Offer6(0x61);
    Click("Operation", op::kKong);
    EXPECT_TRUE(Sent().empty());
    // The hand sorts first (wild, dots, characters, honours); then red dragon, added kong,
    // concealed kong, wild tile.
    ASSERT_EQ(c().offer.kongCandidateCount, 4);
    // The candidates are slots 14, 12, 8 and 7, in the order the comment above lists them.
    EXPECT_EQ(c().offer.kongCandidates[0], 14);
    EXPECT_EQ(c().offer.kongCandidates[1], 12);
    EXPECT_EQ(c().offer.kongCandidates[2], 8);
    EXPECT_EQ(c().offer.kongCandidates[3], 7);
    EXPECT_EQ(El("Gang", 0).picture, 201 + 148);
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(El("Gang", k).visible);
    // Only as many chooser buttons show as there are candidates.
    EXPECT_FALSE(El("Gang", 4).visible);

    // Button 2 is slot 8, the first of the four dots 5, so a concealed kong goes out: claim 32
    // with three tagged 0x85 tiles.
    Click("Gang", 2);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].value, (std::array<std::int16_t, 4>{32, 0x2085, 0x2085, 0x2085}));
    // Slot 4 takes state 5 for the concealed kong.
    EXPECT_EQ(P(0).Slots[4].State, 5);
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(El("Gang", k).visible);

    // The same choice on the added kong sends the one-tile kong.
    Offer6(0x61);
    Click("Operation", op::kKong);
    // Button 1 is slot 12, the fourth 2 characters that matches the pung in slots 1 to 3, so the
    // one-tile kong goes out.
    Click("Gang", 1);
    sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].value, (std::array<std::int16_t, 4>{64, 0, 0, 0x2042}));
}

TEST_F(Offer, AnExposedKongOnTheDiscardTakesThreeAlikeFromTheHand) {
    LocalHand({0x21, 0x33, 0x33, 0x33, 0x41});
    // 0x33 is no real tile; any code alike three times will do for the client.
    MiddleDiscard(2, 0x33);
    // 0x11 offers an exposed kong together with the pass.
    Offer6(0x11);
    Click("Operation", op::kKong);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    // The exposed kong is claim 16, with the three alike tiles tagged.
    EXPECT_EQ(sent[0].value, (std::array<std::int16_t, 4>{16, 0x2033, 0x2033, 0x2033}));
    // Meld slots 1 to 3 take state 4.
    for (int s = 1; s <= 3; ++s) EXPECT_EQ(P(0).Slots[static_cast<std::size_t>(s)].State, 4);
}

TEST_F(Offer, TheRightButtonPassesOnAWallTileButNotOnTheOwnHand) {
    LocalHand({0x21, 0x22, 0x23});
    Offer6(0x09);
    // A right click on our own first hand image is ignored.
    Input(InputKind::MouseDown, "MJ_Image", testing::kFirstImageOfView[0], kRightButton);
    EXPECT_TRUE(Sent().empty());
    // A right click on image 5, a wall tile, answers the offer with a pass.
    Input(InputKind::MouseDown, "MJ_Image", 5, kRightButton);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].value[0], claim::kPass);
    EXPECT_FALSE(El("Operation", op::kPass).visible);
}

TEST_F(Offer, TheRightButtonReleasedOnTheTablePassesWhileTheOfferIsOpen) {
    LocalHand({0x21, 0x22, 0x23});
    Offer6(0x09);
    // A right-button release with no element counts as a release on the table.
    InputEvent up{.kind = InputKind::MouseUp, .button = kRightButton};
    OnInput(c(), up);
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_EQ(c().input.InputPhase, phase::kAnswered);
    // The offer is already answered, so a second release sends nothing.
    OnInput(c(), up);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(Offer, EveryAnswerFrameCarriesItsTaggedTilesBigEndian) {
    struct Case {
        void (*send)(Client&);
        std::array<std::uint8_t, 10> bytes;  // command word, then V0..V3 big-endian
    };
    const Case cases[] = {
        {[](Client& cl) { SendPass(cl); }, {0, 7, 0, 1, 0, 0, 0, 0, 0, 0}},
        {[](Client& cl) { SendMeldAnswer(cl, claim::kChow, 0x84, 0x86, 0x85); },
         {0, 7, 0, 4, 0x20, 0x84, 0x20, 0x86, 0x20, 0x85}},
        {[](Client& cl) { SendMeldAnswer(cl, claim::kPung, 0x15, 0x15, 0x15); },
         {0, 7, 0, 8, 0x20, 0x15, 0x20, 0x15, 0x20, 0x15}},
        {[](Client& cl) { SendMeldAnswer(cl, claim::kExposedKong, 0x29, 0x29, 0x29); },
         {0, 7, 0, 16, 0x20, 0x29, 0x20, 0x29, 0x20, 0x29}},
        {[](Client& cl) { SendMeldAnswer(cl, claim::kConcealedKong, 0x41, 0x41, 0x41); },
         {0, 7, 0, 32, 0x20, 0x41, 0x20, 0x41, 0x20, 0x41}},
        {[](Client& cl) { SendOneTileKong(cl, 0x45); }, {0, 7, 0, 64, 0, 0, 0, 0, 0x20, 0x45}},
        {[](Client& cl) { SendWinAnswer(cl); }, {0, 7, 0, 128, 0, 0, 0, 0, 0, 0}},
        {[](Client& cl) { SendDiscard(cl, 0x47); }, {0, 2, 0, 0, 0, 0, 0, 0, 0x40, 0x47}},
    };
    // Seat 4 appears as byte 6 of every frame.
    P(0).Seat = 4;
    for (const Case& k : cases) {
        k.send(c());
        ASSERT_TRUE(OutgoingFramePending(c()));
        const Frame f = TakeOutgoingFrame(c());
        // Bytes 2 and 3 hold the command word: 7 for every answer and 2 for the discard.
        EXPECT_EQ(f[2], k.bytes[0]);
        EXPECT_EQ(f[3], k.bytes[1]);
        EXPECT_EQ(f[5], 0);
        EXPECT_EQ(f[6], 4);
        EXPECT_EQ(f[7], 0);
        // Values V0 to V3 fill bytes 8 to 15, high byte first: the chow tile 0x2084 is 0x20 then
        // 0x84, and the discard is tagged 0x40 instead of 0x20.
        for (std::size_t b = 2; b < k.bytes.size(); ++b)
            EXPECT_EQ(f[6 + b], k.bytes[b]) << "command " << int(k.bytes[1]) << " byte " << 6 + b;
    }
}

}  // namespace
}  // namespace tarvex
