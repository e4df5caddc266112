#include "net/main_loop.hpp"

#include <algorithm>
#include <cmath>

#include "chat/chat_session.hpp"
#include "core/client.hpp"
#include "core/frame_journal.hpp"
#include "core/lifecycle.hpp"
#include "core/lobby_link.hpp"
#include "hand/clear_table.hpp"
#include "hand/hand_reset.hpp"
#include "hand/restart_countdown.hpp"
#include "hand/turn_countdown.hpp"
#include "net/dispatch.hpp"
#include "net/frame_codec.hpp"
#include "net/leaving.hpp"
#include "net/login.hpp"
#include "net/reconnect.hpp"
#include "turn/claims.hpp"
#include "turn/discards.hpp"
#include "turn/mirror_audit.hpp"
#include "ui/status_area.hpp"

namespace tarvex {
namespace {

constexpr int kSendThreshold = 1;
constexpr int kReceiveThreshold = 2;
constexpr int kLoginThreshold = 4;
constexpr int kBlinkThreshold = 8;
constexpr int kWatchThreshold = 1;
constexpr int kWordPictureThreshold = 40;
constexpr double kCountdownStepSeconds = 1.0;
constexpr double kTickSeconds = kTickIntervalMs / 1000.0;
// The longest sleep: a minute of ticks that would only have counted.
constexpr int kLongestSleepTicks = 1200;
// Clock readings are sums of tick periods; this much error must not move a tick.
constexpr double kClockSlack = 1e-6;

int ThresholdOf(TickSlotId id) {
    switch (id) {
        case TickSlotId::Send:
            return kSendThreshold;
        case TickSlotId::Receive:
            return kReceiveThreshold;
        case TickSlotId::Login:
            return kLoginThreshold;
        case TickSlotId::Blink:
            return kBlinkThreshold;
        case TickSlotId::ConnectionWatch:
            return kWatchThreshold;
        case TickSlotId::WordPicture:
            return kWordPictureThreshold;
        default:
            return 0;  // the countdowns step by clock time, not by counter
    }
}

bool CounterFires(Client& client, TickSlotId id) {
    const TickSlot& slot = SlotOf(client, id);
    return slot.armed && slot.counter >= ThresholdOf(id);
}

bool CountdownFires(Client& client, TickSlotId id) {
    const TickSlot& slot = SlotOf(client, id);
    return slot.armed && client.net.LoggedIn &&
           client.ports.timers->Now() - slot.lastStep >= kCountdownStepSeconds;
}

// No frame for 2400 firings during a hand: the server is gone, send the player back.
void LoseConnection(Client& client) {
    client.loop.LostTicks = 0;
    if (!FindLobby(client)) {
        EndWithoutLobby(client);
        return;
    }
    client.scene.table.minimized = true;
    RestoreLobby(client);
    client.hand.TableResetDone = kClear;
    LeaveTable(client);
    ResetHandState(client);
    ClearTable(client);
    // Leaving clears the status lines; the reason goes up afterwards so the player can read it.
    SetStatusLine(client, 0, "已经与服务器断开连接，请重新入座！");
}

// True when a frame went out.
bool SendStep(Client& client) {
    TickSlot& slot = SlotOf(client, TickSlotId::Send);
    bool sent = false;
    if (!OutgoingFramePending(client)) {
        slot.armed = false;
    } else if (client.ports.socket->IsConnected()) {
        const Frame frame = TakeOutgoingFrame(client);
        client.ports.socket->Send(frame);
        JournalRecordEvent(client, JournalKind::Sent, frame);
        sent = true;
    }
    slot.counter = 0;
    return sent;
}

// True when a frame was handled or the connection was given up.
bool ReceiveStep(Client& client) {
    TickSlot& slot = SlotOf(client, TickSlotId::Receive);
    bool acted = false;
    if (client.hand.HandInProgress && ++client.loop.LostTicks >= kLostTickLimit) {
        LoseConnection(client);
        acted = true;
        if (client.terminated) return acted;
    }
    if (FrameAvailable(client)) {
        ParseFrame(client);
        // Journaled before it is handled, so that a frame that ends the program is on record.
        JournalRecordEvent(client, JournalKind::Received, client.frames.CurrentFrame);
        if (client.hand.HandInProgress) client.loop.LostTicks = 0;
        // The handler may pause and let the next frame in: the header is this frame's copy.
        const FrameHeader header = client.frames.Header;
        Dispatch(client, header);
        acted = true;
        if (client.terminated) return acted;
        AuditReceivedFrame(client, header);
        client.loop.snapshotDue = true;
    }
    slot.counter = FrameAvailable(client) ? 1 : 0;
    return acted;
}

// Every tick first moves the counted slots on, armed or not.
void AdvanceCounters(Client& client) {
    for (const TickSlotId id :
         {TickSlotId::Send, TickSlotId::Receive, TickSlotId::Login, TickSlotId::Blink,
          TickSlotId::ConnectionWatch, TickSlotId::WordPicture}) {
        ++SlotOf(client, id).counter;
    }
}

// And last starts a counter again once it reached its threshold: a disarmed slot's stays small.
void WrapCounters(Client& client) {
    for (std::size_t i = 0; i < client.loop.slots.size(); ++i) {
        TickSlot& slot = client.loop.slots[i];
        const int threshold = ThresholdOf(static_cast<TickSlotId>(i));
        if (threshold > 0 && slot.counter >= threshold) slot.counter = 0;
    }
}

// Whether a blink firing would change what is shown; when not, it only counts.
bool BlinkPending(Client& client) {
    return DiscardBlinkPending(client) || ChatBlinkPending(client);
}

// How many periods after `gridStart` the first tick comes that may do something (1: the next),
// if nothing happens meanwhile. Every slot that would act on its firing bounds the sleep; the
// slots that only count (receive with no frame, the watch while connected) do not.
int TicksUntilWork(Client& client) {
    const auto& slots = client.loop.slots;
    const auto slot = [&](TickSlotId id) -> const TickSlot& {
        return slots.at(static_cast<std::size_t>(id));
    };
    // Counter slots fire when the counter reaches the threshold; the next tick adds one.
    const auto firesIn = [&](TickSlotId id) {
        return std::max(1, ThresholdOf(id) - slot(id).counter);
    };
    // An armed send slot with nothing queued only disarms on its firing: that is counting.
    if (slot(TickSlotId::Send).armed && OutgoingFramePending(client)) return 1;
    if (slot(TickSlotId::ConnectionWatch).armed && !client.ports.socket->IsConnected()) return 1;

    int ticks = kLongestSleepTicks;
    if (slot(TickSlotId::Receive).armed) {
        const int first = firesIn(TickSlotId::Receive);
        if (FrameAvailable(client)) {
            ticks = std::min(ticks, first);
        } else if (client.hand.HandInProgress) {
            // Each firing counts a lost tick; the one that reaches the limit gives up.
            const int firings = std::max(1, kLostTickLimit - client.loop.LostTicks);
            ticks = std::min(ticks, first + ThresholdOf(TickSlotId::Receive) * (firings - 1));
        }
    }
    for (const TickSlotId id : {TickSlotId::Login, TickSlotId::WordPicture}) {
        if (slot(id).armed) ticks = std::min(ticks, firesIn(id));
    }
    // The blink stays armed all match; it counts only while something blinks.
    if (slot(TickSlotId::Blink).armed && BlinkPending(client))
        ticks = std::min(ticks, firesIn(TickSlotId::Blink));
    if (client.net.LoggedIn) {
        for (const TickSlotId id : {TickSlotId::TurnCountdown, TickSlotId::RestartCountdown}) {
            if (!slot(id).armed) continue;
            // Early is harmless (the tick finds nothing and sleeps again); late is not.
            const double due = slot(id).lastStep + kCountdownStepSeconds - client.loop.gridStart;
            const int at = static_cast<int>(std::ceil(due / kTickSeconds - kClockSlack));
            ticks = std::min(ticks, std::max(1, at));
        }
    }
    return ticks;
}

// What a tick that finds nothing to do leaves behind: the counters moved on, the send slot
// disarmed with nothing queued, the receive slot fired empty (a lost tick during a hand), the watch
// saw the connection up.
void CountIdleTick(Client& client) {
    AdvanceCounters(client);
    // Nothing is queued here, so the send step only disarms the slot.
    if (CounterFires(client, TickSlotId::Send)) SendStep(client);
    if (CounterFires(client, TickSlotId::Receive)) {
        if (client.hand.HandInProgress) ++client.loop.LostTicks;
        SlotOf(client, TickSlotId::Receive).counter = 0;
    }
    if (CounterFires(client, TickSlotId::ConnectionWatch))
        SlotOf(client, TickSlotId::ConnectionWatch).counter = 0;
    WrapCounters(client);
}

// Starts the timer for the tick `plannedTicks` periods after `gridStart`.
void ArmBongTimer(Client& client) {
    const double due = client.loop.gridStart + client.loop.plannedTicks * kTickSeconds;
    const double wait = std::max(0.0, due - client.ports.timers->Now());
    client.ports.timers->Start(TimerId::Bong, static_cast<int>(std::lround(wait * 1000.0)));
}

// After a tick: sleeps through the periods that would only count.
void PlanTicks(Client& client) {
    client.loop.gridStart = client.ports.timers->Now();
    client.loop.plannedTicks = TicksUntilWork(client);
    ArmBongTimer(client);
}

}  // namespace

TickSlot& SlotOf(Client& client, TickSlotId id) {
    return client.loop.slots.at(static_cast<std::size_t>(id));
}

void ArmSlot(Client& client, TickSlotId id) {
    CatchUpTick(client);
    TickSlot& slot = SlotOf(client, id);
    slot.armed = true;
    slot.counter = 0;
    ReplanTick(client);
}

void DisarmSlot(Client& client, TickSlotId id) {
    SlotOf(client, id).armed = false;
}

void DisarmAllSlots(Client& client) {
    for (TickSlot& slot : client.loop.slots) {
        slot.armed = false;
        slot.counter = 0;
    }
}

void StartTimerBong(Client& client) {
    client.loop.bongHalted = false;
    client.loop.gridStart = client.ports.timers->Now();
    client.loop.plannedTicks = 1;
    client.ports.timers->Start(TimerId::Bong, kTickIntervalMs);
}

void StopTimerBong(Client& client) {
    client.loop.plannedTicks = 0;
    client.ports.timers->Stop(TimerId::Bong);
}

void HaltTimerBong(Client& client) {
    client.loop.bongHalted = true;
    StopTimerBong(client);
}

void CatchUpTick(Client& client, bool throughNow) {
    LoopState& loop = client.loop;
    if (loop.plannedTicks <= 1) return;
    // The periods that ended before now (and the one ending at this moment, when asked).
    const double periods = (client.ports.timers->Now() - loop.gridStart) / kTickSeconds;
    int passed = throughNow ? static_cast<int>(std::floor(periods + kClockSlack))
                            : static_cast<int>(std::ceil(periods - kClockSlack)) - 1;
    passed = std::clamp(passed, 0, loop.plannedTicks - 1);
    // Something changed behind the plan's back: the ticks from there on are real ones.
    while (passed > 0 && TicksUntilWork(client) > 1) {
        CountIdleTick(client);
        loop.gridStart += kTickSeconds;
        --loop.plannedTicks;
        --passed;
    }
}

void ReplanTick(Client& client) {
    LoopState& loop = client.loop;
    if (loop.plannedTicks == 0 || client.terminated) return;
    const int ticks = TicksUntilWork(client);
    if (ticks == loop.plannedTicks) return;
    loop.plannedTicks = ticks;
    ArmBongTimer(client);
}

bool Tick(Client& client) {
    CatchUpTick(client);
    StopTimerBong(client);
    AdvanceCounters(client);

    // Sending and receiving run on every tick; whatever else fires counts as work too.
    bool work = false;
    if (CounterFires(client, TickSlotId::Send)) work = SendStep(client);

    if (CounterFires(client, TickSlotId::Receive)) {
        work = ReceiveStep(client) || work;
        if (client.terminated) return true;
    }

    if (CounterFires(client, TickSlotId::Login)) {
        LoginStep(client);
        work = true;
        SlotOf(client, TickSlotId::Login).counter = 0;
    }

    if (CounterFires(client, TickSlotId::Blink)) {
        work = BlinkPending(client) || work;
        DiscardBlinkStep(client);
        BlinkStep(client);
        SlotOf(client, TickSlotId::Blink).counter = 0;
    }

    if (CountdownFires(client, TickSlotId::TurnCountdown)) {
        SlotOf(client, TickSlotId::TurnCountdown).lastStep = client.ports.timers->Now();
        TurnCountdownStep(client);
        work = true;
        client.loop.snapshotDue = true;
    }

    if (CountdownFires(client, TickSlotId::RestartCountdown)) {
        SlotOf(client, TickSlotId::RestartCountdown).lastStep = client.ports.timers->Now();
        RestartCountdownStep(client);
        work = true;
        client.loop.snapshotDue = true;
    }

    if (CounterFires(client, TickSlotId::ConnectionWatch)) {
        work = WatchStep(client) || work;
        SlotOf(client, TickSlotId::ConnectionWatch).counter = 0;
    }

    if (CounterFires(client, TickSlotId::WordPicture)) {
        HideWordPictures(client);
        work = true;
        SlotOf(client, TickSlotId::WordPicture).counter = 0;
    }
    if (client.terminated) return true;

    WrapCounters(client);

    if (!client.loop.bongHalted) PlanTicks(client);
    return work;
}

}  // namespace tarvex
