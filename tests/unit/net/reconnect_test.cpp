/*
 * Exercises reconnecting after the socket closes mid-hand. InAHand logs in and leaves a hand
 * running, with a known echo pair in the last received frame. OnSocketClosed, with the fake socket
 * down, starts retries on the ReconnectRetry timer, and AttemptTimes reads those firings relative
 * to the drop. The tests cover the schedule of a first attempt after about 4 s and then one every
 * 3 s, what the reconnect frame carries, giving up after sixteen attempts, a refused reply, a drop
 * between hands, a leave before the first attempt, and a fresh count for a later drop.
 */
#include <gtest/gtest.h>

#include "connection_fixture.hpp"
#include "net/lobby_messages.hpp"
#include "net/reconnect.hpp"
#include "ui/status_area.hpp"

namespace tarvex::testing {
namespace {

// Logged in with a hand running; the last frame carried the echo pair 0x12 0x34.
void InAHand(Harness& h) {
    LogIn(h);
    h.timers.Stop(TimerId::KeepAlive);
    h.c().hand.HandInProgress = kSet;
    // Bytes 260 and 261 of the last received frame are the pair that the reconnect frame must echo
    // back.
    Frame last = ServerFrame(8, 1);
    last[260] = 0x12;
    last[261] = 0x34;
    h.Arrive(last);
    // Three ticks are enough, since a frame that arrives between ticks is dispatched on the second
    // tick after it.
    h.Ticks(3);
}

// Returns each ReconnectRetry firing at or after `from`, as a millisecond offset from it.
std::vector<std::int64_t> AttemptTimes(const Harness& h, std::int64_t from) {
    std::vector<std::int64_t> out;
    for (const auto& [ms, id] : h.timers.firings) {
        if (id == TimerId::ReconnectRetry && ms >= from) out.push_back(ms - from);
    }
    return out;
}

TEST(Reconnect, DropDuringAHandRetriesAt4sThenEvery3sWithTheEchoPair) {
    Harness h;
    InAHand(h);
    h.socket.connectSucceeds = false;
    h.socket.connected = false;
    OnSocketClosed(h.c());
    const std::int64_t dropped = h.timers.NowMs();
    // OnSocketClosed alone leaves LoggedIn set. The watch slot clears it when it next fires.
    h.Ticks(1);  // the watch notices on its next firing
    EXPECT_FALSE(h.c().net.LoggedIn);
    h.socket.written.clear();
    // The server is back 5 s after the drop.
    h.timers.At(5.0, [&] { h.socket.connectSucceeds = true; });
    h.timers.RunFor(8.0);
    const auto attempts = AttemptTimes(h, dropped);
    ASSERT_GE(attempts.size(), 2u);
    EXPECT_NEAR(static_cast<double>(attempts[0]), 4050, 60);
    EXPECT_NEAR(static_cast<double>(attempts[1]), 7050, 60);
    const auto frames = h.socket.Frames();
    ASSERT_EQ(frames.size(), 1u);
    // Command 28 is the reconnect frame, as against 18 for a plain login. It carries the login
    // name from offset 16 along with the echo pair.
    EXPECT_EQ(frames[0][3], 28);
    EXPECT_EQ(frames[0][260], 0x12);
    EXPECT_EQ(frames[0][261], 0x34);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&frames[0][16]), 5), "alice");
    EXPECT_EQ(StatusLine(h.c(), 0), "正在重新连接服务器...");

    // A reconnect reply whose V3 is 1 is accepted and sets both LoggedIn and Reconnected.
    h.Arrive(ServerFrame(cmd::kReconnectReply, 1, {0, 0, 0, 1}));
    h.Ticks(3);
    EXPECT_TRUE(h.c().net.LoggedIn);
    EXPECT_TRUE(h.c().net.Reconnected);
    EXPECT_EQ(StatusLine(h.c(), 0), "正在重连服务器，请等待...！");

    // The lobby's re-login goes back to a plain login frame.
    h.socket.written.clear();
    OnWindowMessage(h.c(), {lobby::kRelogin, 0, 0});
    h.Ticks(5);
    ASSERT_FALSE(h.socket.Frames().empty());
    EXPECT_EQ(h.socket.Frames().back()[3], 18);
}

TEST(Reconnect, SixteenFailedAttemptsEndWithTheFailureMessage) {
    Harness h;
    InAHand(h);
    h.socket.connectSucceeds = false;
    h.socket.connected = false;
    OnSocketClosed(h.c());
    const std::int64_t dropped = h.timers.NowMs();
    h.timers.RunFor(60.0);
    const auto attempts = AttemptTimes(h, dropped);
    // Firings are 3 s apart from the first near 4050 ms. Attempt 16 is therefore near 4050 + 15 ×
    // 3000 = 49050 ms, and the firing that gives up is near 52050 ms.
    ASSERT_EQ(attempts.size(), 17u);  // 16 attempts, then the tick that gives up
    EXPECT_NEAR(static_cast<double>(attempts[15]), 49050, 60);
    EXPECT_NEAR(static_cast<double>(attempts[16]), 52050, 60);
    ASSERT_EQ(h.dialogs.shown.size(), 1u);
    EXPECT_EQ(h.dialogs.shown[0].second, "重连失败，请检查您的网络！");
    EXPECT_TRUE(h.process.terminated);
    // Giving up also restores the lobby window before the process ends.
    EXPECT_EQ(h.bus.posted.back().second.wParam, kScRestore);
}

TEST(Reconnect, RefusedReconnectEndsTheClient) {
    Harness h;
    InAHand(h);
    // A reply with V3 of 0 is a refusal. It ends the client even though no drop happened first.
    h.Arrive(ServerFrame(cmd::kReconnectReply, 1, {0, 0, 0, 0}));
    h.Ticks(3);
    ASSERT_EQ(h.dialogs.shown.size(), 1u);
    EXPECT_EQ(h.dialogs.shown[0].second, "重连服务器失败，退出后请重新入座！");
    EXPECT_TRUE(h.process.terminated);
}

TEST(Reconnect, DropBetweenHandsGoesBackToTheLobby) {
    Harness h;
    LogIn(h);
    h.socket.connected = false;
    OnSocketClosed(h.c());
    h.timers.RunFor(10.0);
    // With no hand in progress the retry timer never fires. The table is minimized and the lobby
    // restored instead.
    EXPECT_TRUE(AttemptTimes(h, 0).empty());
    EXPECT_TRUE(h.c().scene.table.minimized);
    EXPECT_EQ(h.bus.posted.back().second.wParam, kScRestore);
    EXPECT_FALSE(h.process.terminated);
}

TEST(Reconnect, LeavingBeforeTheFirstAttemptMakesNone) {
    Harness h;
    InAHand(h);
    h.socket.connectSucceeds = false;
    h.socket.connected = false;
    OnSocketClosed(h.c());
    h.timers.RunFor(2.0);
    // The forced leave comes 2 s after the drop, before the first attempt near 4 s.
    OnWindowMessage(h.c(), {lobby::kForcedLeave, 0, 0});
    const std::string host = h.socket.host;
    // The host is cleared so that any later connect attempt would set it again and fail the check
    // below.
    h.socket.host.clear();
    h.timers.RunFor(20.0);
    EXPECT_TRUE(h.socket.host.empty()) << "an attempt connected to " << host;
    EXPECT_FALSE(h.process.terminated);
}

TEST(Reconnect, ALaterDropStartsAFreshControllerWithSixteenAttempts) {
    Harness h;
    InAHand(h);
    h.socket.connectSucceeds = false;
    h.socket.connected = false;
    OnSocketClosed(h.c());
    h.timers.RunFor(5.0);                // attempt 1 made
    // Clearing the hand makes the next tick stop the controller, leaving the retry timer inactive.
    h.c().hand.HandInProgress = kClear;  // the hand ends: the next tick stops the controller
    h.timers.RunFor(4.0);
    EXPECT_FALSE(h.timers.IsActive(TimerId::ReconnectRetry));
    // Connected again, a new hand, another drop: a new count.
    h.socket.connectSucceeds = true;
    OnWindowMessage(h.c(), {lobby::kRelogin, 0, 0});
    h.Ticks(5);
    h.c().hand.HandInProgress = kSet;
    h.socket.connectSucceeds = false;
    h.socket.connected = false;
    OnSocketClosed(h.c());
    h.timers.RunFor(60.0);
    ASSERT_EQ(h.dialogs.shown.size(), 1u);
    // Sixteen attempts and a single dialog after the second drop show that the count started again
    // from zero, not from the one attempt made earlier.
    EXPECT_EQ(h.c().conn.reconnect.ReconnectAttempts, 16);
}

}  // namespace
}  // namespace tarvex::testing
