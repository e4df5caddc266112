/*
 * Feeds command-9 hand-result frames and command-17 result-item frames into a seated client and
 * checks what it decodes and shows. Four command-9 frames with all-zero scores end the hand as
 * drawn at once, while a non-zero score leaves settlement to the item frames. Item frames fill a
 * per-seat array whose entry 16 counts the frames received. Their fourth frame also carries the
 * amount, sign, streak, cap bits and level text. BreakdownTest fills those arrays directly and
 * checks the fan lines that Breakdown writes into one list.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "hand/breakdown.hpp"
#include "hand/result_frames.hpp"
#include "result_support.hpp"
#include "ui/result_windows.hpp"
#include "ui/status_area.hpp"

namespace tarvex {
namespace {

using testing::HandResultFrame;
using testing::ResultItemFrames;
using testing::SeatedHarness;
using testing::SeatResult;

// Lists 0 to 3 hold each seat's breakdown and lists 4 to 7 its final amount line, as the
// drawn-hand test reads them.
std::vector<std::string> Lines(Client& c, int list) {
    return ResultList(c, list).lines;
}

TEST(HandResult, FourZeroScoresShowTheDrawnHand) {
    SeatedHarness h;
    Client& c = h.c();
    c.hand.HandNumber = 3;
    c.hand.HandInProgress = kSet;
    c.hand.TableResetDone = kSet;
    c.buttons.StartLocked = kSet;
    for (int v = 0; v < 3; ++v) h.Deliver(HandResultFrame(v, 0, 0));
    EXPECT_FALSE(ResultWindow(c.scene).visible) << "nothing before the fourth frame";
    EXPECT_TRUE(HandNumberList(c).lines.empty());
    h.Deliver(HandResultFrame(3, 0, 0));

    // The fourth zero frame settles the hand: the frame counter is reset, the hand and start flags
    // are cleared, the result window is shown and the countdown is armed at 15.
    EXPECT_EQ(c.results.resultFrameCounter, 0);
    EXPECT_EQ(c.hand.HandInProgress, kClear);
    EXPECT_EQ(c.hand.TableResetDone, kClear);
    EXPECT_EQ(c.buttons.StartLocked, kClear);
    EXPECT_TRUE(ResultWindow(c.scene).visible);
    // The hand number is right-aligned in 12 columns.
    EXPECT_EQ(HandNumberList(c).lines, std::vector<std::string>{"           3"});
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(Lines(c, s), std::vector<std::string>{"      黄  庄"});
        EXPECT_EQ(Lines(c, s + 4), std::vector<std::string>{"最终分：0金币"});
        EXPECT_EQ(HistoryList(c, s).lines, std::vector<std::string>{"        0金币"});
    }
    EXPECT_EQ(StatusLine(c, 0), "请点击【继续】按钮继续游戏！");
    EXPECT_EQ(StatusLine(c, 1), "游戏将在15秒内开始");
    EXPECT_EQ(c.input.CountdownSeconds, 15);
    EXPECT_TRUE(SlotOf(c, TickSlotId::RestartCountdown).armed);
    // A drawn hand adds nothing to the match totals.
    EXPECT_EQ(c.results.MatchTotal, (std::array<std::int64_t, 4>{0, 0, 0, 0}));
}

TEST(HandResult, ANonZeroScoreWaitsForTheItemFrames) {
    SeatedHarness h;
    Client& c = h.c();
    // A score of 12 at view 1 makes this a won hand, so the fourth frame neither shows the window
    // nor arms the countdown.
    h.Deliver({HandResultFrame(0, 0, 0), HandResultFrame(1, 12, 0), HandResultFrame(2, 0, 0),
               HandResultFrame(3, 0, 0)});
    EXPECT_FALSE(ResultWindow(c.scene).visible);
    EXPECT_TRUE(HandNumberList(c).lines.empty());
    EXPECT_FALSE(SlotOf(c, TickSlotId::RestartCountdown).armed);
    EXPECT_EQ(c.results.resultFrameCounter, 0);
}

TEST(HandResult, ObserverSeesTheDrawnHandWithoutCountdownAndBossModeHidesNoState) {
    SeatedHarness h;
    Client& c = h.c();
    // An observer gets the drawn-hand lines but no countdown, and with boss mode also set the
    // window stays hidden.
    c.table.ObserverMode = kSet;
    c.input.BossMode = kSet;
    for (int v = 0; v < 4; ++v) h.Deliver(HandResultFrame(v, 0, 0));
    EXPECT_FALSE(SlotOf(c, TickSlotId::RestartCountdown).armed);
    EXPECT_FALSE(ResultWindow(c.scene).visible);
    EXPECT_EQ(Lines(c, 2), std::vector<std::string>{"      黄  庄"});
}

TEST(HandResult, PairFanIsASignedByteAndScoresAreSigned64BitAmounts) {
    struct Case {
        int fanByte;
        std::int16_t pairFan;
    };
    // The cases fix the fan byte's mapping: 200 gives -56, 129 gives -127 and 255 gives -1, while
    // 128 and 4 stay as they are; the score -300 is rebuilt from its magnitude with V1 = 0.
    for (const Case& k :
         {Case{200, -56}, Case{128, 128}, Case{129, -127}, Case{4, 4}, Case{255, -1}}) {
        SeatedHarness h;
        h.Deliver(HandResultFrame(1, -300, k.fanByte));
        EXPECT_EQ(h.c().results.PairFan[1], k.pairFan) << "V3 = " << k.fanByte;
        EXPECT_EQ(h.c().table.Players[1].HandScore, -300);
    }
    SeatedHarness h;
    // A two's-complement payload with V1 = 1 is taken as it stands.
    Frame f = HandResultFrame(2, 0, 0);
    // PutAmount overwrites the zero magnitude with the eight little-endian bytes of -70000 while
    // V1 stays 1.
    testing::PutAmount(f, -70000);
    h.Deliver(f);
    EXPECT_EQ(h.c().table.Players[2].HandScore, -70000);
}

TEST(HandResult, AScoreBeyond32BitsTakesTheFatalPath) {
    struct Case {
        std::int64_t magnitude;  // as the payload carries it
        std::int16_t v1;         // 0: negative
        bool fatal;
    };
    // The V1 sign is applied to the magnitude and the result must fit a signed 32-bit score. 2^32
    // with V1 = 1 is too large, -2^31 taken as it stands fits, and 2^31 - 1 negated gives
    // -2147483647, which fits.
    const Case cases[] = {
        {0x100000000LL, 1, true},
        {INT64_MIN, 0, true},  // its negation does not exist
        {INT64_MIN, 1, true},
        {-2147483648LL, 0, true},  // negated it is one past the largest 32-bit score
        {-2147483648LL, 1, false},
        {2147483647LL, 0, false},
    };
    for (const Case& k : cases) {
        SeatedHarness h;
        // V1 goes in the second value slot, so each case carries its own sign.
        Frame f = testing::ServerFrame(9, testing::SeatBitOfView(0), {0, k.v1, 0, 0});
        testing::PutAmount(f, k.magnitude);
        h.Deliver(f);
        // terminated records whether the fatal path ran.
        EXPECT_EQ(h.process.terminated, k.fatal) << k.magnitude << " with V1 " << k.v1;
    }
}

TEST(HandResult, ResultFrameClearsTheSeatsTwoLists) {
    SeatedHarness h;
    Client& c = h.c();
    ResultList(c, 1).lines = {"old"};
    ResultList(c, 5).lines = {"old"};
    ResultList(c, 2).lines = {"kept"};
    // View 1's result frame empties lists 1 and 5 and leaves other seats' lists alone.
    h.Deliver(HandResultFrame(1, 5, 0));
    EXPECT_TRUE(Lines(c, 1).empty());
    EXPECT_TRUE(Lines(c, 5).empty());
    EXPECT_EQ(Lines(c, 2), std::vector<std::string>{"kept"});
}

TEST(ResultItems, CapBitsGiveTheCapKind) {
    struct Case {
        int bits;
        int kind;
    };
    // Each kind is the highest set bit of the cap bits: 0x6 and 0x7 give 4, while 0x9 and 0xF give
    // 8.
    for (const Case& k : {Case{0x6, 4}, Case{0x3, 2}, Case{0x9, 8}, Case{0x1, 1}, Case{0x2, 2},
                          Case{0x7, 4}, Case{0xF, 8}}) {
        EXPECT_EQ(CapKindOfBits(k.bits), k.kind) << "bits " << k.bits;
    }
    // Through the frames, and a cap of 0 leaves the kind unchanged.
    SeatedHarness h;
    Client& c = h.c();
    c.results.CapKind[2] = 2;
    SeatResult capped;
    capped.capBits = 0x6;
    // The cap bits ride in the high byte of V3 in the fourth item frame. The all-zero SeatResult
    // for view 2 leaves that seat's earlier kind of 2.
    h.Deliver(ResultItemFrames(1, capped));
    h.Deliver(ResultItemFrames(2, SeatResult{}));
    EXPECT_EQ(c.results.CapKind[1], 4);
    EXPECT_EQ(c.results.CapKind[2], 2);
}

TEST(ResultItems, DecodeItemsAmountLianlaiLevelTextAndCustomLabel) {
    SeatedHarness h;
    Client& c = h.c();
    SeatResult r;
    // Items travel four per frame. In the fourth frame, the low byte of item 14 and all of item 15
    // are replaced by the sign, the streak and the cap bits.
    r.items = {8, 2, 0, 1, 0, 0, 1, 3, 0, 1, 0, 5, -2, 1, 0, 0};
    r.items[0] = 0x0108;  // the server names the pattern
    r.amount = -1234567890123LL;
    r.lianlai = 3;
    r.levelGbk = {0xD6, 0xD0, 0xBC, 0xB6};  // 中级
    std::vector<Frame> frames = ResultItemFrames(3, r);
    const std::vector<std::uint8_t> label = {0xC6, 0xE6, 0xBA, 0xFA, 'X'};  // 奇胡X
    // The custom label is written into the first frame's payload from offset 16.
    for (std::size_t i = 0; i < label.size(); ++i) frames[0][16 + i] = label[i];
    h.Deliver(frames);

    const auto& items = c.results.ResultItems[3];
    EXPECT_EQ(items[0], 0x0108);
    EXPECT_EQ(items[12], -2) << "command 17 carries full signed 16-bit values";
    // Entry 16 counts the seat's item frames, four here.
    EXPECT_EQ(items[16], 4);
    // ResultItem reads the low byte only: 0x0108 gives 8.
    EXPECT_EQ(ResultItem(c, 3, 0), 8);
    EXPECT_EQ(c.results.CustomPatternLabel, "奇胡X");
    // HandAmount is compared as a double.
    EXPECT_DOUBLE_EQ(c.results.HandAmount[3], -1234567890123.0);
    EXPECT_EQ(c.results.LianlaiCount, 3);
    EXPECT_EQ(c.profiles[3].LevelText, "中级");
    EXPECT_EQ(c.scene.table.At("Level", 3).text, "中级");
    EXPECT_EQ(c.results.resultFrameCounter, 4);
}

TEST(ResultItems, AFifthFrameOfASeatOnlyCounts) {
    SeatedHarness h;
    Client& c = h.c();
    SeatResult r;
    r.items[0] = 1;
    h.Deliver(ResultItemFrames(0, r));
    // A fifth frame for view 0 (seat bit 1) raises the count to 5 but leaves the stored items as
    // they were.
    h.Deliver(testing::ServerFrame(cmd::kResultItems, 1, {9, 9, 9, 9}));
    EXPECT_EQ(c.results.ResultItems[0][0], 1);
    EXPECT_EQ(c.results.ResultItems[0][16], 5);
}

class BreakdownTest : public ::testing::Test {
  protected:
    // Writes the pattern code to entry 0 and the ten item values to entries 1 to 10 of one view's
    // array.
    void SetItems(int view, int code, std::array<int, 10> items) {
        auto& r = c.results.ResultItems[static_cast<std::size_t>(view)];
        r[0] = static_cast<std::int16_t>(code);
        for (std::size_t i = 0; i < 10; ++i) r[i + 1] = static_cast<std::int16_t>(items[i]);
    }
    testing::Harness h;
    Client& c = h.c();
};

TEST_F(BreakdownTest, KongWinGivesSevenLines) {
    // Code 17 names 杠开 with list 0's own PairFan. Items 1, 3, 7 and 9 print their fan, item 6
    // prints a bare 点炮 line, and an empty line follows the pattern line.
    SetItems(2, 17, {2, 0, 1, 0, 0, 1, 3, 0, 1, 0});
    c.table.WinnerSeat = 2;
    c.results.PairFan[0] = 4;
    Breakdown(c, 0, 2);
    EXPECT_EQ(Lines(c, 0),
              (std::vector<std::string>{"   杠开：   4", "", "   红中杠： 2 番", "   明杠：   1 番",
                                        "   点炮", "   开口：   3 番", "   庄家：   1 番"}));
}

TEST_F(BreakdownTest, DealtInLineNamesItsFanAfterAPlainWin) {
    // With the plain-win code 1 the same items give a 点炮 line with its fan, and the pattern line
    // shows PairFan -56 as it stands.
    SetItems(2, 1, {2, 0, 1, 0, 0, 1, 3, 0, 1, 0});
    c.table.WinnerSeat = 2;
    c.results.PairFan[1] = -56;
    Breakdown(c, 1, 2);
    EXPECT_EQ(Lines(c, 1), (std::vector<std::string>{"   屁胡：   -56", "", "   红中杠： 2 番",
                                                     "   明杠：   1 番", "   点炮：   1 番",
                                                     "   开口：   3 番", "   庄家：   1 番"}));
    // The loser's own list: no pattern line, and its dealt-in line follows the winner's code.
    SetItems(3, 0, {0, 0, 0, 0, 0, 1, 0, 0, 0, 0});
    Breakdown(c, 3, 3);
    EXPECT_EQ(Lines(c, 3), std::vector<std::string>{"   点炮：   1 番"});
}

TEST_F(BreakdownTest, EveryItemLineAndTheOtherPatterns) {
    // With all ten items set, items 5, 9 and 10 print 1 番 whatever their value, items 6 and 8
    // print their name alone, and the rest print their value.
    SetItems(0, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    Breakdown(c, 0, 0);
    EXPECT_EQ(Lines(c, 0),
              (std::vector<std::string>{"   红中杠： 1 番", "   赖子杠： 2 番", "   明杠：   3 番",
                                        "   暗杠：   4 番", "   硬胡：   1 番", "   点炮",
                                        "   开口：   7 番", "   包胡", "   庄家：   1 番",
                                        "   自摸：   1 番"}));
    // Only the low byte of an item counts: 0x0100 is 0, no line.
    ResultList(c, 1).lines.clear();
    // 0x0100 + 64 reduces to code 64 (抢杠), which prints the PairFan of 2 with no padding after the
    // colon.
    SetItems(1, 0x0100 + 64, {0x0100, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    c.results.PairFan[1] = 2;
    Breakdown(c, 1, 1);
    EXPECT_EQ(Lines(c, 1), (std::vector<std::string>{"   抢杠：2", ""}));
    // The custom pattern: its label alone; a code without a label: no pattern line.
    c.results.CustomPatternLabel = "   奇胡";
    ResultList(c, 1).lines.clear();
    SetItems(1, 8, {});
    Breakdown(c, 1, 1);
    EXPECT_EQ(Lines(c, 1), (std::vector<std::string>{"   奇胡", ""}));
    // Codes without a table entry give nullptr.
    for (int code : {0, 10, 24, 56, 72, 80, 255}) EXPECT_EQ(PatternLabel(code), nullptr) << code;
    EXPECT_STREQ(PatternLabel(57), "   全求人将一色碰碰胡：");
    EXPECT_STREQ(PatternLabel(2), "   碰碰胡： ");
}

}  // namespace
}  // namespace tarvex
