#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/events.hpp"
#include "fakes.hpp"
#include "net/frame_codec.hpp"
#include "net/main_loop.hpp"

namespace tarvex {
namespace {

using testing::Harness;
using testing::ServerFrame;

std::vector<std::string> order;
Harness* current = nullptr;

// A handler that pauses like the deal's pauses do.
void PausingHandler(Client& c, const FrameHeader&) {
    order.push_back("pause begins");
    PauseSeconds(c, 1.0);
    order.push_back("pause ends");
}

void WaitingHandler(Client& c, const FrameHeader&) {
    order.push_back("wait begins");
    WaitSeconds(c, 1.0);
    order.push_back("wait ends");
}

class EventGate : public ::testing::Test {
  protected:
    void SetUp() override {
        order.clear();
        current = &h;
        h.socket.connected = true;
        StartTimerBong(h.c());
    }
    Harness h;
};

TEST_F(EventGate, APauseHoldsInputAndMessagesButBytesStillReachTheRing) {
    Client& c = h.c();
    c.dispatch.handlers[5] = PausingHandler;
    h.Arrive(ServerFrame(cmd::kDraw));
    std::size_t unreadDuringPause = 0;
    std::size_t handlerStepsDuringPause = 0;
    h.timers.At(0.3, [&] {
        h.Arrive(ServerFrame(cmd::kDraw));  // would pause again if the tick ran now
        unreadDuringPause = c.frames.ReceiveRing.Unread();
    });
    h.timers.At(0.4, [&] { OnInput(c, InputEvent{.kind = InputKind::Click, .element = "X"}); });
    h.timers.At(0.5, [&] { OnWindowMessage(c, WindowMessage{kSysCommand, kScMinimize, 0}); });
    h.timers.At(0.6, [&] { handlerStepsDuringPause = order.size(); });
    h.Ticks(3);
    EXPECT_EQ(order, (std::vector<std::string>{"pause begins", "pause ends"}));
    EXPECT_EQ(handlerStepsDuringPause, 1u);
    EXPECT_EQ(c.gate.pauseDepth, 0);
    EXPECT_EQ(unreadDuringPause, kFrameSize);
    // Once the handler returned, the held message ran: the window was minimised.
    EXPECT_TRUE(c.scene.table.minimized);
    EXPECT_TRUE(c.gate.held.empty());
}

TEST_F(EventGate, HeldEventsKeepTheirOrderAndTimersFiringDuringAPauseRunOnce) {
    Client& c = h.c();
    c.dispatch.handlers[5] = PausingHandler;
    h.Arrive(ServerFrame(cmd::kDraw));
    h.timers.At(0.2, [&] { OnWindowMessage(c, WindowMessage{kSysCommand, kScMinimize, 0}); });
    h.timers.At(0.3, [&] { OnWindowMessage(c, WindowMessage{kSysCommand, kScRestore, 0}); });
    h.timers.Start(TimerId::KeepAlive, 100);  // fires ten times during the pause
    h.Ticks(3);
    EXPECT_FALSE(c.scene.table.minimized);  // minimise, then restore: in that order
    EXPECT_TRUE(c.gate.heldTimers.empty());
}

TEST_F(EventGate, AWaitLetsOtherEventsRunButNotTheStoppedTick) {
    Client& c = h.c();
    c.dispatch.handlers[5] = WaitingHandler;
    h.Arrive(ServerFrame(cmd::kDraw));
    h.Arrive(ServerFrame(8));
    h.timers.At(0.3, [&] { OnWindowMessage(c, WindowMessage{kSysCommand, kScMinimize, 0}); });
    bool minimisedDuringWait = false;
    bool secondFrameTakenDuringWait = true;
    h.timers.At(0.5, [&] {
        minimisedDuringWait = c.scene.table.minimized;
        secondFrameTakenDuringWait = !FrameAvailable(c);
    });
    h.Ticks(3);
    EXPECT_TRUE(minimisedDuringWait);
    EXPECT_FALSE(secondFrameTakenDuringWait);  // the tick stopped itself while it works
    ASSERT_EQ(order.size(), 2u);
    h.Ticks(3);
    EXPECT_FALSE(FrameAvailable(c));  // and it runs again afterwards
}

TEST_F(EventGate, OnlyEventsThatMayChangeTheTableMoveTheChangeCounter) {
    Client& c = h.c();
    // The blink step fires every eighth tick; here it is off.
    DisarmSlot(c, TickSlotId::Blink);
    h.Ticks(2);
    const std::uint64_t before = c.gate.changes;
    h.Ticks(20);
    EXPECT_EQ(c.gate.changes, before) << "ticks that found nothing to do";

    // Bytes arriving show nothing by themselves; the tick that handles the frame moves it.
    h.Arrive(ServerFrame(cmd::kDraw));
    const std::uint64_t afterBytes = c.gate.changes;
    EXPECT_EQ(afterBytes, before);
    h.Ticks(3);
    EXPECT_GT(c.gate.changes, afterBytes);

    const std::uint64_t beforeInput = c.gate.changes;
    OnInput(c, InputEvent{.kind = InputKind::Click, .element = "X"});
    EXPECT_GT(c.gate.changes, beforeInput);

    // A pause shows the table as it stands before the nested events run.
    c.dispatch.handlers[5] = PausingHandler;
    h.Arrive(ServerFrame(cmd::kDraw));
    std::uint64_t duringPause = 0;
    std::uint64_t beforePause = c.gate.changes;
    h.timers.At(0.2, [&] { duringPause = c.gate.changes; });
    h.Ticks(3);
    EXPECT_GT(duringPause, beforePause);
    EXPECT_EQ(order, (std::vector<std::string>{"pause begins", "pause ends"}));
}

TEST_F(EventGate, AnEndedClientIgnoresEveryEvent) {
    Client& c = h.c();
    c.terminated = true;
    h.Arrive(ServerFrame(cmd::kDraw));
    OnWindowMessage(c, WindowMessage{kSysCommand, kScMinimize, 0});
    EXPECT_FALSE(FrameAvailable(c));
    EXPECT_FALSE(c.scene.table.minimized);
}

}  // namespace
}  // namespace tarvex
