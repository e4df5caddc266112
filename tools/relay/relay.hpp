#pragma once
// The relay's rules: logins by name, the channels each player numbers for itself, the pairing of
// two players who asked for each other, frames passed on untouched, and the robot cameras that
// stand in for a player who is not there. No sockets here: the server feeds messages in and
// writes out what lands in each connection's outbox.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <list>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "counters.hpp"
#include "outbox.hpp"
#include "wire.hpp"

namespace relay {

using Clock = std::chrono::steady_clock;

inline constexpr std::chrono::milliseconds kRobotFrameInterval{200};

struct Connection;

struct Channel {
    std::uint16_t state = kStateFree;
    std::string peer;  // the login name asked for; "" when free
    // A connected real peer and its number for the same pairing.
    Connection* peerConnection = nullptr;
    int peerChannel = 0;
    FrameCount* sent = nullptr;  // this player's frames to that peer
    // A robot camera playing the peer.
    bool robot = false;
    Clock::time_point nextRobotFrame{};
    std::uint32_t robotFrameNumber = 0;
    FrameCount* robotSent = nullptr;
    std::uint64_t* robotReceived = nullptr;
};

struct Connection {
    std::uint64_t id = 0;
    int fd = -1;
    std::string name;  // set once logged in
    bool loggedIn = false;
    std::array<Channel, kChannels> channels;  // channel k at index k - 1
    Outbox outbox;
    // Bytes read and not yet taken as whole messages: input[inputStart, inputEnd).
    Bytes input;
    std::size_t inputStart = 0;
    std::size_t inputEnd = 0;
    bool closing = false;
    bool dirty = false;       // something new in the outbox
    bool watchWrite = false;  // the server waits for the socket to take more
    // Until its login the server holds the connection to two deadlines: when it was accepted and
    // when it last sent anything; it stands in the server's lists of those ordered by each.
    bool waiting = false;
    Clock::time_point accepted{};
    Clock::time_point lastHeard{};
    std::list<Connection*>::iterator byArrival{};
    std::list<Connection*>::iterator byQuiet{};
};

class Relay {
  public:
    // Draws robot frame number n of the camera named name, as a JPEG.
    using Painter = std::function<Bytes(const std::string& name, std::uint32_t n)>;
    using Log = std::function<void(const std::string&)>;

    Relay(bool robotCameras, Painter painter, Log log);

    // One whole message, type and body, from the connection. A message that breaks the protocol
    // closes that connection.
    void OnMessage(Connection& connection, std::span<const std::uint8_t> message,
                   Clock::time_point now);
    // Closes the connection for the reason given: its pairings end, its peers are told.
    void Close(Connection& connection, const std::string& reason);

    // Sends the robot frames that are due; returns when the next one is.
    Clock::time_point RunRobots(Clock::time_point now);

    // The connections with new output, and those to close, since the last call.
    std::vector<Connection*> TakeDirty();
    std::vector<Connection*> TakeClosed();

    const Counters& counters() const { return counters_; }

  private:
    void Login(Connection& connection, std::span<const std::uint8_t> body);
    void Request(Connection& connection, int channel, std::string_view peer, Clock::time_point now);
    void Forward(Connection& connection, Type type, int channel,
                 std::span<const std::uint8_t> payload);
    // Ends the pairing or request in the channel; the peer hears of it, the owner only when told.
    void Release(Connection& connection, int channel, bool tellOwner);
    Connection* AskingFor(const std::string& peer, const std::string& name, int* channel);
    void SendControl(Connection& connection, Bytes message);
    void SendFrame(Connection& connection, Bytes message, FrameCount& count);
    void MarkDirty(Connection& connection);

    bool robotCameras_;
    Painter painter_;
    Log log_;
    std::unordered_map<std::string, Connection*> loggedIn_;
    std::vector<std::pair<Connection*, int>> robots_;  // the channels a robot camera plays
    std::vector<Connection*> dirty_;
    std::vector<Connection*> closed_;
    Counters counters_;
};

}  // namespace relay
