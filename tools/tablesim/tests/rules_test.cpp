// The rule engine on a table of hands: patterns, the 2-5-8 pair, the open meld, wild tiles as
// jokers, kongs and the modifiers; then payments with caps and the wall's two ends.
#include <gtest/gtest.h>

#include "robot.hpp"
#include "rules.hpp"

namespace tablesim {
namespace {

// Builds a meld of the given kind from three listed tiles, with the trailing field set to 0. It is
// also used for kong kinds, still with three tiles.
Meld M(MeldKind kind, Tile a, Tile b, Tile c) {
    return Meld{kind, {a, b, c}, 0};
}
Meld Pung(Tile t) {
    return M(MeldKind::Pung, t, t, t);
}

// One row of the win table. code and hard are compared only when win is expected, so losing rows
// carry 0 and false.
struct HandCase {
    const char* name;
    std::vector<Tile> hand;
    std::vector<Meld> melds;
    Tile wild;
    WinSituation situation;
    bool win;
    int code;
    bool hard;
};

// gtest prints a parameter through PrintTo; printing just the name keeps failure output to one
// line.
void PrintTo(const HandCase& c, std::ostream* os) {
    *os << c.name;
}

class WinTable : public ::testing::TestWithParam<HandCase> {};

TEST_P(WinTable, Evaluates) {
    const HandCase& c = GetParam();
    const WinResult r = EvaluateWin(c.hand, c.melds, c.wild, c.situation);
    EXPECT_EQ(r.win, c.win) << c.name;
    if (c.win) {
        EXPECT_EQ(r.Code(), c.code) << c.name;
        EXPECT_EQ(r.hard, c.hard) << c.name;
    }
}

// Four flags in field order. kSelf sets the first, kKongDraw and kLast each add one more flag to
// it, and kRob sets only the fourth.
const WinSituation kDiscard{};
const WinSituation kSelf{true, false, false, false};
const WinSituation kKongDraw{true, true, false, false};
const WinSituation kLast{true, false, true, false};
const WinSituation kRob{false, false, false, true};

// The same plain hand gives code 1 on a discard, but 17, 33 and 65 under kKongDraw, kLast and
// kRob, and 49 with four claimed melds; each situation lifts the base code by its own amount. Test
// names use the case index, because the readable names contain spaces.
INSTANTIATE_TEST_SUITE_P(
    Hands, WinTable,
    ::testing::Values(
        HandCase{"plain win, 5 dots pair, one open pung",
                 {0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x27, 0x28, 0x29, 0x85, 0x85},
                 {Pung(0x11)},
                 0x17,
                 kDiscard,
                 true,
                 1,
                 true},
        HandCase{"plain shape with a 3 dots pair is no win",
                 {0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x27, 0x28, 0x29, 0x83, 0x83},
                 {Pung(0x11)},
                 0x17,
                 kDiscard,
                 false,
                 0,
                 false},
        HandCase{"plain shape without an open meld is no win",
                 {0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x27, 0x28, 0x29, 0x85, 0x85},
                 {M(MeldKind::ConcealedKong, 0x11, 0x11, 0x11)},
                 0x17,
                 kSelf,
                 false,
                 0,
                 false},
        HandCase{"a wild tile completes a run: not hard",
                 {0x41, 0x42, 0x89, 0x44, 0x45, 0x46, 0x27, 0x28, 0x29, 0x85, 0x85},
                 {Pung(0x11)},
                 0x89,
                 kDiscard,
                 true,
                 1,
                 false},
        HandCase{"a wild tile that also fits as itself: hard",
                 {0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x27, 0x28, 0x29, 0x85, 0x85},
                 {Pung(0x11)},
                 0x29,
                 kDiscard,
                 true,
                 1,
                 true},
        HandCase{"two wild tiles make the 2-5-8 pair",
                 {0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x27, 0x28, 0x29, 0x13, 0x13},
                 {Pung(0x11)},
                 0x13,
                 kDiscard,
                 true,
                 1,
                 false},
        HandCase{"a red dragon in hand blocks every win",
                 {0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x27, 0x28, 0x15, 0x85, 0x85},
                 {Pung(0x11)},
                 0x15,
                 kDiscard,
                 false,
                 0,
                 false},
        HandCase{"all pungs with any pair",
                 {0x42, 0x42, 0x42, 0x23, 0x23, 0x23, 0x11, 0x11, 0x11, 0x87, 0x87},
                 {Pung(0x14)},
                 0x17,
                 kDiscard,
                 true,
                 2,
                 true},
        HandCase{"one suit with runs",
                 {0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x41, 0x41},
                 {M(MeldKind::Chow, 0x42, 0x43, 0x44)},
                 0x17,
                 kDiscard,
                 true,
                 3,
                 true},
        HandCase{"one suit, all pungs",
                 {0x41, 0x41, 0x41, 0x43, 0x43, 0x43, 0x45, 0x45, 0x45, 0x47, 0x47},
                 {Pung(0x49)},
                 0x17,
                 kDiscard,
                 true,
                 6,
                 true},
        HandCase{"honours in any shape",
                 {0x11, 0x11, 0x12, 0x12, 0x12, 0x13, 0x14, 0x14, 0x17, 0x17, 0x13},
                 {Pung(0x16)},
                 0x29,
                 kDiscard,
                 true,
                 4,
                 true},
        HandCase{"honours, all pungs",
                 {0x11, 0x11, 0x11, 0x12, 0x12, 0x12, 0x13, 0x13, 0x13, 0x14, 0x14},
                 {Pung(0x17)},
                 0x29,
                 kDiscard,
                 true,
                 7,
                 true},
        HandCase{"twos, fives and eights in any shape",
                 {0x42, 0x45, 0x48, 0x22, 0x25, 0x28, 0x82, 0x85, 0x88, 0x42, 0x25},
                 {Pung(0x22)},
                 0x17,
                 kDiscard,
                 true,
                 5,
                 true},
        HandCase{"twos, fives and eights, all pungs",
                 {0x42, 0x42, 0x42, 0x25, 0x25, 0x25, 0x88, 0x88, 0x88, 0x85, 0x85},
                 {Pung(0x22)},
                 0x17,
                 kDiscard,
                 true,
                 9,
                 true},
        HandCase{"won on a kong replacement",
                 {0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x27, 0x28, 0x29, 0x85, 0x85},
                 {M(MeldKind::ExposedKong, 0x11, 0x11, 0x11)},
                 0x17,
                 kKongDraw,
                 true,
                 17,
                 true},
        HandCase{"won with the last tile",
                 {0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x27, 0x28, 0x29, 0x85, 0x85},
                 {Pung(0x11)},
                 0x17,
                 kLast,
                 true,
                 33,
                 true},
        HandCase{"four claimed melds, won on a discard",
                 {0x85, 0x85},
                 {Pung(0x11), Pung(0x12), M(MeldKind::Chow, 0x21, 0x22, 0x23), Pung(0x47)},
                 0x17,
                 kDiscard,
                 true,
                 49,
                 true},
        HandCase{"robbed a kong",
                 {0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x27, 0x28, 0x29, 0x85, 0x85},
                 {Pung(0x11)},
                 0x17,
                 kRob,
                 true,
                 65,
                 true},
        HandCase{
            "wrong tile count", {0x85, 0x85, 0x85}, {Pung(0x11)}, 0x17, kDiscard, false, 0, false}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// The wild tile is the tile after the indicator within its group, wrapping at the end. 0x17 goes
// back to 0x16 instead of wrapping onto 0x15, and 0x15 itself maps to 0x16.
TEST(WildTile, FollowsTheIndicatorAndWraps) {
    EXPECT_EQ(WildFromIndicator(0x44), 0x45);
    EXPECT_EQ(WildFromIndicator(0x49), 0x41);  // 9 wraps to 1
    EXPECT_EQ(WildFromIndicator(0x14), 0x11);  // 北 → 東
    EXPECT_EQ(WildFromIndicator(0x11), 0x12);
    EXPECT_EQ(WildFromIndicator(0x16), 0x17);  // 發 → 白
    EXPECT_EQ(WildFromIndicator(0x17), 0x16);  // never the red dragon
    EXPECT_EQ(WildFromIndicator(0x15), 0x16);
}

// A payer's amount is stake × 2^fan. For example, seat 1 at 2 + 1 fan pays 10 × 8 = 80. amount is
// capped but score is not: seat 3 pays 640 while scoring -1280. The winner's amount sums the
// capped payments (1360) and its score sums the uncapped ones (2000).
TEST(Settlement, PaysDoublingPerFanWithTheSingleCap) {
    SettlementInput in;
    in.winner = 0;
    in.win.fan = 2;  // 碰碰胡
    in.stake = 10;
    in.balance = {1000, 1000, 1000, 1000};
    in.items[1][item::kOpenMelds] = 1;  // 2 + 1 → 80
    in.items[2][item::kDealtIn] = 1;    // with 3 open melds: 2 + 4 → 640, just at the cap
    in.items[2][item::kOpenMelds] = 3;
    in.items[3][item::kRedKongs] = 4;  // 2 + 4 + 1 dealer → 7 fan: 1280, capped at 640
    in.items[3][item::kDealer] = 1;
    in.opened = {true, true, true, false};
    const auto out = Settle(in);
    EXPECT_EQ(out[1].amount, -80);
    EXPECT_EQ(out[2].amount, -640);
    EXPECT_EQ(out[2].capBits, 0);
    EXPECT_EQ(out[3].amount, -640);
    EXPECT_EQ(out[3].capBits, cap::kSingle);
    EXPECT_EQ(out[3].score, -1280);
    EXPECT_EQ(out[0].amount, 80 + 640 + 640);
    EXPECT_EQ(out[0].score, 80 + 640 + 1280);
    EXPECT_EQ(out[0].capBits, 0);
    EXPECT_EQ(out[3].pairFan, 7);
    EXPECT_EQ(out[0].pairFan, 2);
}

// Each payer reaches 7 fan, 1280 before the single cap. With every payer opened, all three pay the
// gold cap of 800. With none opened, the same fan pays 1000 each. At 10 fan (10240) each pays
// 1280. The cap bits are read from different seats in each step.
TEST(Settlement, AllThreeCappedPayTheTableCaps) {
    SettlementInput in;
    in.winner = 2;
    in.stake = 10;
    in.balance = {100000, 100000, 100000, 100000};
    in.win.fan = 4;
    for (int s : {0, 1, 3}) in.items[s][item::kOpenMelds] = 3;  // 7 fan each: over 640
    in.opened = {true, true, false, true};
    auto out = Settle(in);
    for (int s : {0, 1, 3}) EXPECT_EQ(out[s].amount, -800) << s;  // 金顶
    EXPECT_EQ(out[2].capBits, cap::kGold);

    in.opened = {false, false, false, false};
    // The comma operator clears the open melds and sets the red kongs for each payer in one
    // statement.
    for (int s : {0, 1, 3}) in.items[s][item::kOpenMelds] = 0, in.items[s][item::kRedKongs] = 3;
    out = Settle(in);
    for (int s : {0, 1, 3}) EXPECT_EQ(out[s].amount, -1000) << s;  // 光明顶
    EXPECT_EQ(out[0].capBits, cap::kBright);

    for (int s : {0, 1, 3}) in.items[s][item::kRedKongs] = 6;  // 10 fan: 10240 ≥ 4 × 1280
    out = Settle(in);
    for (int s : {0, 1, 3}) EXPECT_EQ(out[s].amount, -1280) << s;  // 哈巴顶
    EXPECT_EQ(out[2].capBits, cap::kHaba);
}

// At 1 fan each of the three seats would owe 10 × 2 = 20, and with a single payer that is 60 in
// all. Payer 3 has only 25, so it pays 25, and the winner receives exactly what was paid.
TEST(Settlement, OnePayerPaysForAllAndNobodyPaysMoreThanTheyHave) {
    SettlementInput in;
    in.winner = 1;
    in.payer = 3;
    in.stake = 10;
    in.win.fan = 1;
    in.balance = {1000, 1000, 1000, 25};
    const auto out = Settle(in);
    EXPECT_EQ(out[0].amount, 0);
    EXPECT_EQ(out[2].amount, 0);
    EXPECT_EQ(out[3].amount, -25);  // owed 60, had 25
    EXPECT_EQ(out[1].amount, 25);
}

TEST(Wall, BackEndTakesUpperThenLowerTileOfEachStack) {
    EXPECT_EQ(Wall::BackPosition(0), 134);
    EXPECT_EQ(Wall::BackPosition(1), 135);
    EXPECT_EQ(Wall::BackPosition(2), 132);
    EXPECT_EQ(Wall::BackPosition(3), 133);
    std::array<Tile, kWallSize> tiles{};
    // TileOfKind(i / 4) gives four consecutive copies of each kind, which fills all 136 positions.
    for (int i = 0; i < kWallSize; ++i) tiles[i] = TileOfKind(i / 4);
    Wall w;
    w.Set(tiles);
    EXPECT_EQ(w.DrawFront(), tiles[0]);
    EXPECT_EQ(w.DrawBack(), tiles[134]);
    // NextTiles does not draw: position 135 is still drawn from the back further down. Its first
    // two entries come from the back positions, the third from the front.
    const auto next = w.NextTiles(5);
    ASSERT_EQ(next.size(), 5u);
    EXPECT_EQ(next[0], tiles[135]);
    EXPECT_EQ(next[1], tiles[132]);
    EXPECT_EQ(next[2], tiles[1]);
    // drawn starts at 2 for the DrawFront and DrawBack already made; the front then runs up to
    // position 134, which the back took.
    int drawn = 2;
    while (w.CanDrawFront()) w.DrawFront(), ++drawn;
    EXPECT_EQ(drawn, kWallSize - 1);  // the front stops at 134, which the back took
    ASSERT_TRUE(w.CanDrawBack());
    EXPECT_EQ(w.DrawBack(), tiles[135]);
    EXPECT_EQ(w.Remaining(), 0);
    EXPECT_FALSE(w.CanDrawBack());
}

// After one back draw at position 134, the front draws positions 0 to 133, which is 134 tiles.
TEST(Wall, TheFrontStopsWhereTheBackHasTakenATile) {
    std::array<Tile, kWallSize> tiles{};
    for (int i = 0; i < kWallSize; ++i) tiles[i] = TileOfKind(i / 4);
    Wall w;
    w.Set(tiles);
    w.DrawBack();  // position 134
    int drawn = 0;
    while (w.CanDrawFront()) w.DrawFront(), ++drawn;
    EXPECT_EQ(drawn, 134);  // position 135 stays: the client's front would reach 134 first
    EXPECT_EQ(w.Remaining(), 1);
}

// With three copies of the wild tile in hand, the robot discards something else, here the single
// 0x11.
TEST(Robot, NeverThrowsAWildTileWhileAnotherIsLeft) {
    const std::vector<Tile> hand = {0x45, 0x45, 0x45, 0x11, 0x21, 0x22, 0x23};
    EXPECT_NE(ChooseDiscard(hand, 0x45), 0x45);
    EXPECT_EQ(ChooseDiscard(hand, 0x45), 0x11);  // the lone honour goes first
}

// With 0x85 as the second argument, the hand gives three pairs, the first being 0x83 and 0x84.
// Making 0x84 the wild tile removes every pair that uses it, and 0x11 never forms a pair.
TEST(Robot, ChowPairsExcludeWildTilesAndHonours) {
    const std::vector<Tile> hand = {0x83, 0x84, 0x86, 0x87, 0x11};
    const auto pairs = ChowPairs(hand, 0x85, 0x17);
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[0], std::make_pair(Tile{0x83}, Tile{0x84}));
    EXPECT_TRUE(ChowPairs(hand, 0x85, 0x84).size() == 1);  // 4 dots is wild: only 6-7
    EXPECT_TRUE(ChowPairs(hand, 0x11, 0x17).empty());
}

}  // namespace
}  // namespace tablesim
