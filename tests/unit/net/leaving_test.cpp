/*
 * Drives the ways a logged-in client leaves its table, through OnInput and OnWindowMessage: the
 * exit dialog opened by Escape or a table button, the server's table-closed frame, the lobby's
 * leave, state-query, forced-leave, restore, minimise and relogin messages, and closing the
 * window. Results are read from the frames written to the fake socket, the messages posted on the
 * bus, the timers and the scene. A leave frame carries command 16 at byte 3 and the local seat at
 * byte 6.
 */
#include <gtest/gtest.h>

#include "app/input_router.hpp"
#include "connection_fixture.hpp"
#include "net/leave_dialogs.hpp"
#include "net/leaving.hpp"
#include "net/lobby_messages.hpp"
#include "ui/status_area.hpp"

namespace tarvex::testing {
namespace {

// index picks the item within an element family, as in the table's AnNiu buttons.
InputEvent Click(const char* window, const char* element, int index = 0) {
    InputEvent e;
    e.kind = InputKind::Click;
    e.window = window;
    e.element = element;
    e.index = index;
    return e;
}

// Escape opens the exit dialog, and pressed again while it is open it closes it.
InputEvent Escape() {
    InputEvent e;
    e.kind = InputKind::KeyDown;
    e.key = kKeyEscape;
    return e;
}

// Escape opens the dialog, pbCloseMe confirms, and after 30 simulated seconds exactly one more
// frame has been written: command 16, seat 4, and zero in every other byte.
TEST(ExitDialog, LeavingWhileConnectedSendsExactlyOneLeaveFrame) {
    Harness h;
    LogIn(h);
    Client& c = h.c();
    c.table.Players[0].Seat = 4;
    ResetRings(c);  // nothing of the keep-alive waits
    const std::size_t before = h.socket.Frames().size();
    OnInput(c, Escape());
    ASSERT_TRUE(ExitDialog(c).visible);
    OnInput(c, Click(names::kFrmExit, "pbCloseMe"));
    h.timers.RunFor(30.0);

    const auto frames = h.socket.Frames();
    ASSERT_EQ(frames.size(), before + 1);
    const Frame& leave = frames.back();
    EXPECT_EQ(leave[3], 16);
    EXPECT_EQ(leave[6], 4);
    for (std::size_t i = 0; i < kFrameSize; ++i) {
        if (i != 3 && i != 6) {
            EXPECT_EQ(leave[i], 0) << i;
        }
    }
    // Idle and minimised, lobby restored, nothing running.
    EXPECT_FALSE(h.socket.connected);
    EXPECT_TRUE(c.scene.table.minimized);
    EXPECT_FALSE(ExitDialog(c).visible);
    EXPECT_FALSE(ExitDialog(c).At("Label2").visible);
    // Leaving stops the Bong and keep-alive timers, empties SeatedCount and posts a restore to the
    // lobby last, yet does not end the process.
    EXPECT_FALSE(h.timers.IsActive(TimerId::Bong));
    EXPECT_FALSE(h.timers.IsActive(TimerId::KeepAlive));
    EXPECT_EQ(c.net.SeatedCount, 0);
    EXPECT_EQ(h.bus.posted.back().second.wParam, kScRestore);
    EXPECT_FALSE(h.process.terminated);
}

// With the socket down the leave writes nothing but still minimises the table and resets
// HandNumber to 0.
TEST(ExitDialog, LeavingWhileDisconnectedSendsNothingAndStillResets) {
    Harness h;
    LogIn(h);
    Client& c = h.c();
    h.socket.connected = false;
    const std::size_t before = h.socket.written.size();
    OnInput(c, Escape());
    OnInput(c, Click(names::kFrmExit, "pbCloseMe"));
    h.timers.RunFor(5.0);
    EXPECT_EQ(h.socket.written.size(), before);
    EXPECT_TRUE(c.scene.table.minimized);
    EXPECT_EQ(c.hand.HandNumber, 0);
}

// A running hand gives the running-hand warning; with no hand running, a started round that is not
// complete gives the unfinished-round warning; a complete round, or HandNumber 0 or -1, shows
// none. An observer with a hand running gets the unfinished-round warning instead.
TEST(ExitDialog, WarningFollowsTheStateOfTheMatch) {
    struct Case {
        bool handInProgress;
        bool observer;
        int handNumber;
        bool roundComplete;
        const char* warning;  // nullptr: hidden
    };
    const Case cases[] = {
        {true, false, 1, false, kRunningHandWarning},
        {false, false, 2, false, kUnfinishedRoundWarning},
        {false, false, 2, true, nullptr},
        {false, false, 0, false, nullptr},
        {false, false, -1, false, nullptr},
        {true, true, 3, false, kUnfinishedRoundWarning},
    };
    for (const Case& k : cases) {
        Harness h;
        LogIn(h);
        Client& c = h.c();
        c.hand.HandInProgress = ToFlag(k.handInProgress);
        c.table.ObserverMode = ToFlag(k.observer);
        c.hand.HandNumber = k.handNumber;
        c.buttons.RoundComplete = ToFlag(k.roundComplete);
        // Item 8 of the table's AnNiu family opens the same exit dialog that Escape does.
        OnInput(c, Click("Table", "AnNiu", 8));
        const Element& warning = ExitDialog(c).At("Label2");
        EXPECT_EQ(warning.visible, k.warning != nullptr) << k.handNumber;
        if (k.warning) {
            EXPECT_EQ(warning.text, k.warning);
        }
        // Opening the dialog leaves HandNumber at zero or above, even in the case that starts at
        // -1.
        EXPECT_GE(c.hand.HandNumber, 0);
        // A second press closes it; cancel leaves everything as it was.
        OnInput(c, Escape());
        EXPECT_FALSE(ExitDialog(c).visible);
        OnInput(c, Escape());
        // Cancel closes the dialog and keeps the connection up.
        OnInput(c, Click(names::kFrmExit, "pbCancel"));
        EXPECT_FALSE(ExitDialog(c).visible);
        EXPECT_TRUE(h.socket.connected);
    }
}

// The table-closed frame carries GBK text from offset 16; the client shows it decoded in the
// other-exit window, writes one leave frame with its seat 2 and stops the Bong timer.
TEST(TableClosed, ShowsTheServersMessageAndLeaves) {
    Harness h;
    LogIn(h);
    Client& c = h.c();
    c.table.Players[0].Seat = 2;
    Frame closed = ServerFrame(cmd::kTableClosed, 1);
    const std::string gbk = c.gbk.Encode("桌子已经关闭");
    std::copy(gbk.begin(), gbk.end(), closed.begin() + 16);
    const std::size_t before = h.socket.Frames().size();
    h.Arrive(closed);
    h.timers.RunFor(10.0);
    const SceneWindow* other = c.scene.FindFloating(names::kFrmOtherExit);
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other->visible);
    EXPECT_EQ(other->At("Label1").text, "桌子已经关闭");
    const auto frames = h.socket.Frames();
    ASSERT_EQ(frames.size(), before + 1);
    EXPECT_EQ(frames.back()[3], 16);
    EXPECT_EQ(frames.back()[6], 2);
    EXPECT_FALSE(h.timers.IsActive(TimerId::Bong));

    // Stay: the next Start leaves instead of playing on.
    OnInput(c, Click(names::kFrmOtherExit, "imgCancel"));
    // Cancelling sets MustLeave and hides the window.
    EXPECT_TRUE(c.hand.MustLeave);
    EXPECT_FALSE(other->visible);
}

// OK in the other-exit window minimises the table, hides the window and posts a restore to the
// lobby.
TEST(TableClosed, OkReturnsToTheLobby) {
    Harness h;
    LogIn(h);
    Client& c = h.c();
    h.Arrive(ServerFrame(cmd::kTableClosed, 1));
    h.timers.RunFor(5.0);
    OnInput(c, Click(names::kFrmOtherExit, "imgOK"));
    EXPECT_TRUE(c.scene.table.minimized);
    EXPECT_FALSE(c.scene.FindFloating(names::kFrmOtherExit)->visible);
    EXPECT_EQ(h.bus.posted.back().second.wParam, kScRestore);
}

// Before the login reply a leave request is answered with login-pending and the connection stays.
// Once logged in with a hand running, a leave request or a state query is answered with a state
// query; once the hand is clear a state query is answered with forced-leave, and a leave request
// then disconnects, minimises and writes one leave frame.
TEST(LobbyMessages, LeaveRequestDependsOnLoginAndHand) {
    Harness h;
    StartUp(h.c(), kPlayerLine);
    h.Ticks(5);  // login frame out, reply pending
    Client& c = h.c();
    const std::size_t framesOut = h.socket.Frames().size();
    OnWindowMessage(c, {lobby::kLeaveRequest, 0, 0});
    EXPECT_EQ(h.bus.posted.back().second.message, lobby::kLoginPending);
    EXPECT_TRUE(h.socket.connected);

    h.Arrive(ServerFrame(cmd::kLogin, 1, {30, 8, 0, 1}));
    h.Ticks(3);
    c.hand.HandInProgress = kSet;
    OnWindowMessage(c, {lobby::kLeaveRequest, 0, 0});
    EXPECT_EQ(h.bus.posted.back().second.message, lobby::kStateQuery);
    OnWindowMessage(c, {lobby::kStateQuery, 0, 0});
    EXPECT_EQ(h.bus.posted.back().second.message, lobby::kStateQuery);

    c.hand.HandInProgress = kClear;
    OnWindowMessage(c, {lobby::kStateQuery, 0, 0});
    EXPECT_EQ(h.bus.posted.back().second.message, lobby::kForcedLeave);
    OnWindowMessage(c, {lobby::kLeaveRequest, 0, 0});
    h.timers.RunFor(2.0);
    EXPECT_EQ(h.bus.posted.back().second.message, lobby::kForcedLeave);
    EXPECT_FALSE(h.socket.connected);
    EXPECT_TRUE(c.scene.table.minimized);
    EXPECT_EQ(h.socket.Frames().size(), framesOut + 1);
    EXPECT_EQ(h.socket.Frames().back()[3], 16);
}

// A forced leave from the lobby disconnects and minimises without posting any reply.
TEST(LobbyMessages, ForcedLeaveLeavesWithoutAnAnswer) {
    Harness h;
    LogIn(h);
    const std::size_t posted = h.bus.posted.size();
    OnWindowMessage(h.c(), {lobby::kForcedLeave, 0, 0});
    h.timers.RunFor(2.0);
    EXPECT_EQ(h.bus.posted.size(), posted);
    EXPECT_FALSE(h.socket.connected);
    EXPECT_TRUE(h.c().scene.table.minimized);
}

// System-command messages from the lobby minimise and restore the table window.
TEST(LobbyMessages, RestoreAndMinimiseTheTableWindow) {
    Harness h;
    LogIn(h);
    OnWindowMessage(h.c(), {kSysCommand, kScMinimize, 0});
    EXPECT_TRUE(h.c().scene.table.minimized);
    OnWindowMessage(h.c(), {kSysCommand, kScRestore, 0});
    EXPECT_FALSE(h.c().scene.table.minimized);
}

// The forced leave empties the receive ring, so the queued refusal is never parsed after relogin;
// relogin then writes exactly one login frame, command 18, and StartLocked is clear.
TEST(LobbyMessages, ReloginAfterLeavingStartsWithEmptyRings) {
    Harness h;
    LogIn(h);
    Client& c = h.c();
    // A refusal and half a frame of the old table still wait in the ring when the lobby says go.
    const Frame stale = ServerFrame(cmd::kLogin, 1, {0, 0, 0, 2});
    h.Arrive(stale);
    h.Arrive(std::span<const std::uint8_t>(stale.data(), 100));
    OnWindowMessage(c, {lobby::kForcedLeave, 0, 0});
    h.timers.RunFor(1.0);
    EXPECT_EQ(c.frames.ReceiveRing.Unread(), 0u);
    h.socket.written.clear();
    OnWindowMessage(c, {lobby::kRelogin, 0, 0});
    h.Ticks(5);
    EXPECT_FALSE(h.process.terminated);
    ASSERT_EQ(h.socket.Frames().size(), 1u);
    EXPECT_EQ(h.socket.Frames()[0][3], 18);
    EXPECT_EQ(c.buttons.StartLocked, kClear);
}

// Closing the window ends the process without writing to the socket or posting to the lobby.
TEST(WindowClose, EndsWithoutAWord) {
    Harness h;
    LogIn(h);
    const std::size_t written = h.socket.written.size();
    const std::size_t posted = h.bus.posted.size();
    InputEvent close;
    close.kind = InputKind::WindowClose;
    OnInput(h.c(), close);
    EXPECT_TRUE(h.process.terminated);
    EXPECT_EQ(h.socket.written.size(), written);
    EXPECT_EQ(h.bus.posted.size(), posted);
}

}  // namespace
}  // namespace tarvex::testing
