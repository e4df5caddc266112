/*
 * Applies the protocol to each whole message. Login must come first, and each channel moves
 * between free, requested and connected. Two players who request each other are linked in both
 * directions, and frames, formats and modes are then passed to the peer's channel number. All
 * output goes through SendControl or SendFrame into outboxes, which marks connections dirty. Close
 * marks a connection closing and queues it once in closed_. The server drains both lists with
 * TakeDirty and TakeClosed and may free a connection only after taking it from closed_.
 */
#include "relay.hpp"

#include <algorithm>
#include <utility>

namespace relay {

namespace {

// What a robot camera tells its viewer about its stream, as a camera of the client would.
constexpr std::string_view kRobotFormat = "JPEG 160x120";

// A view without a copy: it is valid only while the message bytes live.
std::string_view AsText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

bool ValidChannel(int channel) {
    return channel >= 1 && channel <= kChannels;
}

}  // namespace

Relay::Relay(bool robotCameras, Painter painter, Log log)
    : robotCameras_(robotCameras), painter_(std::move(painter)), log_(std::move(log)) {}

void Relay::OnMessage(Connection& connection, std::span<const std::uint8_t> message,
                      Clock::time_point now) {
    // Close already released this connection's channels, so later messages must not pair or queue
    // anything.
    if (connection.closing) return;
    // The caller must pass at least one byte, the type.
    const auto type = static_cast<Type>(message[0]);
    const auto body = message.subspan(1);
    // Login is checked before loggedIn so that it is the only message allowed first. A second
    // login is refused with kBadName but does not close the connection.
    if (type == Type::Login) {
        Login(connection, body);
        return;
    }
    if (!connection.loggedIn) {
        Close(connection, "a message before the login");
        return;
    }
    if (type == Type::Logout) {
        if (!body.empty()) {
            Close(connection, "a logout with a body");
            return;
        }
        Close(connection, "logged out");
        return;
    }
    const bool channelled = type == Type::Request || type == Type::Format || type == Type::Mode ||
                            type == Type::Frame || type == Type::Drop;
    if (!channelled) {
        Close(connection, "unknown message type " + std::to_string(message[0]));
        return;
    }
    // The channel byte is 0..255 here, and only 1..kChannels passes.
    if (body.empty() || !ValidChannel(body[0])) {
        Close(connection, "no channel 1..3");
        return;
    }
    const int channel = body[0];
    const auto rest = body.subspan(1);
    switch (type) {
        case Type::Request:
            Request(connection, channel, AsText(rest), now);
            break;
        case Type::Mode:
            if (rest.size() != 1) {
                Close(connection, "a mode that is not one byte");
                return;
            }
            Forward(connection, type, channel, rest);
            break;
        case Type::Drop:
            if (!rest.empty()) {
                Close(connection, "a drop with more than its channel");
                return;
            }
            Release(connection, channel, true);
            break;
        // Format and Frame are forwarded with a body of any length, including none.
        default:
            Forward(connection, type, channel, rest);
            break;
    }
}

void Relay::Login(Connection& connection, std::span<const std::uint8_t> body) {
    const std::string name(AsText(body));
    if (connection.loggedIn || !ValidName(name)) {
        SendControl(connection, LoginStatusMessage(kBadName));
        return;
    }
    // A name stays taken until Close erases it from loggedIn_.
    if (loggedIn_.contains(name)) {
        SendControl(connection, LoginStatusMessage(kNameTaken));
        return;
    }
    connection.name = name;
    connection.loggedIn = true;
    loggedIn_[name] = &connection;
    SendControl(connection, LoginStatusMessage(kLoggedIn));
    log_(name + " logged in");
}

Connection* Relay::AskingFor(const std::string& peer, const std::string& name, int* channel) {
    const auto found = loggedIn_.find(peer);
    if (found == loggedIn_.end()) return nullptr;
    Connection* other = found->second;
    for (int k = 1; k <= kChannels; ++k) {
        const Channel& theirs = other->channels[k - 1];
        // Only a pending request matches, so a channel already connected to someone is never taken
        // over.
        if (theirs.state == kStateRequested && theirs.peer == name) {
            *channel = k;
            return other;
        }
    }
    return nullptr;
}

void Relay::Request(Connection& connection, int channel, std::string_view peerName,
                    Clock::time_point now) {
    Channel& mine = connection.channels[channel - 1];
    const std::string peer(peerName);
    // Asking again for the same peer changes nothing and only re-reports the channel's state.
    if (mine.state != kStateFree && mine.peer == peer) {
        SendControl(connection, StateMessage(channel, mine.state, mine.peer));
        return;
    }
    // A name no one can log in with, the player itself, or a peer it already has in another
    // channel: the channel stays as it is, and the answer says how that is.
    const bool elsewhere = std::any_of(connection.channels.begin(), connection.channels.end(),
                                       [&peer](const Channel& c) { return c.peer == peer; });
    if (!ValidName(peer) || peer == connection.name || elsewhere) {
        SendControl(connection, StateMessage(channel, mine.state, mine.peer));
        return;
    }
    // Replacing another peer tells the owner the channel is free before it hears it is requested.
    if (mine.state != kStateFree) Release(connection, channel, true);
    mine.state = kStateRequested;
    mine.peer = peer;
    SendControl(connection, StateMessage(channel, kStateRequested, peer));

    int theirChannel = 0;
    // The pairing completes only when the peer already requested this player. Otherwise the
    // channel waits until the peer's own request finds it here.
    if (Connection* other = AskingFor(peer, connection.name, &theirChannel)) {
        Channel& theirs = other->channels[theirChannel - 1];
        mine.state = theirs.state = kStateConnected;
        mine.peerConnection = other;
        mine.peerChannel = theirChannel;
        // Each side gets the counter for its own direction of frames.
        mine.sent = &counters_.Pair(connection.name, peer);
        theirs.peerConnection = &connection;
        theirs.peerChannel = channel;
        theirs.sent = &counters_.Pair(peer, connection.name);
        SendControl(connection, StateMessage(channel, kStateConnected, peer));
        SendControl(connection, NoticeMessage(channel, kNoticeSendDescription));
        SendControl(*other, StateMessage(theirChannel, kStateConnected, connection.name));
        SendControl(*other, NoticeMessage(theirChannel, kNoticeSendDescription));
        log_(connection.name + " (channel " + std::to_string(channel) + ") and " + peer +
             " (channel " + std::to_string(theirChannel) + ") connected");
        return;
    }
    // A robot plays the peer only when no one by that name is logged in. A logged-in peer that has
    // not asked leaves the channel requested.
    if (robotCameras_ && !loggedIn_.contains(peer)) {
        mine.state = kStateConnected;
        mine.robot = true;
        // Due at once, so the next RunRobots call sends frame 0.
        mine.nextRobotFrame = now;
        mine.robotFrameNumber = 0;
        mine.robotSent = &counters_.RobotSent(peer, connection.name);
        mine.robotReceived = &counters_.RobotReceived(peer, connection.name);
        robots_.emplace_back(&connection, channel);
        SendControl(connection, StateMessage(channel, kStateConnected, peer));
        SendControl(connection, NoticeMessage(channel, kNoticeSendDescription));
        const std::string_view format = kRobotFormat;
        SendControl(
            connection,
            ChannelMessage(Type::PeerFormat, channel,
                           {reinterpret_cast<const std::uint8_t*>(format.data()), format.size()}));
        log_(connection.name + " (channel " + std::to_string(channel) + ") watches robot " + peer);
    }
}

void Relay::Forward(Connection& connection, Type type, int channel,
                    std::span<const std::uint8_t> payload) {
    Channel& mine = connection.channels[channel - 1];
    // Frames to a channel without a pairing are counted as unconnected; other messages are dropped
    // silently.
    if (mine.state != kStateConnected) {
        if (type == Type::Frame) counters_.Unconnected(connection.name);
        return;
    }
    if (mine.robot) {
        // A robot swallows everything, and frames sent to it are only counted.
        if (type == Type::Frame) ++*mine.robotReceived;
        return;
    }
    Connection& peer = *mine.peerConnection;
    const Type out = type == Type::Frame    ? Type::PeerFrame
                     : type == Type::Format ? Type::PeerFormat
                                            : Type::PeerMode;
    // The channel number is rewritten to the peer's own. For example, A's channel 2 paired with
    // B's channel 1 turns a frame on channel 2 into a PeerFrame on channel 1 for B.
    Bytes message = ChannelMessage(out, mine.peerChannel, payload);
    if (type == Type::Frame) {
        SendFrame(peer, std::move(message), *mine.sent);
    } else {
        SendControl(peer, std::move(message));
    }
}

void Relay::Release(Connection& connection, int channel, bool tellOwner) {
    Channel& mine = connection.channels[channel - 1];
    // A request that is still pending was never shown to the peer, so only a connected pairing
    // tells the other side.
    if (mine.state == kStateConnected && mine.peerConnection != nullptr) {
        Connection& other = *mine.peerConnection;
        const int theirChannel = mine.peerChannel;
        // The peer's side is reset before it is told. If that send overflows its queue, its own
        // Close then finds the channel already free.
        other.channels[theirChannel - 1] = Channel{};
        SendControl(other, StateMessage(theirChannel, kStateFree, ""));
        log_(connection.name + " and " + other.name + " parted");
    }
    if (mine.robot) {
        std::erase(robots_, std::make_pair(&connection, channel));
        log_(connection.name + " left robot " + mine.peer);
    }
    mine = Channel{};
    // Close passes false, because the owner's outbox is about to be dropped.
    if (tellOwner) SendControl(connection, StateMessage(channel, kStateFree, ""));
}

void Relay::Close(Connection& connection, const std::string& reason) {
    if (connection.closing) return;
    // This is set first, so sends to this connection are discarded and a Close reached again
    // through a peer returns at once.
    connection.closing = true;
    for (int k = 1; k <= kChannels; ++k) Release(connection, k, false);
    // Erasing the name frees it for a new login right away.
    if (connection.loggedIn) loggedIn_.erase(connection.name);
    // Frames still queued are counted as dropped.
    connection.outbox.DropAll();
    closed_.push_back(&connection);
    log_((connection.loggedIn ? connection.name : "connection " + std::to_string(connection.id)) +
         " closed: " + reason);
}

Clock::time_point Relay::RunRobots(Clock::time_point now) {
    Clock::time_point next = Clock::time_point::max();
    for (const auto& [connection, channel] : robots_) {
        Channel& robot = connection->channels[channel - 1];
        // Only SendFrame is called in this loop. It never closes a connection, so robots_ is not
        // changed while it is iterated.
        if (robot.nextRobotFrame <= now) {
            const Bytes picture = painter_(robot.peer, robot.robotFrameNumber++);
            SendFrame(*connection, ChannelMessage(Type::PeerFrame, channel, picture),
                      *robot.robotSent);
            // Keep the beat of the first frame; after a stall, start afresh instead of catching up.
            robot.nextRobotFrame += kRobotFrameInterval;
            // For example, with the next frame due at 1000 ms: at now 1050 the next is 1200, while
            // after a stall to 1500 it becomes 1700, and one frame is sent rather than three.
            if (robot.nextRobotFrame <= now) robot.nextRobotFrame = now + kRobotFrameInterval;
        }
        next = std::min(next, robot.nextRobotFrame);
    }
    // With no robots this is time_point::max, so no robot deadline limits the wait.
    return next;
}

void Relay::SendControl(Connection& connection, Bytes message) {
    if (connection.closing) return;
    MarkDirty(connection);
    // The message was queued before the overflow is seen; Close's DropAll discards it.
    if (!connection.outbox.PushControl(std::move(message))) {
        Close(connection, "not reading what it is sent");
    }
}

void Relay::SendFrame(Connection& connection, Bytes message, FrameCount& count) {
    if (connection.closing) {
        // Counted at once, so every frame ends up either delivered or dropped.
        ++count.dropped;
        return;
    }
    MarkDirty(connection);
    connection.outbox.PushFrame(std::move(message), count);
}

void Relay::MarkDirty(Connection& connection) {
    // The flag keeps each connection in dirty_ at most once.
    if (connection.dirty) return;
    connection.dirty = true;
    dirty_.push_back(&connection);
}

std::vector<Connection*> Relay::TakeDirty() {
    std::vector<Connection*> taken;
    taken.swap(dirty_);
    // The flags are cleared so that sends made while these are flushed list them again.
    for (Connection* connection : taken) connection->dirty = false;
    return taken;
}

std::vector<Connection*> Relay::TakeClosed() {
    std::vector<Connection*> taken;
    // Each connection appears here once, since Close returns early for one already closing.
    taken.swap(closed_);
    return taken;
}

}  // namespace relay
