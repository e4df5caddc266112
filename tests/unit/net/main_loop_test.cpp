#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "fakes.hpp"
#include "net/dispatch.hpp"
#include "net/frame_codec.hpp"
#include "net/main_loop.hpp"
#include "ui/status_area.hpp"
#include "ui/tile_stacking.hpp"

namespace tarvex {
namespace {

using testing::Harness;
using testing::ServerFrame;

// What the recording handlers saw: (virtual ms, command, V0).
struct Seen {
    std::int64_t ms;
    int command;
    int value;
};
std::vector<Seen> seen;
Harness* current = nullptr;

void Record(Client&, const FrameHeader& h) {
    seen.push_back({current->timers.NowMs(), h.command, h.value[0]});
}
void Explode(Client&, const FrameHeader&) {
    throw std::out_of_range("slot 18");
}

class MainLoop : public ::testing::Test {
  protected:
    void SetUp() override {
        seen.clear();
        current = &h;
        h.socket.connected = true;
        StartTimerBong(h.c());
    }
    Harness h;
};

TEST_F(MainLoop, ThreeFramesInOneChunkRunOnThreeConsecutiveTicksStartingTwoTicksLater) {
    h.c().dispatch.handlers[5] = Record;
    std::vector<std::uint8_t> chunk;
    for (std::int16_t v : {1, 2, 3}) {
        const Frame f = ServerFrame(cmd::kDraw, 1, {v});
        chunk.insert(chunk.end(), f.begin(), f.end());
    }
    h.timers.At(0.01, [&] { h.Arrive(chunk); });
    h.Ticks(10);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].ms, 100);  // ticks at 50 and 100 ms: the second one fires
    EXPECT_EQ(seen[1].ms, 150);
    EXPECT_EQ(seen[2].ms, 200);
    EXPECT_EQ(seen[2].value, 3);
}

TEST_F(MainLoop, FramesQueuedWhileDisconnectedGoOutOnePerTickInOrderOnceConnected) {
    h.socket.connected = false;
    for (std::int16_t v : {7, 8, 9}) SendFrame(h.c(), FrameHeader{.command = 2, .value = {v}});
    h.Ticks(10);
    EXPECT_TRUE(h.socket.written.empty());
    EXPECT_TRUE(OutgoingFramePending(h.c()));

    h.socket.connected = true;
    h.Ticks(1);
    EXPECT_EQ(h.socket.Frames().size(), 1u);
    h.Ticks(1);
    EXPECT_EQ(h.socket.Frames().size(), 2u);
    h.Ticks(5);
    const auto frames = h.socket.Frames();
    ASSERT_EQ(frames.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(frames[i][9], 7 + i);
    EXPECT_FALSE(SlotOf(h.c(), TickSlotId::Send).armed);  // disarmed once the ring is empty
}

TEST_F(MainLoop, UnhandledCommandsChangeNothing) {
    for (int command : {8, 10, 11, 12, 13, 24, 25, 26, 27, 28, 30, 35, 39, 42, 100, 255}) {
        h.Arrive(ServerFrame(command, 2, {1, 2, 3, 4}));
    }
    h.Ticks(60);
    EXPECT_FALSE(FrameAvailable(h.c()));
    EXPECT_FALSE(h.process.terminated);
    EXPECT_TRUE(h.socket.written.empty());
    EXPECT_EQ(h.c().table.WildTile, -1);
    EXPECT_EQ(h.c().hand.HandNumber, 0);
}

TEST_F(MainLoop, AFailingHandlerTakesTheFatalPathWithTheCommandInTheLog) {
    h.c().dispatch.handlers[7] = Explode;
    h.Arrive(ServerFrame(cmd::kClaim));
    h.Ticks(3);
    EXPECT_TRUE(h.process.terminated);
    EXPECT_EQ(h.process.exitCode, 1);
    ASSERT_FALSE(h.process.logs.empty());
    EXPECT_NE(h.process.logs.back().find("command 7"), std::string::npos);
    EXPECT_NE(h.process.logs.back().find("slot 18"), std::string::npos);
    ASSERT_EQ(h.bus.posted.size(), 1u);
    EXPECT_EQ(h.bus.posted[0].second.wParam, kScRestore);
    // Nothing runs after the end, and the tick does not start itself again.
    EXPECT_FALSE(h.timers.IsActive(TimerId::Bong));
    h.Arrive(ServerFrame(cmd::kClaim));
    h.Ticks(5);
    EXPECT_EQ(h.process.logs.size(), 1u);
}

TEST_F(MainLoop, SlotsFireAtTheirThresholds) {
    Client& c = h.c();
    for (TickSlotId id : {TickSlotId::Login, TickSlotId::Blink, TickSlotId::ConnectionWatch,
                          TickSlotId::WordPicture}) {
        ArmSlot(c, id);
    }
    h.Ticks(3);
    EXPECT_EQ(SlotOf(c, TickSlotId::Login).counter, 3);
    EXPECT_EQ(SlotOf(c, TickSlotId::ConnectionWatch).counter, 0);  // fires every tick
    h.Ticks(1);
    EXPECT_EQ(SlotOf(c, TickSlotId::Login).counter, 0);  // fired on the 4th tick
    EXPECT_EQ(SlotOf(c, TickSlotId::Blink).counter, 4);
    h.Ticks(4);
    EXPECT_EQ(SlotOf(c, TickSlotId::Blink).counter, 0);
    EXPECT_EQ(SlotOf(c, TickSlotId::WordPicture).counter, 8);
    h.Ticks(32);
    EXPECT_EQ(SlotOf(c, TickSlotId::WordPicture).counter, 0);  // 40 ticks = 2 s

    // A disarmed slot's counter stays below its threshold.
    DisarmSlot(c, TickSlotId::Login);
    h.Ticks(50);
    EXPECT_LT(SlotOf(c, TickSlotId::Login).counter, 4);
}

TEST_F(MainLoop, CountdownsStepOncePerSecondAndOnlyWhenLoggedIn) {
    Client& c = h.c();
    ArmSlot(c, TickSlotId::TurnCountdown);
    ArmSlot(c, TickSlotId::RestartCountdown);
    c.input.CountdownSeconds = 100;  // the restart countdown keeps stepping through the test
    h.Ticks(40);                     // not logged in: no step at all
    EXPECT_EQ(SlotOf(c, TickSlotId::TurnCountdown).lastStep, 0.0);

    c.net.LoggedIn = true;
    std::vector<double> steps;
    double last = -1;
    for (int i = 0; i < 100; ++i) {  // five seconds of ticks
        h.Ticks(1);
        const double step = SlotOf(c, TickSlotId::TurnCountdown).lastStep;
        if (step != last && step != 0.0) steps.push_back(step);
        last = step;
    }
    ASSERT_GE(steps.size(), 4u);
    ASSERT_LE(steps.size(), 5u);
    for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_GE(steps[i] - steps[i - 1], 1.0 - 1e-9);
    EXPECT_EQ(SlotOf(c, TickSlotId::RestartCountdown).lastStep,
              SlotOf(c, TickSlotId::TurnCountdown).lastStep);
}

TEST_F(MainLoop, TheWatchdogSendsThePlayerBackOnThe2400thEmptyReceive) {
    Client& c = h.c();
    c.hand.HandInProgress = kSet;
    c.hand.TableResetDone = kSet;
    h.Arrive(ServerFrame(8));  // arms the receive slot; it keeps firing every second tick
    h.Ticks(2 * 2399);
    EXPECT_EQ(c.loop.LostTicks, 2398);  // the first firing took a frame
    EXPECT_TRUE(h.bus.posted.empty());
    h.Ticks(4);
    EXPECT_EQ(StatusLine(c, 0), "已经与服务器断开连接，请重新入座！");
    EXPECT_TRUE(c.scene.table.minimized);
    ASSERT_EQ(h.bus.posted.size(), 1u);
    EXPECT_EQ(h.bus.posted[0].second.wParam, kScRestore);
    EXPECT_EQ(c.hand.TableResetDone, kClear);
    EXPECT_LT(c.loop.LostTicks, 3);
    EXPECT_FALSE(h.process.terminated);
}

TEST_F(MainLoop, TheWatchdogEndsTheClientWhenTheLobbyIsGone) {
    h.bus.windows.clear();
    h.c().hand.HandInProgress = kSet;
    h.Arrive(ServerFrame(8));
    h.Ticks(2 * 2401);
    EXPECT_TRUE(h.process.terminated);
    EXPECT_EQ(h.process.exitCode, 0);
    // Nothing on screen says why; the error stream names the window it looked for.
    ASSERT_EQ(h.process.logs.size(), 1u);
    EXPECT_NE(h.process.logs[0].find("\"Dalmoor\" is not on the window bus"), std::string::npos)
        << h.process.logs[0];
}

TEST_F(MainLoop, AFrameDuringAHandResetsTheLostTicks) {
    Client& c = h.c();
    c.hand.HandInProgress = kSet;
    h.Arrive(ServerFrame(8));
    h.Ticks(2 * 2000);
    h.Arrive(ServerFrame(8));
    h.Ticks(2 * 1000);
    EXPECT_FALSE(c.scene.table.minimized);
    EXPECT_LT(c.loop.LostTicks, 1100);
}

TEST_F(MainLoop, AHandlerThatHaltsTheTickKeepsItStoppedUntilTheNextConnect) {
    h.c().dispatch.handlers[22] = [](Client& c, const FrameHeader&) { HaltTimerBong(c); };
    h.Arrive(ServerFrame(cmd::kTableClosed));
    h.Ticks(5);
    EXPECT_FALSE(h.timers.IsActive(TimerId::Bong));
    // Bytes still accumulate while it is stopped.
    h.Arrive(ServerFrame(cmd::kDraw));
    EXPECT_TRUE(FrameAvailable(h.c()));
    StartTimerBong(h.c());
    h.Ticks(3);
    EXPECT_FALSE(FrameAvailable(h.c()));
}

int BongFirings(const Harness& h, std::int64_t fromMs) {
    int n = 0;
    for (const auto& [ms, id] : h.timers.firings) n += (id == TimerId::Bong && ms > fromMs) ? 1 : 0;
    return n;
}

// A waiting table sleeps between the ticks that would only count, and wakes on the grid a tick
// every 50 ms would have kept: a frame, a close or a countdown finds it exactly where it would.
TEST_F(MainLoop, AWaitingTableSleepsAndWakesOnTheSameGrid) {
    Client& c = h.c();
    h.c().dispatch.handlers[5] = Record;
    ArmSlot(c, TickSlotId::ConnectionWatch);
    h.Arrive(ServerFrame(8));
    h.Ticks(20);
    const std::int64_t settled = h.timers.NowMs();
    h.Ticks(200);
    EXPECT_LE(BongFirings(h, settled), 1);  // not 200

    // A frame arriving mid-sleep runs two ticks later on the old grid, as on a running tick.
    h.timers.At(0.51, [&] { h.Arrive(ServerFrame(cmd::kDraw, 1, {4})); });
    h.Ticks(20);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].ms, settled + 10000 + 600);

    // A close mid-sleep is noticed by the watch on the next tick.
    const std::int64_t before = h.timers.NowMs();
    h.timers.At(2.02, [&] { OnSocketClosed(c); });
    h.Ticks(40);
    EXPECT_FALSE(c.scene.table.minimized);
    h.Ticks(1);
    EXPECT_TRUE(c.scene.table.minimized);
    EXPECT_EQ(h.timers.NowMs(), before + 2050);
}

// Each queued frame takes one tick; the firing after the last, which only disarms the slot, is
// slept through and counted, so a waiting table is not woken a tick after every frame it sends.
TEST_F(MainLoop, SendingWakesTheTickOncePerFrame) {
    Client& c = h.c();
    h.Ticks(20);
    const std::int64_t from = h.timers.NowMs();
    for (std::int16_t v : {1, 2}) SendFrame(c, FrameHeader{.command = 2, .value = {v}});
    h.Ticks(200);
    EXPECT_EQ(h.socket.Frames().size(), 2u);
    EXPECT_EQ(BongFirings(h, from), 2);
    EXPECT_FALSE(SlotOf(c, TickSlotId::Send).armed);
}

TEST_F(MainLoop, TheBlinkWakesTheTickOnlyWhileSomethingBlinks) {
    Client& c = h.c();
    ArmSlot(c, TickSlotId::Blink);
    h.Ticks(20);
    std::int64_t from = h.timers.NowMs();
    h.Ticks(200);
    EXPECT_LE(BongFirings(h, from), 1);

    c.table.LastDiscardImage = 5;
    TileImage(c, 5).visible = true;
    c.turn.BlinkCount = 4;
    h.Ticks(8);
    EXPECT_FALSE(TileImage(c, 5).visible);  // the first step hides it
    h.Ticks(24);
    EXPECT_EQ(c.turn.BlinkCount, 0);
    EXPECT_TRUE(TileImage(c, 5).visible);
    from = h.timers.NowMs();
    h.Ticks(200);
    EXPECT_LE(BongFirings(h, from), 1);
}

TEST_F(MainLoop, ACountdownWakesTheSleepingTickOncePerStep) {
    Client& c = h.c();
    c.net.LoggedIn = true;
    c.input.CountdownSeconds = 100;
    ArmSlot(c, TickSlotId::RestartCountdown);
    h.Ticks(1);
    const std::int64_t from = h.timers.NowMs();
    h.Ticks(200);
    EXPECT_EQ(c.input.CountdownSeconds, 90);
    EXPECT_LE(BongFirings(h, from), 10);
}

}  // namespace
}  // namespace tarvex
