// Repainting only what changed: the paint list of a window tells the renderer which rectangles
// an event touched, and nothing at all when it touched nothing.
#include <gtest/gtest.h>

#include "ui/paint_list.hpp"
#include "ui/scene_names.hpp"
#include "ui/window_frame.hpp"

namespace tarvex {
namespace {

SceneWindow TableWithTiles() {
    SceneWindow table(names::kTable);
    ElementFamily& tiles = table.AddFamily(names::kMJImage, 3, 10);
    for (std::size_t i = 0; i < tiles.items.size(); ++i) {
        Element& e = tiles.items[i];
        e.left = 100 + 40 * static_cast<double>(i);
        e.top = 600;
        e.width = 38;
        e.height = 56;
        e.picture = 200 + static_cast<int>(i);
        e.visible = true;
    }
    Element& caption = table.AddFamily(names::kLcaption, 1).items[0];
    caption.inWindowFrame = true;
    caption.left = 20;
    caption.top = 2;
    caption.width = 120;
    caption.height = 16;
    caption.text = "table";
    caption.visible = true;
    Element& close = table.AddFamily(names::kImgClose, 1).items[0];
    close.inWindowFrame = true;
    close.left = 1000;
    close.width = close.height = 16;
    close.visible = true;
    return table;
}

TEST(PaintList, AnUnchangedSceneAsksForNothing) {
    const SceneWindow table = TableWithTiles();
    WindowFrame frame;
    const PaintChanges changes =
        ChangesBetween(PaintListOf(table, 8, 30, &frame), PaintListOf(table, 8, 30, &frame));
    EXPECT_TRUE(changes.Empty());
}

TEST(PaintList, AMovedTileRepaintsItsOldAndNewPlaceOnly) {
    SceneWindow table = TableWithTiles();
    const PaintList before = PaintListOf(table, 8, 30);
    Element& tile = table.At(names::kMJImage, 1);
    tile.left = 500;
    tile.top = 300;
    const PaintChanges changes = ChangesBetween(before, PaintListOf(table, 8, 30));
    ASSERT_FALSE(changes.whole);
    ASSERT_EQ(changes.rects.size(), 2u);
    // Table elements are in the table area, shifted by its corner.
    EXPECT_EQ(changes.rects[0], (PaintRect{148, 630, 38, 56}));
    EXPECT_EQ(changes.rects[1], (PaintRect{508, 330, 38, 56}));
}

TEST(PaintList, EachKindOfChangeRepaintsTheElement) {
    struct Case {
        const char* what;
        void (*change)(SceneWindow&);
        PaintRect expected;
    };
    const Case cases[] = {
        {"picture",
         [](SceneWindow& t) { t.At(names::kMJImage, 0).picture = 7; },
         {108, 630, 38, 56}},
        {"text of a frame element, in window pixels",
         [](SceneWindow& t) { t.At(names::kLcaption).text = "other"; },
         {20, 2, 120, 16}},
        {"stacking order",
         [](SceneWindow& t) { t.At(names::kMJImage, 2).z = 99; },
         {188, 630, 38, 56}},
        {"hidden",
         [](SceneWindow& t) { t.At(names::kMJImage, 2).visible = false; },
         {188, 630, 38, 56}},
        {"wild badge, which rises above the tile",
         [](SceneWindow& t) { t.At(names::kMJImage, 0).wildMark = true; },
         {108, 620, 38, 66}},
    };
    for (const Case& c : cases) {
        SceneWindow table = TableWithTiles();
        const PaintList before = PaintListOf(table, 8, 30);
        c.change(table);
        const PaintChanges changes = ChangesBetween(before, PaintListOf(table, 8, 30));
        EXPECT_FALSE(changes.whole) << c.what;
        ASSERT_FALSE(changes.rects.empty()) << c.what;
        EXPECT_EQ(changes.rects.back(), c.expected) << c.what;
    }
}

TEST(PaintList, AFrameButtonsLookIsPartOfItsElement) {
    const SceneWindow table = TableWithTiles();
    WindowFrame frame;
    const PaintList before = PaintListOf(table, 8, 30, &frame);
    frame.closeLook = FrameButtonLook::Hover;
    const PaintChanges changes = ChangesBetween(before, PaintListOf(table, 8, 30, &frame));
    ASSERT_EQ(changes.rects.size(), 1u);
    EXPECT_EQ(changes.rects[0], (PaintRect{1000, 0, 16, 16}));
}

TEST(PaintList, ANewFamilyRepaintsTheWholeWindow) {
    SceneWindow table = TableWithTiles();
    const PaintList before = PaintListOf(table);
    table.AddFamily(names::kSysmsg, 1);
    EXPECT_TRUE(ChangesBetween(before, PaintListOf(table)).whole);
}

}  // namespace
}  // namespace tarvex
