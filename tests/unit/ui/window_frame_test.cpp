// The painted frame: where its pieces and buttons go, and how the buttons light up.
#include <gtest/gtest.h>

#include "chat/speech_bubbles.hpp"
#include "fakes.hpp"
#include "ui/hit_test.hpp"
#include "ui/window_frame.hpp"
#include "ui/window_layout.hpp"

namespace tarvex {
namespace {

using testing::Harness;

void Framed(Client& c) {
    c.layout.screenWidth = 1280;
    c.layout.screenHeight = 1024;
    AdaptWindowToScreen(c);
}

InputEvent Pointer(InputKind kind, const char* element, int button = 0) {
    InputEvent e;
    e.kind = kind;
    e.element = element;
    e.button = button;
    return e;
}

TEST(WindowFrame, ButtonsSitAtTheRightEndOfTheTitleBand) {
    Harness h;
    Framed(h.c());
    const SceneWindow& t = h.c().scene.table;
    const Element& close = t.At("ImgClose");
    const Element& minimise = t.At("ImgMin");
    const Element& drag = t.At("LbMove");
    EXPECT_DOUBLE_EQ(close.left, 1040 - 16 - 70.0 / 15);
    EXPECT_DOUBLE_EQ(close.top, 25.0 / 15);
    EXPECT_LE(close.top + close.height, 20);  // inside the title band
    EXPECT_DOUBLE_EQ(close.left - (minimise.left + minimise.width), 2);
    EXPECT_DOUBLE_EQ(drag.left, 290.0 / 15);
    EXPECT_DOUBLE_EQ(drag.left + drag.width, minimise.left);
    EXPECT_TRUE(close.inWindowFrame);
    // Nine regions of the skin less the icon: corners keep their size, bands stretch.
    const auto& pieces = h.c().frame.pieces;
    ASSERT_EQ(pieces.size(), 8u);
    EXPECT_DOUBLE_EQ(pieces[1].target.width, 1040 - 16);
    EXPECT_DOUBLE_EQ(pieces[4].target.left, 1040 - 8);
    EXPECT_DOUBLE_EQ(pieces[4].target.height, 796 - 28);
    EXPECT_DOUBLE_EQ(pieces[7].target.top, 796 - 8);
    EXPECT_DOUBLE_EQ(pieces[7].source.left, 38);
    // The frame's elements are hit in window coordinates, the table's shifted by the table area.
    const ElementHit hit = TopmostAt(t, close.left + 3, close.top + 3, 8, 20);
    ASSERT_NE(hit.family, nullptr);
    EXPECT_EQ(*hit.family, "ImgClose");
}

TEST(WindowFrame, HoverShowsOnceUntilThePointerLeavesTheButton) {
    Harness h;
    Client& c = h.c();
    Framed(c);
    const auto closePicture = [&] { return c.scene.table.At("ImgClose").picture; };
    const int normal = static_cast<int>(FrameButtonLook::Normal);
    const int hover = static_cast<int>(FrameButtonLook::Hover);
    const int pressed = static_cast<int>(FrameButtonLook::Pressed);
    EXPECT_EQ(closePicture(), normal);

    OnInput(c, Pointer(InputKind::MouseMove, "ImgClose"));
    EXPECT_EQ(closePicture(), hover);
    EXPECT_EQ(c.frame.FrameHoverReset, kClear);
    // Further moves on the button change nothing; a press shows pressed, a release hover.
    OnInput(c, Pointer(InputKind::MouseMove, "ImgClose"));
    EXPECT_EQ(closePicture(), hover);
    OnInput(c, Pointer(InputKind::MouseDown, "ImgClose", kLeftButton));
    EXPECT_EQ(closePicture(), pressed);
    OnInput(c, Pointer(InputKind::MouseUp, "ImgClose", kLeftButton));
    EXPECT_EQ(closePicture(), hover);

    // Onto the window: back to normal and ready to hover again.
    OnInput(c, Pointer(InputKind::MouseMove, ""));
    EXPECT_EQ(closePicture(), normal);
    EXPECT_EQ(c.frame.FrameHoverReset, kSet);
    OnInput(c, Pointer(InputKind::MouseMove, "ImgMin"));
    EXPECT_EQ(c.scene.table.At("ImgMin").picture, hover);
    EXPECT_EQ(closePicture(), normal);

    // Over the drag area both buttons go back to normal.
    OnInput(c, Pointer(InputKind::MouseMove, "LbMove"));
    EXPECT_EQ(c.scene.table.At("ImgMin").picture, normal);
    EXPECT_EQ(c.frame.FrameHoverReset, kSet);
    // Leaving a button straight onto another element, or off the window, also resets it.
    OnInput(c, Pointer(InputKind::MouseMove, "ImgClose"));
    OnInput(c, Pointer(InputKind::MouseMove, "Tou"));
    EXPECT_EQ(closePicture(), normal);
    OnInput(c, Pointer(InputKind::MouseMove, "ImgClose"));
    OnInput(c, Pointer(InputKind::MouseLeave, ""));
    EXPECT_EQ(closePicture(), normal);
}

TEST(WindowFrame, DragAreaClosesTheFloatingChatAndAsksForANativeMove) {
    Harness h;
    Client& c = h.c();
    Framed(c);
    c.scene.Floating("Talk").visible = true;
    c.scene.Floating("huifu").visible = true;
    OnInput(c, Pointer(InputKind::MouseDown, "LbMove", kRightButton));
    EXPECT_FALSE(c.frame.moveRequested);
    OnInput(c, Pointer(InputKind::MouseDown, "LbMove", kLeftButton));
    EXPECT_TRUE(c.frame.moveRequested);
    EXPECT_FALSE(c.scene.FindFloating("Talk")->visible);
    EXPECT_FALSE(c.scene.FindFloating("huifu")->visible);
}

TEST(WindowFrame, MinimiseAndRestoreRunOncePerChange) {
    Harness h;
    Client& c = h.c();
    Framed(c);
    c.scene.Floating("frm_Remote2").visible = true;
    c.chat.MatchStarted = kSet;
    ShowBubble(c, 1, "快点吧");
    OnInput(c, Pointer(InputKind::Click, "ImgMin", kLeftButton));
    EXPECT_TRUE(c.scene.table.minimized);
    EXPECT_FALSE(c.scene.FindFloating("frm_Remote2")->visible);
    EXPECT_FALSE(c.scene.FindFloating("speak1")->visible);
    // The window system then reports the same change: nothing runs twice.
    InputEvent minimised;
    minimised.kind = InputKind::WindowMinimised;
    OnInput(c, minimised);
    EXPECT_FALSE(c.frame.raiseRequested);
    c.input.BossMode = kSet;
    c.hand.TurnSeconds = 3;
    c.hand.TimeoutCount = 2;
    InputEvent restored;
    restored.kind = InputKind::WindowRestored;
    OnInput(c, restored);
    EXPECT_EQ(c.input.BossMode, kClear);
    EXPECT_EQ(c.hand.TurnSeconds, 8);
    EXPECT_EQ(c.hand.TimeoutCount, 0);
    EXPECT_FALSE(c.scene.table.minimized);
    EXPECT_TRUE(c.frame.raiseRequested);
    EXPECT_TRUE(c.frame.focusChat);
    // Restoring minimises the lobby.
    ASSERT_FALSE(h.bus.posted.empty());
    EXPECT_EQ(h.bus.posted.back().second.wParam, kScMinimize);
}

TEST(HitTest, TopmostInPaintingOrderAndEditsMirrored) {
    Harness h;
    Client& c = h.c();
    SceneWindow& t = c.scene.table;
    Element& a = t.At("MJ_Image", 5);
    Element& b = t.At("MJ_Image", 6);
    for (Element* e : {&a, &b}) {
        e->visible = true;
        e->left = 100;
        e->top = 100;
        e->width = 40;
        e->height = 50;
    }
    a.z = 10;
    b.z = 5;
    ElementHit hit = TopmostAt(t, 110, 110);
    ASSERT_NE(hit.family, nullptr);
    EXPECT_EQ(hit.index, 5);
    b.z = 10;  // equal z: the later element is painted on top
    EXPECT_EQ(TopmostAt(t, 110, 110).index, 6);
    b.visible = false;
    EXPECT_EQ(TopmostAt(t, 110, 110).index, 5);
    EXPECT_EQ(TopmostAt(t, 140, 110).family, nullptr);  // right edge is outside

    // The hand cursor only over the local hand.
    c.table.Players[0].Slots[4].Image = 5;
    c.table.Players[0].HandCount = 1;
    EXPECT_TRUE(WantsHandCursor(c, TopmostAt(t, 110, 110)));
    c.table.Players[0].HandCount = 0;
    EXPECT_FALSE(WantsHandCursor(c, TopmostAt(t, 110, 110)));

    InputEvent typed;
    typed.kind = InputKind::TextChanged;
    typed.element = "Chat";
    typed.text = "<b>你好</b>";
    OnInput(c, typed);
    EXPECT_EQ(t.At("Chat").text, "<b>你好</b>");
    typed.element = "Nid";  // not editable: left alone
    OnInput(c, typed);
    EXPECT_EQ(t.At("Nid").text, "");
}

}  // namespace
}  // namespace tarvex
