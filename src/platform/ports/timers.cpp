#include "platform/ports/timers.hpp"

namespace tarvex {

std::string_view TimerName(TimerId id) {
    switch (id) {
        case TimerId::Bong:
            return "TimerBong";
        case TimerId::KeepAlive:
            return "TimerKeepAlive";
        case TimerId::Chat:
            return "TimerChat";
        case TimerId::ReconnectWatch:
            return "TimerReconnect";
        case TimerId::ReconnectRetry:
            return "TimerCount";
        case TimerId::BubbleFade:
            return "TimerBubbleFade";
        case TimerId::Redisplay:
            return "TimerRedisplay";
        case TimerId::Zoom:
            return "TimerZoom";
        case TimerId::Count:
            break;
    }
    return "TimerUnknown";
}

}  // namespace tarvex
