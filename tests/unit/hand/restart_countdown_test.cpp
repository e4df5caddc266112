/*
 * Drives a seated client through a drawn hand (four command-9 frames with zero scores) and checks
 * the restart countdown that follows. Its label steps from 15 to 0 at one step per 20 ticks and
 * turns red below 6. One second after 0 it sends a single command-16 ready frame and hides itself.
 * Further cases cover preparing the table before that frame, pausing while logged out, and
 * stopping the countdown by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hand/restart_countdown.hpp"
#include "net/frame_codec.hpp"
#include "result_support.hpp"

namespace tarvex {
namespace {

using testing::HandResultFrame;
using testing::SeatedHarness;

// Plays a drawn hand and then watches the countdown label tick by tick.
struct CountdownRun {
    std::vector<std::string> shown;
    std::vector<std::uint32_t> colours;
};

// Samples the "Number" element before each tick, at 20 ticks per second, and records its text only
// when it changes, so each shown second appears once; the colour at that first sighting is kept
// alongside it.
CountdownRun WatchCountdown(SeatedHarness& h, double seconds) {
    CountdownRun run;
    for (int tick = 0; tick < static_cast<int>(seconds * 20); ++tick) {
        const Element& number = h.c().scene.table.At("Number");
        if (number.visible && (run.shown.empty() || run.shown.back() != number.text)) {
            run.shown.push_back(number.text);
            run.colours.push_back(number.colour);
        }
        h.Ticks(1);
    }
    return run;
}

void PlayDrawnHand(SeatedHarness& h) {
    for (int v = 0; v < 4; ++v) h.Deliver(HandResultFrame(v, 0, 0));
}

TEST(RestartCountdown, CountsFifteenToZeroThenSendsOneReadyFrame) {
    SeatedHarness h;
    Client& c = h.c();
    PlayDrawnHand(h);
    // 25 seconds, 500 ticks, covers the 15 steps plus the wait after 0 with room to spare.
    const CountdownRun run = WatchCountdown(h, 25);
    std::vector<std::string> expected;
    for (int s = 15; s >= 0; --s) expected.push_back(std::to_string(s));
    EXPECT_EQ(run.shown, expected);
    for (std::size_t i = 0; i < run.shown.size(); ++i) {
        EXPECT_EQ(run.colours[i], std::stoi(run.shown[i]) < 6 ? kCountdownRed : kCountdownGreen)
            << run.shown[i];
    }
    EXPECT_EQ(h.ReadyFramesSent(), 1);
    const Frame ready = h.socket.Frames().back();
    // Byte 3 holds the command and byte 15 the V3 value, the two bytes ReadyFramesSent matches on.
    EXPECT_EQ(ready[3], 16);
    EXPECT_EQ(ready[6], 1) << "the local seat bit";
    EXPECT_EQ(ready[9], 0);
    EXPECT_EQ(ready[15], 1);
    EXPECT_FALSE(SlotOf(c, TickSlotId::RestartCountdown).armed);
    EXPECT_FALSE(c.scene.table.At("Number").visible);
    EXPECT_FALSE(c.scene.table.At("Time_Img").visible);
    EXPECT_EQ(c.hand.TableResetDone, kSet);
    EXPECT_EQ(c.buttons.StartLocked, kSet);
    EXPECT_EQ(c.scene.table.At("AnNiu", 2).picture, 107);
    // Ten more seconds after the countdown has ended must not bring a second ready frame.
    WatchCountdown(h, 10);
    EXPECT_EQ(h.ReadyFramesSent(), 1) << "exactly one ready frame";
}

TEST(RestartCountdown, ReadyFrameWaitsForTheSecondAfterZero) {
    SeatedHarness h;
    PlayDrawnHand(h);
    // 15 steps of one second bring it to 0; nothing is sent until the step after.
    while (h.c().input.CountdownSeconds > 0) h.Ticks(1);
    // Half a second past 0 the label is still up and nothing is sent; another full second brings
    // the frame.
    h.Ticks(10);
    EXPECT_EQ(h.ReadyFramesSent(), 0);
    EXPECT_TRUE(h.c().scene.table.At("Number").visible);
    h.Ticks(20);
    EXPECT_EQ(h.ReadyFramesSent(), 1);
}

TEST(RestartCountdown, PreparesTheTableOnlyWhenNotYetPrepared) {
    for (const bool preparedElsewhere : {false, true}) {
        SeatedHarness h;
        Client& c = h.c();
        c.table.Players[1].HandScore = 0;
        PlayDrawnHand(h);
        c.results.HandAmount[2] = 77;  // what the next preparation clears
        c.results.CapKind[1] = 4;
        if (preparedElsewhere) c.hand.TableResetDone = kSet;  // the other three seats were ready
        // A frame still waiting to go out when the table is prepared goes out after it.
        h.socket.connected = false;
        FrameHeader keepAlive;
        keepAlive.command = 24;
        SendFrame(c, keepAlive);
        WatchCountdown(h, 18);
        h.socket.connected = true;
        h.Ticks(5);
        const std::vector<Frame> sent = h.socket.Frames();
        EXPECT_EQ(h.ReadyFramesSent(), 1) << preparedElsewhere;
        EXPECT_EQ(sent.size(), 2u) << preparedElsewhere;
        // Only a table not yet prepared gets HandAmount and CapKind cleared; with TableResetDone
        // already set, the values planted above survive.
        EXPECT_EQ(c.results.HandAmount[2], preparedElsewhere ? 77 : 0);
        EXPECT_EQ(c.results.CapKind[1], preparedElsewhere ? 4 : 0);
        EXPECT_EQ(c.buttons.StartLocked, kSet) << "ready is sent: Start must not send it again";
    }
}

TEST(RestartCountdown, DoesNotStepWhileLoggedOut) {
    SeatedHarness h;
    Client& c = h.c();
    PlayDrawnHand(h);
    c.net.LoggedIn = false;  // a reconnect in progress
    // 100 ticks, five seconds, leave the count at 15 while LoggedIn is clear.
    h.Ticks(100);
    EXPECT_EQ(c.input.CountdownSeconds, 15);
    c.net.LoggedIn = true;
    // Back in: one step at once, then one per second again, no catching up.
    h.Ticks(1);
    EXPECT_EQ(c.input.CountdownSeconds, 14);
    // The 18 ticks after the immediate step are not yet a second; 4 more reach the next step.
    h.Ticks(18);
    EXPECT_EQ(c.input.CountdownSeconds, 14);
    h.Ticks(4);
    EXPECT_EQ(c.input.CountdownSeconds, 13);
}

TEST(RestartCountdown, StoppingItSendsNothing) {
    SeatedHarness h;
    PlayDrawnHand(h);
    // Two seconds in, the countdown is stopped; the 400 further ticks (twenty seconds) pass the
    // point where the ready frame would have gone.
    h.Ticks(40);
    StopRestartCountdown(h.c());
    EXPECT_FALSE(RestartCountdownOn(h.c()));
    EXPECT_FALSE(h.c().scene.table.At("Number").visible);
    h.Ticks(400);
    EXPECT_EQ(h.ReadyFramesSent(), 0);
}

}  // namespace
}  // namespace tarvex
