#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "hand/clear_table.hpp"
#include "net/frame.hpp"
#include "table_fixture.hpp"
#include "ui/scene_names.hpp"

namespace tarvex {
namespace {

using testing::kSeatOfView;

class WallCounter : public testing::TableTest {
  protected:
    const Element* Label() {
        const ElementFamily* f = c().scene.table.FindFamily(names::kShengPai);
        return f == nullptr ? nullptr : &f->items.at(0);
    }
    std::string Shown() {
        const Element* e = Label();
        return e != nullptr && e->visible ? e->text : "(hidden)";
    }
    static std::string Count(int n) { return "剩余 " + std::to_string(n) + " 张"; }
    void Deal() {
        Feed(cmd::kNewHand, 0, {1, 1, 1, 1});
        for (int round = 0; round < 3; ++round) {
            for (int view : {0, 3, 2, 1}) Feed(cmd::kDeal, view, {0x21, 0x22, 0x23, 0x24});
        }
        for (int view : {0, 3, 2, 1}) Feed(cmd::kDraw, view, {0, 0, 0, 0x31});
        Feed(cmd::kDraw, 0, {0, 0, 0, 0x32});
    }
};

// The count follows the wall's two ends through a hand: the deal, the indicator, draws from the
// front and replacement draws from the back end after kongs, and the table cleared.
TEST_F(WallCounter, FollowsEveryTileThatLeavesTheWall) {
    EXPECT_EQ(Label(), nullptr) << "no counter before the first wall";
    Feed(cmd::kNewHand, 0, {1, 1, 1, 1});
    EXPECT_EQ(Shown(), Count(136));
    for (int round = 0; round < 3; ++round) {
        for (int view : {0, 3, 2, 1}) Feed(cmd::kDeal, view, {0x21, 0x22, 0x23, 0x24});
    }
    EXPECT_EQ(Shown(), Count(136 - 48));
    for (int view : {0, 3, 2, 1}) Feed(cmd::kDraw, view, {0, 0, 0, 0x31});
    Feed(cmd::kDraw, 0, {0, 0, 0, 0x32});
    EXPECT_EQ(Shown(), Count(136 - 53));
    Feed(cmd::kWildTile, 0, {0, 0, 0x45, 0x44});
    EXPECT_EQ(Shown(), Count(82)) << "the indicator is the next tile of the front";
    Feed(cmd::kDiscard, 0, {0, 0, 0, 0x4000 | 0x21});
    Feed(cmd::kClaim, 1, {32, 0x29, 0x29, 0x29});  // a concealed kong by view 1
    EXPECT_EQ(Shown(), Count(82)) << "a kong itself takes nothing from the wall";
    const std::int16_t back = c().table.WallBack;
    Feed(cmd::kDraw, 1);
    EXPECT_NE(c().table.WallBack, back) << "the replacement came from the back end";
    EXPECT_EQ(Shown(), Count(81));
    Feed(cmd::kDiscard, 1, {0, 0, 0, 0x29});
    Feed(cmd::kDraw, 2);
    EXPECT_EQ(Shown(), Count(80));
    ClearTable(c());
    EXPECT_EQ(Shown(), "(hidden)");
}

// The wall eaten up from both ends down to nothing reads 0, not a full wall.
TEST_F(WallCounter, AnEmptyWallIsNotAFullOne) {
    Deal();
    TableState& t = c().table;
    // Front, back end, tiles left: the back end's stack of 8 and 9 (or what is left of it).
    for (const auto& [front, back, left] :
         {std::tuple{10, 8, 0}, std::tuple{9, 8, 1}, std::tuple{8, 8, 2}, std::tuple{8, 9, 1},
          std::tuple{8, 11, 3}, std::tuple{130, 4, 12}}) {
        t.WallFront = static_cast<std::int16_t>(front);
        t.WallBack = static_cast<std::int16_t>(back);
        EXPECT_EQ(WallTilesLeft(t), left) << front << "/" << back;
    }
    t.Players = {};
    for (int v = 0; v < kViewCount; ++v)
        ResetPlayerRecord(t.Players[static_cast<std::size_t>(v)], v);
    t.WildTile = -1;
    t.WallFront = 10;
    t.WallBack = 8;
    EXPECT_EQ(WallTilesLeft(t), 136) << "nothing dealt yet: the whole wall";
}

class WallCounterLayout : public WallCounter, public ::testing::WithParamInterface<bool> {};

// Both layouts place the counter by the wall's top-left corner, scaled with the table.
TEST_P(WallCounterLayout, SitsByTheWall) {
    const bool reduced = GetParam();
    LayoutState& layout = c().layout;
    layout.ReducedLayout = reduced;
    layout.HorizontalScale = layout.VerticalScale = reduced ? 0.78125 : 1.0;
    Feed(cmd::kNewHand, 0, {1, 1, 1, 1});
    const Element* e = Label();
    ASSERT_NE(e, nullptr);
    EXPECT_DOUBLE_EQ(e->left, 40 * layout.HorizontalScale);
    EXPECT_DOUBLE_EQ(e->top, 166 * layout.VerticalScale);
    EXPECT_DOUBLE_EQ(e->fontSize, reduced ? 10 : 12);
    EXPECT_TRUE(e->visible);
}

INSTANTIATE_TEST_SUITE_P(FullAndReduced, WallCounterLayout, ::testing::Bool());

}  // namespace
}  // namespace tarvex
