#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/state_snapshot.hpp"
#include "hand/hand_reset.hpp"
#include "hand/table_input.hpp"
#include "table_fixture.hpp"
#include "turn/mirror_audit.hpp"
#include "ui/status_area.hpp"

namespace tarvex {
namespace {

using testing::TableTest;

constexpr std::array<std::int16_t, 14> kLocalDeal{0x21, 0x22, 0x23, 0x24, 0x41, 0x42, 0x43,
                                                  0x44, 0x81, 0x82, 0x83, 0x11, 0x11, 0x86};

// A frame as the tick takes it: parsed, dispatched, then audited.
class Audit : public TableTest {
  protected:
    void SetUp() override {
        TableTest::SetUp();
        h.socket.connected = true;
    }
    void F(int command, int view, std::array<std::int16_t, 4> values = {}) {
        Feed(command, view, values);
        AuditReceivedFrame(c(), c().frames.Header);
    }
    // A new hand dealt by the dealer at view 0, then the wild tile 0x45 named by 0x44.
    void DealHand() {
        F(4, 0, {1, 1, 1, 1});
        for (int round = 0; round < 3; ++round) {
            for (int view : {0, 3, 2, 1}) {
                std::array<std::int16_t, 4> v{};
                if (view == 0) std::copy_n(kLocalDeal.begin() + 4 * round, 4, v.begin());
                F(1, view, v);
            }
        }
        for (int view : {0, 3, 2, 1})
            F(5, view, {0, 0, 0, view == 0 ? kLocalDeal[12] : std::int16_t{0}});
        F(5, 0, {0, 0, 0, kLocalDeal[13]});
        F(14, 0, {0, 0, 0x45, 0x44});
    }
    // The local player discards the tile in its last hand slot, as a click does.
    void LocalDiscard() {
        F(6, 0, {0x02, 0, 0, 0});
        const PlayerRecord& r = P(0);
        const Slot& last = r.Slots[static_cast<std::size_t>(r.HandStart + r.HandCount - 1)];
        const std::int16_t tile = last.Tile;
        TileClicked(c(), last.Image, false);
        F(2, 0, {0, 0, 0, static_cast<std::int16_t>(0x4000 | tile)});
    }
    void DealAndDiscard() {
        DealHand();
        LocalDiscard();
    }
    const AuditState& A() { return c().audit; }
};

// Draws, discards, a pung, a concealed kong with its replacement from the back end, a red
// dragon set aside: the table adds up after every one of them.
TEST_F(Audit, AHandPlayedByTheRulesAddsUpAfterEveryFrame) {
    DealHand();
    LocalDiscard();
    F(5, 3, {});
    F(2, 3, {0, 0, 0, 0x29});
    F(7, 2, {8, 0x29, 0x29, 0x29});  // view 2 pungs it
    F(2, 2, {0, 0, 0, 0x88});
    F(5, 1, {});
    F(7, 1, {32, 0x13, 0x13, 0x13});  // a concealed kong: the fourth lies face down
    F(5, 1, {});                      // its replacement, from the back end
    F(7, 1, {64, 0, 0, 0x15});        // a red dragon set aside
    F(5, 1, {});
    F(2, 1, {0, 0, 0, 0x17});
    F(5, 0, {0, 0, 0, 0x49});
    EXPECT_EQ(A().desyncs, 0u) << A().lastProblem;
    EXPECT_EQ(A().checks, 32u);
    EXPECT_EQ(AuditTable(c()), "");
    EXPECT_EQ(P(1).RedDragonKongs, 1);
    EXPECT_EQ(c().table.HiddenKongCount, 1);
    EXPECT_EQ(WallTilesLeft(c().table), 136 - 53 - 1 - 5);
    for (const std::string& line : h.process.logs)
        EXPECT_EQ(line.find("desync"), std::string::npos);
}

struct Step {
    int command;
    int view;
    std::array<std::int16_t, 4> values;
};
struct BrokenHand {
    const char* what;
    std::vector<Step> steps;  // after the deal, the wild tile and the dealer's discard
    const char* problem;      // a word of what disagreed
};

class AuditBrokenHand : public Audit, public ::testing::WithParamInterface<BrokenHand> {};

// Frame sequences no server sends: each is caught after the frame that broke the table, and
// not before.
TEST_P(AuditBrokenHand, IsCaughtAtTheFrameThatBrokeTheTable) {
    const BrokenHand& k = GetParam();
    DealAndDiscard();
    ASSERT_EQ(A().desyncs, 0u) << A().lastProblem;
    for (std::size_t i = 0; i < k.steps.size(); ++i) {
        const Step& s = k.steps[i];
        F(s.command, s.view, s.values);
        if (i + 1 < k.steps.size()) {
            ASSERT_EQ(A().desyncs, 0u) << "step " << i << ": " << A().lastProblem;
        }
    }
    ASSERT_EQ(A().desyncs, 1u);
    EXPECT_EQ(A().firstDesyncFrame, c().frames.parsedFrames);
    EXPECT_NE(A().lastProblem.find(k.problem), std::string::npos) << A().lastProblem;
    const std::string log = h.process.logs.empty() ? "" : h.process.logs.back();
    EXPECT_NE(log.find("desync after frame " + std::to_string(c().frames.parsedFrames)),
              std::string::npos)
        << log;
}

INSTANTIATE_TEST_SUITE_P(Sequences, AuditBrokenHand,
                         ::testing::Values(BrokenHand{"a discard by a seat that did not draw",
                                                      {{2, 2, {0, 0, 0, 0x21}}},
                                                      "tiles in hand"},
                                           BrokenHand{"two seats drawing in one turn",
                                                      {{5, 3, {}}, {5, 2, {}}},
                                                      "hold 14"},
                                           BrokenHand{"a discard claimed twice",
                                                      {{5, 3, {}},
                                                       {2, 3, {0, 0, 0, 0x29}},
                                                       {7, 2, {8, 0x29, 0x29, 0x29}},
                                                       {7, 1, {8, 0x29, 0x29, 0x29}}},
                                                      "used twice"},
                                           BrokenHand{"a kong whose replacement never came",
                                                      {{5, 3, {}},
                                                       {2, 3, {0, 0, 0, 0x29}},
                                                       {7, 2, {16, 0x29, 0x29, 0x29}},
                                                       {2, 2, {0, 0, 0, 0x88}}},
                                                      "tiles in hand"}));

TEST_F(Audit, ALocalHandTileTheDealNeverNamedIsCaught) {
    F(4, 0, {1, 1, 1, 1});
    F(1, 0, {0x21, 0x22, 0x23, 0x24});
    EXPECT_EQ(A().desyncs, 0u);
    F(1, 0, {0x25, 0x00, 0x27, 0x28});
    EXPECT_EQ(A().desyncs, 1u);
    EXPECT_NE(A().lastProblem.find("holds no tile"), std::string::npos) << A().lastProblem;
}

TEST_F(Audit, ADesyncIsLoggedOnceAHandShownOnceAndCountedInTheSnapshot) {
    const auto logged = [&] {
        std::size_t n = 0;
        for (const std::string& line : h.process.logs)
            n += line.find("desync") != std::string::npos;
        return n;
    };
    DealAndDiscard();
    F(5, 3, {});
    F(5, 2, {});  // the table no longer adds up from here on
    F(5, 1, {});
    ASSERT_EQ(A().desyncs, 2u);
    EXPECT_EQ(logged(), 1u);
    const std::string shown = StatusLine(c(), 0) + "|" + StatusLine(c(), 1);
    EXPECT_NE(shown.find("不一致"), std::string::npos) << shown;
    SetStatusLine(c(), 0, "");
    SetStatusLine(c(), 1, "");
    F(23, 1, {0, 0, 0, 1});
    EXPECT_EQ(StatusLine(c(), 0) + StatusLine(c(), 1), "") << "shown once";
    const std::string json = StateSnapshotJson(c());
    EXPECT_NE(json.find("\"audit\":{\"Checks\":"), std::string::npos);
    EXPECT_NE(json.find("\"Desyncs\":3"), std::string::npos);
    // The next hand starts clean and logs its own first desync.
    F(9, 0, {});
    PrepareNextHand(c(), false);
    DealAndDiscard();
    EXPECT_EQ(A().desyncs, 3u) << A().lastProblem;
    F(5, 3, {});
    F(5, 2, {});
    EXPECT_EQ(logged(), 2u);
}

TEST_F(Audit, NothingIsCheckedBetweenHands) {
    F(20, 0, {});
    F(23, 1, {0, 0, 0, 1});
    EXPECT_EQ(A().checks, 0u);
    DealHand();
    const std::uint64_t during = A().checks;
    F(9, 0, {});
    F(23, 1, {0, 0, 0, 1});
    EXPECT_EQ(A().checks, during);
}

}  // namespace
}  // namespace tarvex
