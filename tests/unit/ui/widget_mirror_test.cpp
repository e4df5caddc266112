#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/events.hpp"
#include "fakes.hpp"
#include "ui/input_event.hpp"
#include "ui/result_windows.hpp"
#include "ui/scene.hpp"

namespace tarvex {
namespace {

TEST(ListScrolling, StopsWhereTheLastPageIsFull) {
    struct Case {
        double height;
        int lines;
        int wanted;
        int top;
    };
    const Case cases[] = {
        {256, 40, 5, 5},                    // inside the range
        {256, 40, 30, 24},                  // 16 rows shown: the last page starts at row 24
        {256, 40, -3, 0},  {256, 3, 2, 0},  // everything fits: nothing to scroll
        {256, 0, 4, 0},    {24, 5, 4, 4},   // one row shown: every row can be the top one
        {10, 5, 9, 4},                      // lower than a row: still one row
        {255, 40, 39, 25},                  // a row cut at the bottom is not shown whole
    };
    for (const Case& k : cases) {
        Element list;
        list.isList = true;
        list.height = k.height;
        list.lines.assign(static_cast<std::size_t>(k.lines), "x");
        ScrollListTo(list, k.wanted);
        EXPECT_EQ(list.topRow, k.top) << k.height << " " << k.lines << " " << k.wanted;
    }
}

TEST(WidgetMirror, ScrolledListsAndMovedWindowsReachTheScene) {
    testing::Harness h;
    Client& c = h.c();
    SceneWindow& score = ResultWindow(c.scene);
    ResultList(c, 2).lines.assign(40, "line");

    InputEvent scrolled;
    scrolled.kind = InputKind::ListScrolled;
    scrolled.window = "Score";
    scrolled.element = "State";
    scrolled.index = 2;
    scrolled.row = 11;
    OnInput(c, scrolled);
    EXPECT_EQ(ResultList(c, 2).topRow, 11);
    scrolled.element = "ID";  // a label does not scroll
    scrolled.index = 0;
    OnInput(c, scrolled);
    scrolled.element = "State";
    scrolled.index = 8;  // no such list
    OnInput(c, scrolled);
    scrolled.window = "Nowhere";
    OnInput(c, scrolled);
    EXPECT_EQ(ResultList(c, 2).topRow, 11);

    InputEvent moved;
    moved.kind = InputKind::WindowMoved;
    moved.window = "Score";
    moved.x = 321;
    moved.y = -12;  // partly off the screen is the player's choice
    OnInput(c, moved);
    EXPECT_DOUBLE_EQ(score.left, 321);
    EXPECT_DOUBLE_EQ(score.top, -12);
    EXPECT_FALSE(score.visible) << "a report only: the window's state stays";

    moved.window = "Table";
    moved.x = 40;
    moved.y = 30;
    const bool minimized = c.scene.table.minimized;
    OnInput(c, moved);
    EXPECT_DOUBLE_EQ(c.scene.table.left, 40);
    EXPECT_DOUBLE_EQ(c.scene.table.top, 30);
    EXPECT_EQ(c.scene.table.minimized, minimized);
}

}  // namespace
}  // namespace tarvex
