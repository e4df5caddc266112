// Fitting the table to the screen and placing its furniture.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "fakes.hpp"
#include "ui/layers.hpp"
#include "ui/status_area.hpp"
#include "ui/table_geometry.hpp"
#include "ui/window_layout.hpp"

namespace tarvex {
namespace {

using testing::Harness;

void StartOn(Client& c, int width, int height) {
    c.layout.screenWidth = width;
    c.layout.screenHeight = height;
    AdaptWindowToScreen(c);
    LayOutTable(c);
    LayOutTableControls(c);
    ResetTileSteps(c);
    ResetRowOrigins(c);
}

struct ScreenCase {
    int screenWidth, screenHeight;
    double scale;
    bool reduced;
    double windowWidth, windowHeight;
    double tableLeft, tableTop, tableWidth, tableHeight;
    bool framed;
    bool titled;  // a title band with the caption and the window's buttons
};

TEST(WindowLayout, EachAxisDecidesItsOwnGeometry) {
    const ScreenCase cases[] = {
        {800, 600, 0.78125, true, 800, 600, 0, 0, 800, 600, false, false},
        {1024, 768, 1.0, false, 1024, 768, 0, 0, 1024, 768, false, false},
        {1280, 1024, 1.0, false, 1040, 796, 8, 20, 1024, 768, true, true},
        {1920, 1080, 1.0, false, 1040, 796, 8, 20, 1024, 768, true, true},
        // One axis below the design is enough for the reduced layout; the window is the
        // reduced table in its frame, with no empty band beside it.
        {1280, 720, 0.78125, true, 816, 628, 8, 20, 800, 600, true, true},
        {1000, 900, 0.78125, true, 816, 628, 8, 20, 800, 600, true, true},
        // Room for the frame along one axis only: the band goes there and nowhere else, so
        // neither the top players nor the chat line lie under a band.
        {1366, 768, 1.0, false, 1040, 768, 8, 0, 1024, 768, true, false},
        {1024, 900, 1.0, false, 1024, 796, 0, 20, 1024, 768, true, true},
        // A screen a few pixels taller than the table but short of the frame: no frame, and
        // no window taller than the screen.
        {1024, 780, 1.0, false, 1024, 768, 0, 0, 1024, 768, false, false},
    };
    for (const ScreenCase& k : cases) {
        SCOPED_TRACE(std::to_string(k.screenWidth) + "x" + std::to_string(k.screenHeight));
        Harness h;
        StartOn(h.c(), k.screenWidth, k.screenHeight);
        const LayoutState& l = h.c().layout;
        const SceneWindow& w = h.c().scene.table;
        EXPECT_EQ(l.HorizontalScale, k.scale);
        EXPECT_EQ(l.VerticalScale, k.scale);
        EXPECT_EQ(l.ReducedLayout, k.reduced);
        EXPECT_EQ(w.left, 0);
        EXPECT_EQ(w.top, 0);
        EXPECT_EQ(w.width, k.windowWidth);
        EXPECT_EQ(w.height, k.windowHeight);
        EXPECT_EQ(l.tableLeft, k.tableLeft);
        EXPECT_EQ(l.tableTop, k.tableTop);
        EXPECT_EQ(l.tableWidth, k.tableWidth);
        EXPECT_EQ(l.tableHeight, k.tableHeight);
        EXPECT_EQ(h.c().frame.painted, k.framed);
        EXPECT_EQ(w.At("ImgClose").visible, k.titled);
        EXPECT_EQ(w.At("lcaption").visible, k.titled);
        EXPECT_LE(w.width, k.screenWidth);
        EXPECT_LE(w.height, k.screenHeight);
        // No band of the frame lies over the table area.
        for (const SkinPiece& piece : h.c().frame.pieces) {
            const Rect& r = piece.target;
            const bool apart =
                r.left + r.width <= l.tableLeft || r.left >= l.tableLeft + l.tableWidth ||
                r.top + r.height <= l.tableTop || r.top >= l.tableTop + l.tableHeight;
            EXPECT_TRUE(apart) << r.left << "," << r.top << " " << r.width << "x" << r.height;
        }
    }
}

TEST(WindowLayout, ReducedLayoutScalesTheFurniture) {
    Harness h;
    StartOn(h.c(), 800, 600);
    const SceneWindow& t = h.c().scene.table;
    const Element& own = t.At("Tou", 0);
    EXPECT_DOUBLE_EQ(own.left, 7.8125);
    EXPECT_DOUBLE_EQ(own.top, 521.875);
    EXPECT_DOUBLE_EQ(own.width, 66.40625);
    EXPECT_DOUBLE_EQ(own.height, 70.3125);
    EXPECT_EQ(h.c().table.Players[0].HandX, 15);
    EXPECT_EQ(h.c().table.Players[0].HandY, 441);
    // The dealer marks sit at fixed, unscaled places on the small table.
    EXPECT_EQ(t.At("Host").left, 6);
    EXPECT_EQ(t.At("Host").top, 192);
    EXPECT_EQ(t.At("Zhuang").left, 45);
    // Reduced fonts: message lines, remote money labels, every level label; not the own money.
    EXPECT_EQ(t.At("Sysmsg", 0).fontSize, 8);
    EXPECT_EQ(t.At("Sysmsg", 1).fontSize, 8);
    EXPECT_EQ(t.At("Cash", 2).fontSize, 8);
    EXPECT_NE(t.At("Cash", 0).fontSize, 8);
    EXPECT_EQ(t.At("Level", 0).fontSize, 8);
    EXPECT_EQ(t.At("Number").fontSize, 12);
    // Message lines: 696 × s − 2, each (26 × s + 4) / 2 high, line 1 right below line 0.
    EXPECT_DOUBLE_EQ(t.At("Sysmsg", 0).top, 696 * 0.78125 - 2);
    EXPECT_DOUBLE_EQ(t.At("Sysmsg", 0).height, (26 * 0.78125 + 4) / 2);
    EXPECT_DOUBLE_EQ(t.At("Sysmsg", 1).top, t.At("Sysmsg", 0).top + t.At("Sysmsg", 0).height);
    // The small buttons, except 发送.
    EXPECT_EQ(t.At("AnNiu", 0).picture, 101);
    EXPECT_EQ(t.At("AnNiu", 1).picture, 381);
    EXPECT_EQ(t.At("AnNiu", 3).picture, 387);
    // The countdown digits: 2 unscaled pixels further right than in the full layout.
    EXPECT_DOUBLE_EQ(t.At("Number").left, t.At("Time_Img").left + 48 * 0.78125 + 2);
    EXPECT_DOUBLE_EQ(t.At("Time_Img").left, t.At("WildPlaque").left);
}

TEST(WindowLayout, FullLayoutPlacesTheDesign) {
    Harness h;
    StartOn(h.c(), 1280, 1024);
    const SceneWindow& t = h.c().scene.table;
    EXPECT_EQ(t.At("AnNiu", 0).picture, 101);
    EXPECT_EQ(t.At("AnNiu", 2).picture, 105);  // 开始
    EXPECT_EQ(t.At("AnNiu", 3).picture, 109);  // 设置: 继续 is skipped
    EXPECT_EQ(t.At("AnNiu", 8).picture, 119);  // 退出
    EXPECT_EQ(t.At("AnNiu", 5).left, 648);
    EXPECT_EQ(t.At("AnNiu", 5).top, 731);
    EXPECT_EQ(t.At("AnNiu", 4).left, 858);
    for (std::size_t i = 0; i < 5; ++i) {
        const Element& op = t.At("Operation", i);
        EXPECT_EQ(op.left, 358 + 50.0 * static_cast<double>(i));
        EXPECT_EQ(op.top, 461);
        EXPECT_EQ(op.picture, 141 + 3 * static_cast<int>(i));
        EXPECT_FALSE(op.visible);
        EXPECT_FALSE(op.enabled);
    }
    EXPECT_EQ(t.At("Nid", 2).left, 509);
    EXPECT_EQ(t.At("Level", 3).top, 64);
    EXPECT_EQ(t.At("Cash", 0).top, 724);
    EXPECT_EQ(t.At("OK", 3).left, 900);
    EXPECT_EQ(t.At("Time_Img").left, 922);
    EXPECT_EQ(t.At("Sysmsg", 1).top, 709);
    // The video frame of view 1 keeps its unscaled left; the tool strip follows its frame.
    EXPECT_EQ(t.At("ImgKuang", 1).left, 0);
    EXPECT_EQ(t.At("PicLocal", 2).left, 342 + 126);
    EXPECT_EQ(t.At("vshow", 3).left, 685 + 5);
    EXPECT_EQ(t.At("WebBrowser1").left, t.At("Bird").left + 2);
    EXPECT_FALSE(t.At("WebBrowser1").visible);
    EXPECT_GT(t.At("WebBrowser1").z, t.At("Bird").z);
}

TEST(WindowLayout, WildTileKeepsItsSizeAndOffsetsInBothModes) {
    for (int width : {800, 1280}) {
        Harness h;
        StartOn(h.c(), width, width * 3 / 4);
        const SceneWindow& t = h.c().scene.table;
        const Element& plaque = t.At("WildPlaque");
        const Element& wild = t.At("WildTileImage");
        EXPECT_EQ(wild.width, 36);
        EXPECT_EQ(wild.height, 56);
        EXPECT_DOUBLE_EQ(wild.left, plaque.left + 20);
        EXPECT_DOUBLE_EQ(wild.top, plaque.top + 59);
        EXPECT_GT(wild.z, plaque.z);
        EXPECT_FALSE(wild.visible);
    }
}

TEST(WallLayout, StacksRunAlongTheirSides) {
    LayoutState full;
    struct Case {
        int image;
        double left, top;
    };
    const Case cases[] = {
        {0, 809, 476},   {1, 809, 498},   {32, 233, 476},  {33, 233, 498},  {34, 164, 476},
        {35, 164, 496},  {66, 228, 236},  {68, 236, 192},  {69, 236, 208},  {100, 716, 192},
        {102, 748, 192}, {103, 748, 212}, {134, 812, 432}, {135, 812, 452},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.image);
        const Point p = WallPosition(full, k.image);
        EXPECT_DOUBLE_EQ(p.left, k.left);
        EXPECT_DOUBLE_EQ(p.top, k.top);
    }
    // Reduced: the bottom side steps by the rounded wall tile width (28), the others by scaled
    // design steps.
    LayoutState reduced;
    reduced.HorizontalScale = reduced.VerticalScale = kReducedScale;
    EXPECT_DOUBLE_EQ(WallPosition(reduced, 2).left, 809 * kReducedScale - 28);
    EXPECT_DOUBLE_EQ(WallPosition(reduced, 36).top, 476 * kReducedScale - 15 * kReducedScale);
    EXPECT_THROW(WallPosition(full, 136), std::out_of_range);
}

TEST(WallLayout, NearStacksCoverFarOnesAndUpperTilesCoverLower) {
    Harness h;
    StartOn(h.c(), 1280, 1024);
    LayOutWall(h.c());
    const auto z = [&](int image) {
        return h.c().scene.table.At("MJ_Image", static_cast<std::size_t>(image)).z;
    };
    // Every image has its own place in the wall layer.
    std::set<int> seen;
    for (int i = 0; i < 136; ++i) {
        EXPECT_GE(z(i), layers::kWall);
        EXPECT_LT(z(i), layers::kHands);
        seen.insert(z(i));
    }
    EXPECT_EQ(seen.size(), 136u);
    for (int side = 0; side < 4; ++side) {
        for (int stack = 0; stack < 17; ++stack) {
            const int upper = 34 * side + 2 * stack;
            EXPECT_GT(z(upper), z(upper + 1)) << "stack " << stack << " of side " << side;
        }
    }
    // Left side: stack 0 is nearest the player and ends on top; right side: stack 16 is.
    for (int stack = 1; stack < 17; ++stack) {
        EXPECT_GT(z(34 + 2 * (stack - 1)), z(34 + 2 * stack));
        EXPECT_GT(z(102 + 2 * stack), z(102 + 2 * (stack - 1)));
    }
    // The two lower tiles of the top side's first stacks go behind everything else.
    EXPECT_EQ(z(71), layers::kWall);
    EXPECT_EQ(z(69), layers::kWall + 1);
    // Sizes are the sides' wall tile sizes.
    EXPECT_EQ(h.c().scene.table.At("MJ_Image", 40).width, 48);
    EXPECT_EQ(h.c().scene.table.At("MJ_Image", 70).height, 36);
}

class RowGeometry : public ::testing::Test {
  protected:
    void SetUp() override {
        StartOn(h.c(), 1024, 768);
        for (PlayerRecord& r : h.c().table.Players) {
            r.HandX = 500;
            r.HandY = 400;
        }
    }
    void Step(int view, TileSize design) { SetTileStep(h.c(), view, design); }
    Harness h;
};

TEST_F(RowGeometry, HandTilesStepAlongEachRow) {
    for (int v = 0; v < 4; ++v) Step(v, kHandTileSize[static_cast<std::size_t>(v)]);
    struct Case {
        int view, slot;
        double left, top;
    };
    const Case cases[] = {
        {0, 4, 500 + 4 * 48, 400},   {1, 5, 500 - 25, 400 + 87.5}, {2, 4, 500 - 148, 400},
        {3, 0, 500 - 5, 400 - 17.5}, {3, 3, 500 - 20, 400 - 70},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.view) + "/" + std::to_string(k.slot));
        const Point p = HandPosition(h.c(), k.view, k.slot);
        EXPECT_DOUBLE_EQ(p.left, k.left);
        EXPECT_DOUBLE_EQ(p.top, k.top);
    }
    // A fresh draw stands apart further along its row.
    EXPECT_DOUBLE_EQ(DrawnTilePosition(h.c(), 0, 17).left, 500 + 17 * 48 + 24);
    EXPECT_DOUBLE_EQ(DrawnTilePosition(h.c(), 1, 5).top, 400 + 87.5 + 10);
    EXPECT_DOUBLE_EQ(DrawnTilePosition(h.c(), 2, 4).left, 500 - 148 - 10);
    EXPECT_DOUBLE_EQ(DrawnTilePosition(h.c(), 3, 0).top, 400 - 17.5 - 10);
    EXPECT_THROW(HandPosition(h.c(), 4, 0), std::out_of_range);
    EXPECT_THROW(HandPosition(h.c(), 0, 18), std::out_of_range);
}

TEST_F(RowGeometry, MeldsPilesAndKongTops) {
    Step(0, {45, 58});
    Step(1, {48, 35});
    Step(2, {30, 36});
    Step(3, {48, 35});
    EXPECT_DOUBLE_EQ(MeldPosition(h.c(), 0, 1).left, 500 + 86);
    EXPECT_DOUBLE_EQ(MeldPosition(h.c(), 1, 2).left, 500 - 10);
    EXPECT_DOUBLE_EQ(MeldPosition(h.c(), 1, 2).top, 400 + 36);
    EXPECT_DOUBLE_EQ(MeldPosition(h.c(), 3, 2).left, 500 - 20);
    EXPECT_DOUBLE_EQ(MeldPosition(h.c(), 3, 2).top, 400 - 36);
    EXPECT_DOUBLE_EQ(MeldPosition(h.c(), 2, 3).left, 500 - 90);
    EXPECT_DOUBLE_EQ(KongTopPosition(h.c(), 0, 2).top, 400 - 18);
    EXPECT_DOUBLE_EQ(KongTopPosition(h.c(), 0, 2).left, MeldPosition(h.c(), 0, 2).left);
    // Piles: view 0 from the origin, the wild pile one tile less 5 to the right; the others
    // on the first two meld places; each tile 18 higher than the one before.
    EXPECT_DOUBLE_EQ(SetAsidePosition(h.c(), 0, false, 0).left, 500);
    EXPECT_DOUBLE_EQ(SetAsidePosition(h.c(), 0, true, 0).left, 500 + 45 - 5);
    EXPECT_DOUBLE_EQ(SetAsidePosition(h.c(), 0, true, 2).top, 400 - 36);
    EXPECT_DOUBLE_EQ(SetAsidePosition(h.c(), 3, false, 1).left, MeldPosition(h.c(), 3, 0).left);
    EXPECT_DOUBLE_EQ(SetAsidePosition(h.c(), 3, true, 1).top, MeldPosition(h.c(), 3, 1).top - 18);
}

TEST_F(RowGeometry, LeftoverOfARemoteClaimStandsApartFromTheTileBeforeIt) {
    for (int v = 1; v < 4; ++v) Step(v, kHandTileSize[static_cast<std::size_t>(v)]);
    Client& c = h.c();
    Element& before = c.scene.table.At("MJ_Image", 77);
    before.left = 300;
    before.top = 250;
    c.table.Players[1].Slots[9].Image = 77;
    c.table.Players[3].Slots[9].Image = 77;
    const Point one = ClaimLeftoverPosition(c, 1, 10);
    EXPECT_DOUBLE_EQ(one.left, 295);
    EXPECT_DOUBLE_EQ(one.top, 250 + 0.65 * 35);
    const Point three = ClaimLeftoverPosition(c, 3, 10);
    EXPECT_DOUBLE_EQ(three.top, 250 - 0.65 * 35);
    EXPECT_DOUBLE_EQ(ClaimLeftoverPosition(c, 2, 10).left, 500 - 11.3 * 37);
    // Without an image in the slot before, it stands apart from where that tile would lie.
    c.table.Players[1].Slots[9].Image = -1;
    EXPECT_DOUBLE_EQ(ClaimLeftoverPosition(c, 1, 10).left, HandPosition(c, 1, 9).left - 5);
}

TEST(RowOrigins, ScaledAndRoundedPerView) {
    Harness h;
    StartOn(h.c(), 1024, 768);
    const auto& p = h.c().table.Players;
    EXPECT_EQ(p[1].HandX, 163);
    EXPECT_EQ(p[2].HandY, 122);
    EXPECT_EQ(p[3].DiscardRowX, 758);
    EXPECT_EQ(p[3].DiscardX, 758);
    EXPECT_EQ(p[1].DiscardY, 238);
    EXPECT_EQ(h.c().layout.TileStep[2].w, 30);
    Harness small;
    StartOn(small.c(), 800, 600);
    EXPECT_EQ(small.c().table.Players[3].HandY, 438);  // 437.5
    EXPECT_EQ(small.c().layout.TileStep[1].w, 38);     // 37.5
    EXPECT_EQ(small.c().layout.TileStep[0].h, 39);
}

TEST(SystemMessages, TheNewestLineIsAlwaysLineOne) {
    Harness h;
    Client& c = h.c();
    AddSystemMessage(c, "A");
    EXPECT_EQ(StatusLine(c, 0), "A");
    EXPECT_TRUE(c.scene.table.At("Sysmsg", 1).lines.empty());
    AddSystemMessage(c, "B");
    AddSystemMessage(c, "C");
    EXPECT_EQ(StatusLine(c, 0), "B");
    EXPECT_EQ(StatusLine(c, 1), "C");
    EXPECT_EQ(c.scene.table.At("Sysmsg", 0).lines.size(), 1u);
    // An empty text is still an entry: the next message goes below it.
    Harness e;
    AddSystemMessage(e.c(), "");
    AddSystemMessage(e.c(), "X");
    EXPECT_EQ(StatusLine(e.c(), 0), "");
    EXPECT_EQ(StatusLine(e.c(), 1), "X");
}

}  // namespace
}  // namespace tarvex
