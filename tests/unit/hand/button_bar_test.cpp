// The button bar: looks, Start and its single ready frame, the window toggles, minimise and the
// rules page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/input_router.hpp"
#include "hand/button_bar.hpp"
#include "hand/restart_countdown.hpp"
#include "net/frame_codec.hpp"
#include "net/leave_dialogs.hpp"
#include "result_support.hpp"
#include "ui/result_windows.hpp"
#include "ui/status_area.hpp"
#include "ui/window_layout.hpp"
#include "ui/window_placement.hpp"

namespace tarvex {
namespace {

using testing::HandResultFrame;
using testing::SeatedHarness;

// Builds a pointer event aimed at one index of the "AnNiu" element group, which is how the bar's
// buttons are addressed in the scene; kind chooses a click or a move.
InputEvent OnButton(InputKind kind, int button) {
    InputEvent e;
    e.kind = kind;
    e.element = "AnNiu";
    e.index = button;
    return e;
}

void Click(Client& c, int button) {
    OnInput(c, OnButton(InputKind::Click, button));
}
void Hover(Client& c, int button) {
    OnInput(c, OnButton(InputKind::MouseMove, button));
}
void MoveOverTable(Client& c) {
    InputEvent e;
    e.kind = InputKind::MouseMove;
    // The point (500, 300) serves in these tests as a spot over the table away from every button,
    // so a move there clears any hover look.
    e.x = 500;
    e.y = 300;
    OnInput(c, e);
}

// Sets the screen size, then adapts the window, builds the picture tables and lays out the table
// and its controls. The 800x600 case shows the pictures chosen depend on this layout.
void StartOn(Client& c, int width, int height) {
    c.layout.screenWidth = width;
    c.layout.screenHeight = height;
    AdaptWindowToScreen(c);
    BuildPictureTables(c);
    LayOutTable(c);
    LayOutTableControls(c);
}

// A hand ends drawn: the result unlocks Start and the restart countdown runs.
void EndHand(SeatedHarness& h) {
    // A result frame for each of the four seats, all with zero values, ends the hand drawn. The
    // assertions stop the test if Start stays locked or no countdown starts.
    for (int v = 0; v < 4; ++v) h.Deliver(HandResultFrame(v, 0, 0));
    ASSERT_FALSE(h.c().buttons.StartLocked);
    ASSERT_TRUE(RestartCountdownOn(h.c()));
}

int Picture(const Client& c, int button) {
    // The picture number shown for a button is read straight from its entry in the scene.
    return c.scene.table.At("AnNiu", static_cast<std::size_t>(button)).picture;
}

struct LookCase {
    int width, height;
    // normal and hover hold the expected picture for each of the nine buttons, indexed by button
    // number.
    std::array<int, 9> normal;
    std::array<int, 9> hover;
};

TEST(ButtonBar, HoverAndNormalPicturesInBothLayouts) {
    const LookCase cases[] = {
        {1024,
         768,
         {101, 103, 105, 109, 111, 113, 115, 117, 119},
         {102, 104, 106, 110, 112, 114, 116, 118, 120}},
        // The reduced layout keeps the full-size 发送 and takes the small pictures of the rest.
        {800,
         600,
         {101, 381, 383, 387, 389, 391, 393, 395, 397},
         {102, 382, 384, 388, 390, 392, 394, 396, 398}},
    };
    for (const LookCase& lc : cases) {
        SeatedHarness h;
        Client& c = h.c();
        StartOn(c, lc.width, lc.height);
        // Each button goes through normal, hovered, hovered again and moved off, and its tooltip
        // must match ButtonTooltip.
        for (int b = 0; b < button::kCount; ++b) {
            EXPECT_EQ(Picture(c, b), lc.normal[static_cast<std::size_t>(b)])
                << lc.width << " button " << b;
            Hover(c, b);
            EXPECT_EQ(Picture(c, b), lc.hover[static_cast<std::size_t>(b)])
                << lc.width << " button " << b;
            EXPECT_EQ(c.scene.table.At("AnNiu", static_cast<std::size_t>(b)).tooltip,
                      ButtonTooltip(b));
            // A second move over the same button keeps the hover look.
            Hover(c, b);
            EXPECT_EQ(Picture(c, b), lc.hover[static_cast<std::size_t>(b)]);
            MoveOverTable(c);
            EXPECT_EQ(Picture(c, b), lc.normal[static_cast<std::size_t>(b)])
                << lc.width << " button " << b;
        }
        // Straight from one button to the next: only the one under the pointer is lit.
        Hover(c, 5);
        // Hovering 6 right after 5, with no move between them, must itself put 5 back to its
        // normal picture.
        Hover(c, 6);
        EXPECT_EQ(Picture(c, 5), lc.normal[5]);
        EXPECT_EQ(Picture(c, 6), lc.hover[6]);
    }
}

TEST(ButtonBar, TooltipsSayWhatEachButtonDoes) {
    EXPECT_EQ(ButtonTooltip(button::kSend), "发送信息，快捷键为回车键");
    EXPECT_EQ(ButtonTooltip(button::kStart), "点击开始新一局游戏");
    EXPECT_EQ(ButtonTooltip(button::kMinimise), "最小化窗口，快捷键为F1");
    EXPECT_EQ(ButtonTooltip(button::kHistory), "可以查看本次游戏的所有牌局详细结果");
    EXPECT_EQ(ButtonTooltip(button::kExit), "退出游戏");
    // Index 9 is past the nine buttons, so it has no tooltip.
    EXPECT_EQ(ButtonTooltip(9), "");
}

TEST(ButtonBar, StartShowsBeginUntilFirstPressedThenContinue) {
    SeatedHarness h;
    Client& c = h.c();
    StartOn(c, 1024, 768);
    c.buttons.StartLocked = kClear;  // seated: Start unlocked before the first hand
    Hover(c, button::kStart);
    EXPECT_EQ(Picture(c, button::kStart), 106);  // 开始, lit
    Click(c, button::kStart);
    // After the first press, Start shows 107 and hovers as 108, so the first-hand pictures 105 and
    // 106 are not used again.
    EXPECT_EQ(Picture(c, button::kStart), 107);  // 继续
    // Clearing StartNotPressed records that the first press has happened.
    EXPECT_EQ(c.buttons.StartNotPressed, kClear);
    Hover(c, button::kStart);
    EXPECT_EQ(Picture(c, button::kStart), 108);
    MoveOverTable(c);
    EXPECT_EQ(Picture(c, button::kStart), 107);
}

TEST(ButtonBar, StartTwiceSendsOneReadyFrame) {
    SeatedHarness h;
    Client& c = h.c();
    StartOn(c, 1024, 768);
    EndHand(h);
    ResultWindow(c.scene).visible = true;
    HistoryWindow(c.scene).visible = true;
    Click(c, button::kStart);
    // The second click comes while the first has already locked Start, so only one ready frame
    // goes out over the 10 ticks.
    Click(c, button::kStart);
    h.Ticks(10);
    EXPECT_EQ(h.ReadyFramesSent(), 1);
    const Frame ready = h.socket.Frames().back();
    // The ready frame has command 16 in byte 3, the own seat bit in byte 6 and 1 in byte 15.
    EXPECT_EQ(ready[3], 16);
    EXPECT_EQ(ready[6], 1) << "own seat bit";
    EXPECT_EQ(ready[15], 1);
    EXPECT_EQ(c.buttons.StartLocked, kSet);
    EXPECT_EQ(c.hand.TableResetDone, kSet);
    EXPECT_TRUE(c.scene.table.At("OK", 0).visible);
    EXPECT_FALSE(ResultWindow(c.scene).visible);
    EXPECT_FALSE(HistoryWindow(c.scene).visible);
    // The countdown was stopped: it never sends a second one.
    EXPECT_FALSE(RestartCountdownOn(c));
    EXPECT_FALSE(c.scene.table.At("Number").visible);
    // Another 400 ticks, well past the countdown, still send no second frame.
    h.Ticks(400);
    EXPECT_EQ(h.ReadyFramesSent(), 1);
}

TEST(ButtonBar, LockedStartSendsNothing) {
    SeatedHarness h;
    Client& c = h.c();
    StartOn(c, 1024, 768);
    ASSERT_EQ(c.buttons.StartLocked, kSet);  // a hand running, or not yet seated
    Click(c, button::kStart);
    h.Ticks(10);
    EXPECT_EQ(h.ReadyFramesSent(), 0);
    // StartNotPressed stays set, so the locked press did not count as a first press.
    EXPECT_EQ(c.buttons.StartNotPressed, kSet);
    EXPECT_FALSE(c.scene.table.At("OK", 0).visible);
}

TEST(ButtonBar, DisabledStartIgnoresClicks) {
    SeatedHarness h;
    Client& c = h.c();
    StartOn(c, 1024, 768);
    EndHand(h);
    c.scene.table.At("AnNiu", button::kStart).enabled = false;  // a restored hand disables it
    Click(c, button::kStart);
    h.Ticks(5);
    // With the button disabled, even an unlocked Start after a finished hand sends nothing.
    EXPECT_EQ(h.ReadyFramesSent(), 0);
}

// Start pressed around the moment the restart countdown runs out: one ready frame either way.
TEST(ButtonBar, StartAsTheCountdownEndsStillOneFrame) {
    // The click lands 0 to 40 ticks after the countdown reaches zero, including 19, 20 and 21, and
    // in every case exactly one ready frame must go out.
    for (const int ticksAfterZero : {0, 19, 20, 21, 40}) {
        SeatedHarness h;
        Client& c = h.c();
        StartOn(c, 1024, 768);
        EndHand(h);
        while (c.input.CountdownSeconds > 0) h.Ticks(1);
        h.Ticks(ticksAfterZero);
        Click(c, button::kStart);
        h.Ticks(400);
        EXPECT_EQ(h.ReadyFramesSent(), 1) << ticksAfterZero;
        EXPECT_EQ(c.buttons.StartLocked, kSet) << ticksAfterZero;
        EXPECT_FALSE(RestartCountdownOn(c)) << ticksAfterZero;
    }
}

TEST(ButtonBar, AbsentChatAndSettingsWindowsAreLeftAlone) {
    SeatedHarness h;
    Client& c = h.c();
    StartOn(c, 1024, 768);
    // The window count taken before the clicks shows that neither Talk nor VosSet is created by
    // them.
    const std::size_t windows = c.scene.floating.size();
    Click(c, button::kChat);
    Click(c, button::kSettings);
    ShowChatWindow(c);
    EXPECT_EQ(c.scene.FindFloating("Talk"), nullptr);
    EXPECT_EQ(c.scene.FindFloating("VosSet"), nullptr);
    EXPECT_EQ(c.scene.floating.size(), windows);
    EXPECT_FALSE(c.terminated);
}

struct PlaceCase {
    int width, height;
    double windowLeft, windowTop;
};

// A window opened from the bar keeps its size and its opener's place across the table, but
// never stands over the player's hand, operation buttons or discard rows: it moves above them.
TEST(ButtonBar, ChatWindowTogglesAndSitsOverTheTableClearOfTheHand) {
    // Two screen sizes with different table positions, so both the scaled-down and the full-size
    // layout are placed.
    for (const PlaceCase pc : {PlaceCase{1024, 768, 40, 30}, PlaceCase{800, 600, 10, 20}}) {
        SeatedHarness h;
        Client& c = h.c();
        StartOn(c, pc.width, pc.height);
        c.scene.table.left = pc.windowLeft;
        c.scene.table.top = pc.windowTop;
        SceneWindow& talk = c.scene.Floating("Talk");
        talk.width = 300;
        talk.height = 200;
        Click(c, button::kChat);
        ASSERT_TRUE(talk.visible);
        const SceneWindow& t = c.scene.table;
        const LayoutState& l = c.layout;
        // When VerticalScale is below 1, the window's left is 27% of the table window's width from
        // the table's left. Otherwise it is 30% of the laid-out table width, for example 40 +
        // tableLeft + 0.3*tableWidth at 1024x768.
        if (l.VerticalScale < 1) {
            EXPECT_DOUBLE_EQ(talk.left, t.left + l.tableLeft + 0.27 * t.width);
        } else {
            EXPECT_DOUBLE_EQ(talk.left, t.left + l.tableLeft + 0.3 * l.tableWidth);
        }
        EXPECT_EQ(talk.width, 300);
        // A CoveredArea of zero means the window overlaps none of the hand, the operation buttons
        // or the discard rows.
        EXPECT_EQ(CoveredArea(c, talk), 0) << pc.width;
        EXPECT_LE(talk.top + talk.height, PlayersCorner(c).top) << "above it";
        Click(c, button::kChat);
        EXPECT_FALSE(talk.visible);
    }
}

TEST(ButtonBar, SettingsWindowSitsAtTheTablesRightClearOfTheHand) {
    SeatedHarness h;
    Client& c = h.c();
    StartOn(c, 1024, 768);
    c.scene.table.left = 100;
    c.scene.table.top = 50;
    SceneWindow& settings = c.scene.Floating("VosSet");
    settings.width = 200;
    settings.height = 100;
    Click(c, button::kSettings);
    ASSERT_TRUE(settings.visible);
    // Over the newly drawn tile it would take the discard's click: it goes up, on the screen.
    EXPECT_EQ(CoveredArea(c, settings), 0);
    // The window goes to the right edge of the 1024-wide screen: 1024 - 200 = 824.
    EXPECT_DOUBLE_EQ(settings.left, 1024 - 200);
    EXPECT_LT(settings.top + settings.height, PlayersCorner(c).top);
    Click(c, button::kSettings);
    EXPECT_FALSE(settings.visible);
}

TEST(ButtonBar, ResultAndHistoryWindowsToggleCentredOverTheTableClearOfTheHand) {
    for (const int b : {button::kResults, button::kHistory}) {
        SeatedHarness h;
        Client& c = h.c();
        StartOn(c, 1024, 768);
        c.scene.table.left = 60;
        c.scene.table.top = 40;
        SceneWindow& window =
            b == button::kResults ? ResultWindow(c.scene) : HistoryWindow(c.scene);
        window.visible = false;
        Click(c, b);
        EXPECT_TRUE(window.visible) << b;
        EXPECT_TRUE(window.onTop) << b;
        const SceneWindow& t = c.scene.table;
        // Centring uses the table window's width W and the window's width w, giving left = 60 + (W
        // - w) / 2.
        EXPECT_DOUBLE_EQ(window.left, t.left + (t.width - window.width) / 2);
        EXPECT_EQ(CoveredArea(c, window), 0) << b;
        // Moving the window up to clear the hand must not push it above the top of the screen.
        EXPECT_GE(window.top, 0) << b;
        Click(c, b);
        EXPECT_FALSE(window.visible) << b;
    }
}

TEST(ButtonBar, MinimiseHidesTheWindowsButLeavesBossModeAndLobbyAlone) {
    SeatedHarness h;
    Client& c = h.c();
    StartOn(c, 1024, 768);
    // All four floating windows are opened first, so minimising can be seen to hide each of them.
    for (const char* name : {"Talk", "VosSet"}) c.scene.Floating(name).visible = true;
    ResultWindow(c.scene).visible = true;
    HistoryWindow(c.scene).visible = true;
    Click(c, button::kMinimise);
    EXPECT_TRUE(c.scene.table.minimized);
    for (const char* name : {"Talk", "VosSet", "Score", "Hero"})
        EXPECT_FALSE(c.scene.FindFloating(name)->visible) << name;
    // BossMode stays clear and nothing is posted to the lobby.
    EXPECT_EQ(c.input.BossMode, kClear);
    EXPECT_TRUE(h.bus.posted.empty()) << "the lobby is not touched";
}

struct RulesCase {
    const char* webHost;
    const char* address;  // empty: nothing is opened
};

TEST(ButtonBar, RulesPageOpensOnTheOperatorsWebHost) {
    const RulesCase cases[] = {
        {"games.example.org", "http://games.example.org/gameinfo/mj/index.php"},
        {"127.0.0.1:8080", "http://127.0.0.1:8080/gameinfo/mj/index.php"},
        {"https://web.example.org/", "https://web.example.org/gameinfo/mj/index.php"},
        {"[::1]", "http://[::1]/gameinfo/mj/index.php"},
        {"", ""},
        {"evil.example.org/x?y=", ""},
        {"host name", ""},
        {"host;rm -rf", ""},
        {"http://", ""},
    };
    for (const RulesCase& rc : cases) {
        SeatedHarness h;
        Client& c = h.c();
        StartOn(c, 1024, 768);
        c.buttons.webHost = rc.webHost;
        Click(c, button::kRules);
        // An empty expected address means the shell must receive no address at all.
        if (std::string(rc.address).empty()) {
            EXPECT_TRUE(h.shell.addresses.empty()) << rc.webHost;
        } else {
            EXPECT_EQ(h.shell.addresses, std::vector<std::string>{rc.address}) << rc.webHost;
        }
    }
}

// 规则 always shows something: the page, or in the status area why it cannot.
TEST(ButtonBar, RulesThatCannotBeShownSayWhyInTheStatusArea) {
    for (const bool opens : {true, false}) {
        SeatedHarness h;
        Client& c = h.c();
        StartOn(c, 1024, 768);
        c.buttons.webHost = "games.example.org";
        h.shell.opens = opens;
        Click(c, button::kRules);
        if (opens) {
            EXPECT_NE(StatusLine(c, 0), "无法打开规则页面：本机没有可用的浏览器");
        } else {
            EXPECT_EQ(StatusLine(c, 0), "无法打开规则页面：本机没有可用的浏览器");
            EXPECT_EQ(StatusLine(c, 1), "http://games.example.org/gameinfo/mj/index.php");
        }
    }
}

TEST(ButtonBar, ExitButtonAndEscapeOpenTheSameDialogAndPutTheRecordWindowsAway) {
    for (const bool byKey : {false, true}) {
        SeatedHarness h;
        Client& c = h.c();
        StartOn(c, 1024, 768);
        c.scene.table.left = 30;
        c.scene.table.top = 20;
        c.hand.HandNumber = 2;  // between hands, before a full round
        ResultWindow(c.scene).visible = true;
        HistoryWindow(c.scene).visible = true;
        InputEvent escape;
        escape.kind = InputKind::KeyDown;
        escape.key = kKeyEscape;
        // Escape and the exit button are each tried as the opener, and the other one must close
        // the dialog.
        if (byKey)
            OnInput(c, escape);
        else
            Click(c, button::kExit);
        const SceneWindow& exit = ExitDialog(c);
        ASSERT_TRUE(exit.visible) << byKey;
        // With HandNumber at 2, the dialog shows the warning about leaving before a full round.
        EXPECT_EQ(exit.At("Label2").text, kUnfinishedRoundWarning);
        EXPECT_TRUE(exit.At("Label2").visible);
        // The dialog is centred over the table, which is placed at left 30.
        EXPECT_DOUBLE_EQ(exit.left, 30 + (c.scene.table.width - exit.width) / 2);
        EXPECT_EQ(CoveredArea(c, exit), 0);
        EXPECT_FALSE(ResultWindow(c.scene).visible);
        EXPECT_FALSE(HistoryWindow(c.scene).visible);
        // The other way closes it again.
        if (byKey)
            Click(c, button::kExit);
        else
            OnInput(c, escape);
        EXPECT_FALSE(ExitDialog(c).visible) << byKey;
        // Neither opening nor closing the dialog sends a ready frame.
        EXPECT_EQ(h.ReadyFramesSent(), 0);
    }
}

// "Stay" at a table the others left: Start goes back to the lobby and sends no ready frame.
TEST(ButtonBar, StartAfterChoosingToStayLeavesForTheLobby) {
    for (const bool lobbyThere : {true, false}) {
        SeatedHarness h;
        Client& c = h.c();
        StartOn(c, 1024, 768);
        EndHand(h);
        // MustLeave together with TableResetDone is the state after choosing to stay.
        c.hand.MustLeave = kSet;
        c.hand.TableResetDone = kSet;
        // Clearing the bus windows leaves no lobby to return to, and the process then ends
        // instead.
        if (!lobbyThere) h.bus.windows.clear();
        const std::size_t written = h.socket.written.size();
        Click(c, button::kStart);
        // Five seconds of timers give any delayed send the time to happen before anything is
        // counted.
        h.timers.RunFor(5.0);
        EXPECT_EQ(h.ReadyFramesSent(), 0) << lobbyThere;
        EXPECT_EQ(h.socket.written.size(), written) << "nothing at all goes out on this path";
        EXPECT_EQ(h.process.terminated, !lobbyThere);
        if (lobbyThere) {
            // With the lobby present, TableResetDone is cleared, the table is minimised,
            // kScRestore is posted to the lobby, and Start is locked again and marked unpressed.
            EXPECT_EQ(c.hand.TableResetDone, kClear);
            EXPECT_TRUE(c.scene.table.minimized);
            EXPECT_EQ(h.bus.posted.back().second.wParam, kScRestore);
            EXPECT_EQ(c.buttons.StartLocked, kSet);
            EXPECT_EQ(c.buttons.StartNotPressed, kSet);
        }
    }
}

}  // namespace
}  // namespace tarvex
