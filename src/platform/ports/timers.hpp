#pragma once
// Named periodic timers and the clock. A firing timer comes back to the core as OnTimer(id).
#include <cstdint>
#include <string_view>

namespace tarvex {

// Every timer of the client. Later modules add theirs here so that the names stay in one list.
enum class TimerId : std::uint8_t {
    Bong,            // the 50 ms main tick
    KeepAlive,       // 5000 ms
    Chat,            // 800 ms chat rate limit
    ReconnectWatch,  // 1000 ms countdown before the first reconnect attempt
    ReconnectRetry,  // 3000 ms between reconnect attempts
    BubbleFade,
    Redisplay1,  // 30 ms one-shot: the first frame of a video pane, per remote view
    Redisplay2,
    Redisplay3,
    Zoom,
    Count
};

std::string_view TimerName(TimerId id);

// Wall-clock time of day, local time, for messages that name the moment something happened.
struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int year = 0;  // the date of the moment (photo names)
    int month = 0;
    int day = 0;
};

class Timers {
  public:
    virtual ~Timers() = default;
    // (Re)starts a periodic timer; the first firing comes one interval from now.
    virtual void Start(TimerId id, int intervalMs) = 0;
    virtual void Stop(TimerId id) = 0;
    virtual bool IsActive(TimerId id) const = 0;
    // Monotonic clock in seconds.
    virtual double Now() const = 0;
    virtual TimeOfDay LocalTime() const = 0;
    // Runs the event loop for the given time and returns. Events that arrive meanwhile are
    // delivered to the core as usual; the core's event gate decides what runs during a pause.
    virtual void RunEventsFor(double seconds) = 0;
};

}  // namespace tarvex
