#pragma once
// The 50 ms tick that moves frames in and out of the rings and steps every periodic effect in a
// fixed order.
#include <array>
#include <cstdint>

namespace tarvex {

struct Client;

enum class TickSlotId : std::uint8_t {
    Send,
    Receive,
    Login,
    Blink,
    TurnCountdown,
    RestartCountdown,
    ConnectionWatch,
    WordPicture,
    Count
};

struct TickSlot {
    bool armed = false;
    int counter = 0;
    double lastStep = 0.0;  // clock seconds of the last countdown step
};

struct LoopState {
    std::array<TickSlot, static_cast<std::size_t>(TickSlotId::Count)> slots{};
    std::int32_t LostTicks = 0;
    bool bongHalted = false;  // stopped by a handler; stays stopped until the next connect
    // The tick sleeps through the periods in which it would only count: the period running
    // began at `gridStart` and the timer fires after `plannedTicks` of them (0: stopped).
    double gridStart = 0.0;
    int plannedTicks = 0;
    bool snapshotDue = false;  // the tick changed what the state snapshot shows
};

inline constexpr int kTickIntervalMs = 50;
// Receive-slot firings without a frame during a hand before the player is sent back.
inline constexpr std::int32_t kLostTickLimit = 2400;

TickSlot& SlotOf(Client& client, TickSlotId id);
// Sets the slot's flag and zeroes its counter.
void ArmSlot(Client& client, TickSlotId id);
void DisarmSlot(Client& client, TickSlotId id);
// Disarms every slot and zeroes every counter (leaving a table).
void DisarmAllSlots(Client& client);

void StartTimerBong(Client& client);
// The tick's own pause while it runs; it starts itself again at its end.
void StopTimerBong(Client& client);
// Stops the tick for good from inside a handler (player quit, table closed): the running tick
// does not restart it; only the next connect does.
void HaltTimerBong(Client& client);
// True when the tick did something that may show (a frame, a step that fired); false when it
// only counted.
bool Tick(Client& client);

// A sleeping tick counts the periods it slept through when it wakes. Every event brings the
// count up to the present before it runs (CatchUpTick) and, as it may have given the tick
// something to do, plans the wake-up again afterwards (ReplanTick). Together they make the
// sleeping tick behave as one that fires every 50 ms. Events come before a tick due at the same
// moment; an onlooker after that moment (a test) counts its tick with `throughNow`.
void CatchUpTick(Client& client, bool throughNow = false);
void ReplanTick(Client& client);

}  // namespace tarvex
