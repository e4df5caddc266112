/*
 * Drives the client's timers and one outside event source in virtual microseconds, with no real
 * waiting. RunFor repeatedly picks the earliest due item up to a target time, advances the clock
 * to it and runs it. When both are due at once, the source wins.
 */
#include "app/virtual_clock.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/events.hpp"
#include "core/client.hpp"

namespace tarvex {

void VirtualClock::Start(TimerId id, int intervalMs) {
    TimerState& t = timers_.at(static_cast<std::size_t>(id));
    t.active = true;
    // Intervals are kept in microseconds with a floor of 1, so Start(id, 0) fires after 1 µs
    // instead of looping at a fixed time.
    t.intervalUs = std::max<std::int64_t>(1, std::int64_t{intervalMs} * 1000);
    t.dueUs = nowUs_ + t.intervalUs;
}

void VirtualClock::Stop(TimerId id) {
    timers_.at(static_cast<std::size_t>(id)).active = false;
}

bool VirtualClock::IsActive(TimerId id) const {
    return timers_.at(static_cast<std::size_t>(id)).active;
}

void VirtualClock::RunFor(double seconds) {
    // For example, 0.5 s from 0 gives a target of 500000. A timer due at 300000 with a 200000
    // interval fires at 300000 and again at 500000. At 700000 it is past the target, so the loop
    // breaks and the clock stops at 500000.
    const std::int64_t target = nowUs_ + std::int64_t{std::llround(seconds * 1e6)};
    constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();
    while (client_ == nullptr || !client_->terminated) {
        std::int64_t timerDue = kNever;
        std::size_t timer = 0;
        for (std::size_t i = 0; i < timers_.size(); ++i) {
            // The strict < picks the lowest-numbered timer when two timers share a due time.
            if (timers_[i].active && timers_[i].dueUs < timerDue) {
                timerDue = timers_[i].dueUs;
                timer = i;
            }
        }
        std::int64_t sourceDue = kNever;
        if (nextDue_) {
            const double due = nextDue_();
            if (std::isfinite(due))
                sourceDue = std::max<std::int64_t>(nowUs_, std::llround(due * 1e6));
        }
        const std::int64_t next = std::min(timerDue, sourceDue);
        if (next > target) break;
        nowUs_ = std::max(nowUs_, next);
        // The source first: bytes that arrive at the moment a tick fires are there for it.
        if (sourceDue <= timerDue) {
            runDue_(Now());
            continue;
        }
        TimerState& t = timers_[timer];
        // The timer is rearmed before OnTimer, so a Stop or Start inside the handler overrides
        // this schedule.
        t.dueUs = nowUs_ + t.intervalUs;
        if (client_ != nullptr) OnTimer(*client_, static_cast<TimerId>(timer));
    }
    nowUs_ = std::max(nowUs_, target);
}

}  // namespace tarvex
