// The floating windows and the player's own corner of the table: a window placed over the hand,
// the operation buttons or the local discard row moves above or beside them and stays on the
// screen; one placed clear of them stays; and dragging the table takes its windows along.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/events.hpp"
#include "fakes.hpp"
#include "ui/input_event.hpp"
#include "ui/scene_names.hpp"
#include "ui/table_geometry.hpp"
#include "ui/window_layout.hpp"
#include "ui/window_placement.hpp"

namespace tarvex {
namespace {

using testing::Harness;

void Put(SceneWindow& w, double left, double top, double width, double height) {
    w.left = left;
    w.top = top;
    w.width = width;
    w.height = height;
}

// A client laid out for the screen, its rows where a new hand puts them.
void OnScreen(Client& c, int width, int height) {
    c.layout.screenWidth = width;
    c.layout.screenHeight = height;
    AdaptWindowToScreen(c);
    ResetRowOrigins(c);
}

struct Case {
    int screenWidth, screenHeight;
    double left, top, width, height;  // where its opener put it
    bool staysPut;
};

TEST(WindowPlacement, AWindowOverThePlayersCornerMovesClearOfItAndStaysOnTheScreen) {
    const std::vector<Case> cases{
        {1024, 768, 300, 500, 380, 230, false},  // the chat window over the hand
        {1024, 768, 784, 460, 226, 310, false},  // the sound dialog over the drawn tile
        {1024, 768, 206, 194, 612, 380, false},  // the history window over the buttons
        {1024, 768, 60, 120, 300, 150, true},    // a card over the left player
        {1024, 768, 860, 300, 150, 300, true},   // beside the hand on the right
        {1280, 1024, 330, 600, 612, 404, false},
        {1280, 1024, 900, 600, 300, 200, false},  // partly over the drawn tile
    };
    for (const Case& k : cases) {
        const std::string label = std::to_string(k.screenWidth) + " " + std::to_string(k.left) +
                                  "," + std::to_string(k.top);
        Harness h;
        Client& c = h.c();
        OnScreen(c, k.screenWidth, k.screenHeight);
        SceneWindow w("w");
        Put(w, k.left, k.top, k.width, k.height);
        PlaceClearOfHand(c, w);
        EXPECT_EQ(CoveredArea(c, w), 0) << label;
        EXPECT_EQ(w.width, k.width) << label << ": a moved window keeps its size";
        EXPECT_GE(w.left, 0) << label;
        EXPECT_GE(w.top, 0) << label;
        EXPECT_LE(w.left + w.width, k.screenWidth) << label;
        EXPECT_LE(w.top + w.height, k.screenHeight) << label;
        if (k.staysPut) {
            EXPECT_EQ(w.left, k.left) << label;
            EXPECT_EQ(w.top, k.top) << label;
        }
    }
}

TEST(WindowPlacement, DiscardRowsBehindTheFirstAreLeftFreeWhenThereIsRoom) {
    Harness h;
    Client& c = h.c();
    OnScreen(c, 1024, 768);
    SceneWindow w("w");
    Put(w, 300, 300, 380, 230);
    PlaceClearOfHand(c, w);
    const double oneRow = w.top;
    c.table.Players[0].DiscardY = static_cast<std::int16_t>(c.table.Players[0].DiscardY - 64);
    Put(w, 300, 300, 380, 230);
    PlaceClearOfHand(c, w);
    EXPECT_DOUBLE_EQ(w.top, oneRow - 64) << "two rows behind the first: it stands above them";
}

TEST(WindowPlacement, DraggingTheTableTakesItsWindowsAlong) {
    Harness h;
    Client& c = h.c();
    OnScreen(c, 1280, 1024);
    c.scene.table.left = 100;
    c.scene.table.top = 50;
    SceneWindow& talk = c.scene.Floating(names::kTalk);
    Put(talk, 400, 200, 380, 230);
    talk.visible = true;
    SceneWindow& hidden = c.scene.Floating(names::kVosSet);
    Put(hidden, 900, 100, 226, 310);
    InputEvent moved;
    moved.kind = InputKind::WindowMoved;
    moved.window = names::kTable;
    moved.x = 130;
    moved.y = 20;
    OnInput(c, moved);
    EXPECT_EQ(c.scene.table.left, 130);
    EXPECT_EQ(talk.left, 430);
    EXPECT_EQ(talk.top, 170);
    EXPECT_EQ(hidden.left, 930) << "a hidden one too, so it opens beside the table again";
    // A dialog dragged on its own moves alone.
    moved.window = names::kTalk;
    moved.x = 10;
    moved.y = 10;
    OnInput(c, moved);
    EXPECT_EQ(talk.left, 10);
    EXPECT_EQ(c.scene.table.left, 130);
}

}  // namespace
}  // namespace tarvex
