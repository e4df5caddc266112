#pragma once
// Time without waiting: the core's timers run in virtual time, as fast as the machine goes.
// The headless replay (`--replay FILE --check`) plays a whole match on it in seconds; besides the
// timers it runs one outside source of happenings (the journal) at their due times.
#include <array>
#include <cstdint>
#include <functional>

#include "platform/ports/timers.hpp"

namespace tarvex {

struct Client;

class VirtualClock : public Timers {
  public:
    void Attach(Client* client) { client_ = client; }
    // `nextDue` says when the outside source has something to do (infinity: nothing now);
    // `runDue` does what is due at the given time.
    void SetSource(std::function<double()> nextDue, std::function<void(double)> runDue) {
        nextDue_ = std::move(nextDue);
        runDue_ = std::move(runDue);
    }

    void Start(TimerId id, int intervalMs) override;
    void Stop(TimerId id) override;
    bool IsActive(TimerId id) const override;
    double Now() const override { return static_cast<double>(nowUs_) / 1e6; }
    TimeOfDay LocalTime() const override { return TimeOfDay{12, 0, 0}; }
    void RunEventsFor(double seconds) override { RunFor(seconds); }

    // Runs everything due within the next `seconds`; stops early once the client has ended.
    void RunFor(double seconds);

  private:
    struct TimerState {
        bool active = false;
        std::int64_t intervalUs = 0;
        std::int64_t dueUs = 0;
    };
    Client* client_ = nullptr;
    std::int64_t nowUs_ = 0;
    std::array<TimerState, static_cast<std::size_t>(TimerId::Count)> timers_{};
    std::function<double()> nextDue_;
    std::function<void(double)> runDue_;
};

}  // namespace tarvex
