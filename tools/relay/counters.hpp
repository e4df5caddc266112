#pragma once
// What the relay counts, by login name, for the report at exit and the stats file.
#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace relay {

// The frames of one sender for one receiver: written whole to the receiver's socket, or lost
// (pushed out of a full queue, or still queued when the receiver went).
struct FrameCount {
    std::uint64_t delivered = 0;
    std::uint64_t dropped = 0;
};

class Counters {
  public:
    // The entries live as long as the relay, so queued frames keep pointers to them.
    FrameCount& Pair(const std::string& sender, const std::string& receiver);
    FrameCount& RobotSent(const std::string& robot, const std::string& player);
    std::uint64_t& RobotReceived(const std::string& robot, const std::string& sender);
    // A frame to a channel that holds no connected peer.
    void Unconnected(const std::string& sender) { ++unconnected_[sender]; }

    // One line per pair, in name order, then a line of totals.
    std::string Report() const;

  private:
    using Names = std::pair<std::string, std::string>;
    std::map<Names, FrameCount> pairs_;
    std::map<Names, FrameCount> robotSent_;
    std::map<Names, std::uint64_t> robotReceived_;
    std::map<std::string, std::uint64_t> unconnected_;
};

}  // namespace relay
