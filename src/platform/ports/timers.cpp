/*
 * Gives each timer id a printable name. Ids with no case of their own, Count, and any value cast
 * into the enumeration from outside it all fall through to the one fallback name.
 */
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
        case TimerId::Redisplay1:
            return "TimerRedisplay1";
        case TimerId::Redisplay2:
            return "TimerRedisplay2";
        case TimerId::Redisplay3:
            return "TimerRedisplay3";
        case TimerId::Zoom:
            return "TimerZoom";
        // Count only marks how many ids there are, so it takes the fallback. Listing it keeps the
        // switch covering every enumerator.
        case TimerId::Count:
            break;
    }
    return "TimerUnknown";
}

}  // namespace tarvex
