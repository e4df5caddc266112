/*
 * Keeps the relay's frame counts in std::map tables keyed by login names and turns them into a
 * text report. Each accessor returns a reference into a map entry that is created with zero counts
 * on first use. Such references stay valid while other entries are added, so callers can keep one
 * and increment it later. Report walks each table in key order.
 */
#include "counters.hpp"

namespace relay {

FrameCount& Counters::Pair(const std::string& sender, const std::string& receiver) {
    // Asking for a pair creates its entry, so the pair then appears in the report even with zero
    // frames.
    return pairs_[{sender, receiver}];
}

FrameCount& Counters::RobotSent(const std::string& robot, const std::string& player) {
    return robotSent_[{robot, player}];
}

std::uint64_t& Counters::RobotReceived(const std::string& robot, const std::string& sender) {
    return robotReceived_[{robot, sender}];
}

// For example, a pair a to b with 3 delivered and 1 dropped gives "forwarded a -> b 3" and
// "dropped a -> b 1". Robot drops and unconnected frames also add to the dropped total, while
// robot-sent frames are totalled separately from forwarded ones.
std::string Counters::Report() const {
    std::string out;
    std::uint64_t forwarded = 0;
    std::uint64_t dropped = 0;
    std::uint64_t robotSent = 0;
    std::uint64_t robotReceived = 0;
    const auto line = [&out](const std::string& text, std::uint64_t count) {
        out += text + " " + std::to_string(count) + "\n";
    };
    for (const auto& [names, count] : pairs_) {
        line("forwarded " + names.first + " -> " + names.second, count.delivered);
        forwarded += count.delivered;
    }
    for (const auto& [names, count] : pairs_) {
        if (count.dropped == 0) continue;
        line("dropped " + names.first + " -> " + names.second, count.dropped);
        dropped += count.dropped;
    }
    for (const auto& [sender, count] : unconnected_) {
        line("dropped " + sender + " unconnected", count);
        dropped += count;
    }
    for (const auto& [names, count] : robotSent_) {
        out += "robot " + names.first + " sent " + std::to_string(count.delivered) + " to " +
               names.second + "\n";
        robotSent += count.delivered;
        if (count.dropped == 0) continue;
        out += "robot " + names.first + " dropped " + std::to_string(count.dropped) + " for " +
               names.second + "\n";
        dropped += count.dropped;
    }
    for (const auto& [names, count] : robotReceived_) {
        out += "robot " + names.first + " received " + std::to_string(count) + " from " +
               names.second + "\n";
        robotReceived += count;
    }
    out += "total forwarded " + std::to_string(forwarded) + " dropped " + std::to_string(dropped) +
           " robot-sent " + std::to_string(robotSent) + " robot-received " +
           std::to_string(robotReceived) + "\n";
    return out;
}

}  // namespace relay
