#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "hand/hand_records.hpp"
#include "hand/result_text.hpp"
#include "hand/settlement.hpp"
#include "net/frame.hpp"
#include "result_support.hpp"
#include "ui/result_windows.hpp"
#include "ui/status_area.hpp"
#include "ui/window_frame.hpp"
#include "ui/window_layout.hpp"
#include "ui/window_placement.hpp"

namespace tarvex {
namespace {

using testing::HandResultFrame;
using testing::ResultItemFrames;
using testing::SeatedHarness;
using testing::SeatResult;
using Lines = std::vector<std::string>;

constexpr int kCoins = 1;
constexpr int kBars = 2;

// A won hand: seat 2 wins a plain hand (屁胡) off seat 0, who pays 300 and is capped (金顶);
// seat 1 pays nothing but scored; seat 3 plays in gold bars and is capped too.
class SettlementTest : public ::testing::Test {
  protected:
    SettlementTest() {
        const char* titles[] = {"新手", "高手", "大侠", "富豪"};
        const char* names[] = {"Ann", "Bob", "Cat", "Dan"};
        for (std::size_t v = 0; v < 4; ++v) {
            c.profiles[v].Title = titles[v];
            c.profiles[v].Nickname = names[v];
            c.profiles[v].Balance = 1000;
            c.profiles[v].Points = 500;
        }
        c.profiles[0].Balance = 100;
        c.profiles[0].Points = 50;
        c.hand.HandNumber = 1;
        c.hand.HandInProgress = kSet;
        c.hand.TableResetDone = kSet;
        dir = std::filesystem::temp_directory_path() /
              ("tarvex-settle-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        h.files.programDirectory = dir.string();
    }
    ~SettlementTest() override { std::filesystem::remove_all(dir); }

    void PlayWonHand(std::int64_t payerAmount = -300) {
        h.Deliver({HandResultFrame(0, -10, 4), HandResultFrame(1, 3, 4), HandResultFrame(2, 15, 9),
                   HandResultFrame(3, 0, 2)});
        SeatResult payer, idle, winner, bars;
        payer.items[6] = 1;  // dealt in
        payer.amount = payerAmount;
        payer.capBits = 0x2;
        winner.items[0] = 1;  // 屁胡
        winner.items[1] = 1;  // a red-dragon kong
        winner.items[9] = 1;  // the dealer
        winner.amount = 400;
        bars.capBits = 0x3;
        for (SeatResult* r : {&payer, &idle, &winner, &bars}) {
            r->items[11] = 5;
            r->items[13] = kCoins;
            r->lianlai = 2;
        }
        bars.items[13] = kBars;
        for (int v = 0; v < 4; ++v) {
            const SeatResult* r[] = {&payer, &idle, &winner, &bars};
            h.Deliver(ResultItemFrames(v, *r[v]));
        }
    }

    SeatedHarness h;
    Client& c = h.c();
    std::filesystem::path dir;
};

TEST_F(SettlementTest, ListsCarryBreakdownsCapsAndAlignedSeparators) {
    PlayWonHand();
    EXPECT_EQ(c.table.WinnerSeat, 2) << "the seat with a gain wins when no win was shown";
    EXPECT_EQ(ResultList(c, 0).lines,
              (Lines{"   房间条数： 5", "   连赖  ×4", "--------------------", "[大侠]Cat",
                     "   屁胡：   4", "", "   红中杠： 1 番", "   庄家：   1 番",
                     "--------------------", "[新手]Ann", "   点炮：   1 番", "",
                     "====================", "总分：-10金币", "", "金顶", "最终分：-300金币"}));
    // The winner's own list has no breakdown block; its gain shows no cap.
    EXPECT_EQ(ResultList(c, 2).lines,
              (Lines{"   房间条数： 5", "   连赖  ×4", "", "", "", "", "", "", "", "", "", "",
                     "====================", "总分：15金币", "", "", "最终分：400金币"}));
    // Gold bars: one more space after the colon, and the cap shows whatever the sign.
    const Lines& bars = ResultList(c, 3).lines;
    ASSERT_EQ(bars.size(), 17u);
    EXPECT_EQ(bars[4], "   屁胡：   2") << "the pattern's number is the list's own PairFan";
    EXPECT_EQ(Lines(bars.begin() + 12, bars.end()),
              (Lines{"====================", "总分： 0金条", "", "金顶", "最终分：0金条"}));
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(ResultList(c, s).lines.at(12), "====================") << "list " << s;
    EXPECT_EQ(ResultList(c, 4).lines, Lines{"最终分：-300金币"});
    EXPECT_EQ(ResultList(c, 7).lines, Lines{"最终分：0金条"});
}

TEST_F(SettlementTest, TotalsBalancesPointsWinsAndHistory) {
    PlayWonHand();
    EXPECT_EQ(c.results.MatchTotal, (std::array<std::int64_t, 4>{-300, 0, 400, 0}));
    EXPECT_EQ(c.profiles[0].Balance, 0) << "a balance never goes below 0";
    EXPECT_EQ(c.profiles[0].Points, 1) << "points never go below 1";
    EXPECT_EQ(c.profiles[2].Balance, 1400);
    EXPECT_EQ(c.profiles[2].Points, 900);
    EXPECT_EQ(c.scene.table.At("Cash", 0).text, "0金币");
    EXPECT_EQ(c.scene.table.At("Cash", 3).text, "1000金条");
    // Seat 1 gained nothing but scored: a win; seat 3 neither: a loss.
    EXPECT_EQ((std::array<int, 4>{c.profiles[0].Wins, c.profiles[1].Wins, c.profiles[2].Wins,
                                  c.profiles[3].Wins}),
              (std::array<int, 4>{0, 1, 1, 0}));
    EXPECT_EQ((std::array<int, 4>{c.profiles[0].Losses, c.profiles[1].Losses, c.profiles[2].Losses,
                                  c.profiles[3].Losses}),
              (std::array<int, 4>{1, 0, 0, 1}));
    EXPECT_EQ(HandNumberList(c).lines, Lines{"           1"});
    EXPECT_EQ(HistoryList(c, 0).lines, Lines{"     -300金币"});
    EXPECT_EQ(HistoryList(c, 3).lines, Lines{"        0金条"});
    EXPECT_EQ(HistoryTotal(c, 2).text, "400金币");

    EXPECT_TRUE(ResultWindow(c.scene).visible);
    EXPECT_EQ(StatusLine(c, 0), "请点击【继续】按钮继续游戏！");
    EXPECT_EQ(StatusLine(c, 1), "游戏将在15秒内开始");
    EXPECT_EQ(c.buttons.StartLocked, kClear);
    EXPECT_EQ(c.hand.HandInProgress, kClear);
    EXPECT_EQ(c.hand.TableResetDone, kClear);
    EXPECT_TRUE(SlotOf(c, TickSlotId::RestartCountdown).armed);
    EXPECT_TRUE(std::filesystem::exists(HandRecordPath(c)));

    // A second hand adds to the match totals.
    h.c().hand.HandNumber = 2;
    c.table.WinnerSeat = -1;
    c.results.resultFrameCounter = 0;
    for (auto& items : c.results.ResultItems) items.fill(0);
    PlayWonHand(-50);
    EXPECT_EQ(c.results.MatchTotal[0], -350);
    EXPECT_EQ(HistoryTotal(c, 0).text, "-350金币");
    EXPECT_EQ(HandNumberList(c).lines, (Lines{"           1", "           2"}));
}

// After a hand the result window stands over the table, above the local hand, the operation
// buttons and the discard row, and in front, on every screen; the next deal puts it away, or it
// would take the clicks meant for the offer.
TEST(SettlementPlace, ResultWindowSitsOverTheTableAboveTheHandAndLeavesAtTheNextDeal) {
    for (const auto& [width, height] :
         {std::pair{800, 600}, std::pair{1024, 768}, std::pair{1366, 768}, std::pair{1920, 1080}}) {
        SeatedHarness h;
        Client& c = h.c();
        c.layout.screenWidth = width;
        c.layout.screenHeight = height;
        AdaptWindowToScreen(c);
        c.scene.table.left = 40;  // the player moved the table window
        c.scene.table.top = 20;
        for (int v = 0; v < 4; ++v) h.Deliver(HandResultFrame(v, 0, 0));
        const SceneWindow& score = ResultWindow(c.scene);
        const LayoutState& l = c.layout;
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        ASSERT_TRUE(score.visible) << size;
        EXPECT_TRUE(score.raiseRequested) << size;
        const double tableLeft = c.scene.table.left + l.tableLeft;
        const double tableTop = c.scene.table.top + l.tableTop;
        EXPECT_NEAR(score.left + score.width / 2, tableLeft + l.tableWidth / 2, 1) << size;
        EXPECT_GE(score.top, 0) << size;
        EXPECT_LE(score.top + score.height, tableTop + 0.72 * l.tableHeight + 1) << size;
        // 600 pixels leave no place for its 404 above the hand: it covers the least it can.
        if (height >= 768)
            EXPECT_EQ(CoveredArea(c, score), 0) << size;
        else
            EXPECT_EQ(score.top, 0) << size;
        EXPECT_GE(score.left, 0) << size;
        EXPECT_LE(score.left + score.width, width) << size;

        h.Deliver(testing::ServerFrame(cmd::kNewHand, 1, {0, 3, 4, 0}));
        EXPECT_FALSE(ResultWindow(c.scene).visible) << size;
    }
}

TEST_F(SettlementTest, CountsAtTheirCeilingStayThere) {
    c.profiles[2].Wins = INT32_MAX;
    c.profiles[0].Losses = INT32_MAX;
    PlayWonHand();
    EXPECT_EQ(c.profiles[2].Wins, INT32_MAX);
    EXPECT_EQ(c.profiles[0].Losses, INT32_MAX);
    EXPECT_FALSE(h.process.terminated);
}

TEST_F(SettlementTest, AHandDealtBeforeTheReadyFrameStillSettles) {
    PlayWonHand();
    ASSERT_FALSE(c.hand.HandInProgress);
    // The server deals the next hand at once: no Start, no countdown, nothing prepared.
    h.Deliver(testing::ServerFrame(cmd::kNewHand, testing::SeatBitOfView(1), {1, 2, 3, 4}));
    ASSERT_TRUE(c.hand.HandInProgress);
    const int next = c.hand.HandNumber;
    PlayWonHand();
    EXPECT_FALSE(c.hand.HandInProgress);
    EXPECT_EQ(HistoryList(c, 0).lines.size(), 2u);
    EXPECT_EQ(HandNumberList(c).lines.back(), RightAligned(std::to_string(next), 12));
}

// Amounts travel as a 64-bit magnitude and a sign: every one of them is shown and recorded to its
// last digit. The one magnitude with no positive counterpart (2^63) is held at the top of the
// range, a total that would run past an end stays there, and a wild streak whose multiplier no
// amount can carry is left out; each is said in the log.
TEST_F(SettlementTest, AmountsAreExactToTheEndsOfTheRange) {
    const auto logged = [this](const std::string& part) {
        return std::count_if(h.process.logs.begin(), h.process.logs.end(), [&](const auto& line) {
            return line.find(part) != std::string::npos;
        });
    };
    h.Deliver({HandResultFrame(0, -10, 4), HandResultFrame(1, 3, 4), HandResultFrame(2, 15, 9),
               HandResultFrame(3, 0, 2)});
    for (int v = 0; v < 4; ++v) {
        SeatResult r;
        r.items[13] = kCoins;
        r.lianlai = 255;
        r.amount = v == 0 ? -INT64_MAX : v == 1 ? 9007199254740993 : 0;  // 2^53 + 1
        std::vector<Frame> frames = ResultItemFrames(v, r);
        if (v == 2) frames[3][16 + 7] = 0x80;  // the magnitude 2^63, positive
        h.Deliver(frames);
    }
    EXPECT_EQ(c.results.HandAmount,
              (std::array<std::int64_t, 4>{-INT64_MAX, 9007199254740993, INT64_MAX, 0}));
    EXPECT_EQ(HistoryList(c, 1).lines, Lines{"9007199254740993金币"});
    EXPECT_EQ(HistoryList(c, 2).lines, Lines{"9223372036854775807金币"});
    EXPECT_EQ(HistoryTotal(c, 0).text, "-9223372036854775807金币");
    EXPECT_EQ(c.scene.table.At("Cash", 2).text, "9223372036854775807金币")
        << "the balance is held at the top too";
    EXPECT_EQ(logged("2^63"), 1);
    for (int v = 0; v < 4; ++v) {
        for (const std::string& line : ResultList(c, v).lines)
            EXPECT_EQ(line.find("连赖"), std::string::npos) << line;
    }
    EXPECT_EQ(logged("streak of 255"), 1);
    // The record file holds the same digits.
    std::ifstream file(HandRecordPath(c), std::ios::binary);
    const std::string record((std::istreambuf_iterator<char>(file)), {});
    EXPECT_NE(record.find("9223372036854775807"), std::string::npos);
    EXPECT_NE(record.find("9007199254740993"), std::string::npos);
    EXPECT_EQ(record.find("9223372036854775808"), std::string::npos);

    // A second hand of the same runs the totals into the ends of the range: they stay there.
    c.hand.HandNumber = 2;
    c.table.WinnerSeat = -1;
    c.results.resultFrameCounter = 0;
    for (auto& items : c.results.ResultItems) items.fill(0);
    h.Deliver({HandResultFrame(0, -10, 4), HandResultFrame(1, 3, 4), HandResultFrame(2, 15, 9),
               HandResultFrame(3, 0, 2)});
    for (int v = 0; v < 4; ++v) {
        SeatResult r;
        r.items[13] = kCoins;
        r.amount = v == 0 ? -5 : v == 2 ? 5 : 0;
        h.Deliver(ResultItemFrames(v, r));
    }
    EXPECT_EQ(c.results.MatchTotal[0], INT64_MIN);
    EXPECT_EQ(c.results.MatchTotal[2], INT64_MAX);
    EXPECT_EQ(logged("match total is held"), 2);
}

// A result that comes while the table is minimised (hidden with 隐藏, or by boss mode) is not
// lost: the result window shows it when the table comes back; a won and a drawn hand alike.
TEST_F(SettlementTest, AResultWhileMinimisedIsShownWhenTheTableComesBack) {
    for (const bool drawn : {false, true}) {
        SetMinimised(c, true);
        if (drawn) {
            for (int v = 0; v < 4; ++v) h.Deliver(HandResultFrame(v, 0, 0));
        } else {
            PlayWonHand();
        }
        EXPECT_FALSE(ResultWindow(c.scene).visible) << drawn;
        EXPECT_TRUE(c.results.resultOwed) << drawn;
        SetMinimised(c, false);
        EXPECT_TRUE(ResultWindow(c.scene).visible) << drawn << ": shown when the table is back";
        EXPECT_FALSE(c.results.resultOwed);
        ResultWindow(c.scene).visible = false;
        SetMinimised(c, true);
        SetMinimised(c, false);
        EXPECT_FALSE(ResultWindow(c.scene).visible) << "shown once, not at every restore";
        c.hand.HandNumber = 2;
        c.hand.HandInProgress = kSet;
        c.table.WinnerSeat = -1;
        c.results.resultFrameCounter = 0;
        for (auto& items : c.results.ResultItems) items.fill(0);
    }
}

TEST_F(SettlementTest, NoWinnerLeavesTheBlocksOut) {
    h.Deliver({HandResultFrame(0, -1, 0), HandResultFrame(1, 0, 0), HandResultFrame(2, 0, 0),
               HandResultFrame(3, 0, 0)});
    for (int v = 0; v < 4; ++v) {
        SeatResult r;
        r.items[13] = kCoins;
        r.amount = v == 0 ? -20 : 0;
        h.Deliver(ResultItemFrames(v, r));
    }
    EXPECT_EQ(c.table.WinnerSeat, -1);
    EXPECT_EQ(ResultList(c, 1).lines, (Lines{"   房间条数： 0", "", "====================",
                                             "总分：0金币", "", "", "最终分：0金币"}));
}

TEST_F(SettlementTest, RobbedKongShowsThePayersBlockAndKongLines) {
    h.Deliver({HandResultFrame(0, 20, 3), HandResultFrame(1, -20, 3), HandResultFrame(2, 0, 3),
               HandResultFrame(3, 0, 3)});
    SeatResult robber, robbed, other;
    robber.items[0] = 65;  // 抢杠屁胡
    robber.amount = 200;
    robbed.items[3] = 1;
    robbed.amount = -200;
    for (SeatResult* r : {&robber, &robbed, &other}) r->items[13] = kCoins;
    h.Deliver(ResultItemFrames(0, robber));
    h.Deliver(ResultItemFrames(1, robbed));
    h.Deliver(ResultItemFrames(2, other));
    h.Deliver(ResultItemFrames(3, other));
    // The robber's list shows the payer's block; 杠进 and 杠出 come once in the robber's turn of
    // the seat loop (so the payer's list, not yet begun, opens with it) and again after the totals.
    EXPECT_EQ(
        ResultList(c, 0).lines,
        (Lines{"   房间条数： 0", "--------------------", "[高手]Bob", "   明杠：   1 番",
               "--------------------", "[新手]Ann", "   抢杠屁胡：3", "", "   杠进", "",
               "====================", "总分：20金币", "", "", "   杠进", "最终分：200金币"}));
    EXPECT_EQ(ResultList(c, 1).lines, (Lines{"   杠出", "   房间条数： 0", "", "", "", "", "", "",
                                             "", "", "====================", "总分：-20金币", "",
                                             "", "   杠出", "最终分：-200金币"}));
}

TEST(Settlement, SeparatorsAlignFromNineTwelveTenAndElevenLines) {
    testing::Harness h;
    Client& c = h.c();
    const int own[4] = {9, 12, 10, 11};
    for (int s = 0; s < 4; ++s) {
        Lines& lines = ResultList(c, s).lines;
        lines.assign(static_cast<std::size_t>(own[s] - 1), "x");
        lines.push_back("====================");
        lines.push_back("after");
    }
    AlignSeparators(c, own);
    const std::size_t inserted[4] = {4, 1, 3, 2};
    for (int s = 0; s < 4; ++s) {
        const Lines& lines = ResultList(c, s).lines;
        EXPECT_EQ(lines.size(), static_cast<std::size_t>(own[s]) + 1 + inserted[s]) << s;
        EXPECT_EQ(lines.at(12), "====================") << s;
        EXPECT_EQ(lines.at(static_cast<std::size_t>(own[s]) - 2), "x") << s;
        for (std::size_t i = static_cast<std::size_t>(own[s]) - 1; i < 12; ++i)
            EXPECT_EQ(lines[i], "") << s;
    }
}

TEST(Settlement, CapNamesAndCurrency) {
    EXPECT_STREQ(CapName(1), "封顶");
    EXPECT_STREQ(CapName(2), "金顶");
    EXPECT_STREQ(CapName(4), "光明顶");
    EXPECT_STREQ(CapName(8), "哈巴顶");
    EXPECT_EQ(CapName(3), nullptr);
    EXPECT_EQ(CapName(0), nullptr);
}

}  // namespace
}  // namespace tarvex
