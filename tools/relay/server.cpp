#include "server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace relay {

namespace {

// epoll data for the two sockets that are not connections; connection ids start above them.
constexpr std::uint64_t kListenerId = 0;
constexpr std::uint64_t kSignalsId = ~std::uint64_t{0};

constexpr std::size_t kReadChunk = 64 * 1024;
// A connection gets this many reads in a row before the others have their turn.
constexpr int kReadsPerTurn = 4;
// At most this many newcomers are taken in a row; the logins already waiting are read between,
// so that a flood of newcomers does not push a player out before his login is seen.
constexpr int kAcceptsPerTurn = 16;

constexpr std::chrono::seconds kStatsInterval{1};

}  // namespace

Server::Server(ServerOptions options, Relay& relay) : options_(std::move(options)), relay_(relay) {}

Server::~Server() {
    for (auto& [id, connection] : connections_) ::close(connection->fd);
    if (signals_ >= 0) ::close(signals_);
    if (listener_ >= 0) ::close(listener_);
    if (epoll_ >= 0) ::close(epoll_);
}

bool Server::Listen(std::string& error) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(options_.port);
    if (::inet_pton(AF_INET, options_.address.c_str(), &address.sin_addr) != 1) {
        error = "not an IPv4 address: " + options_.address;
        return false;
    }
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const int on = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 64) != 0) {
        error = "cannot listen on " + options_.address + ":" + std::to_string(options_.port) +
                ": " + std::strerror(errno);
        return false;
    }
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);

    epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = kListenerId;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, listener_, &event);

    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    signals_ = ::signalfd(-1, &stop, SFD_NONBLOCK | SFD_CLOEXEC);
    event.data.u64 = kSignalsId;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, signals_, &event);
    return true;
}

void Server::Run() {
    auto nextStats = Clock::now() + kStatsInterval;
    auto nextRobot = relay_.RunRobots(Clock::now());
    std::array<epoll_event, 64> events{};
    for (;;) {
        auto deadline = std::min(nextRobot, NextLoginDeadline());
        if (!options_.statsFile.empty()) deadline = std::min(deadline, nextStats);
        int timeout = -1;
        if (deadline != Clock::time_point::max()) {
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            timeout = static_cast<int>(std::max<std::int64_t>(0, wait.count()));
        }
        const int ready =
            ::epoll_wait(epoll_, events.data(), static_cast<int>(events.size()), timeout);
        if (ready < 0 && errno != EINTR) {
            std::perror("tarvex-relay: epoll_wait");
            return;
        }
        bool newcomers = false;
        for (int i = 0; i < ready; ++i) {
            const std::uint64_t id = events[i].data.u64;
            if (id == kSignalsId) {
                Stop();
                return;
            }
            if (id == kListenerId) {
                newcomers = true;
                continue;
            }
            const auto found = connections_.find(id);
            if (found == connections_.end()) continue;  // closed earlier in this round
            Connection& connection = *found->second;
            if ((events[i].events & EPOLLOUT) != 0 && !connection.closing) Flush(connection);
            if ((events[i].events & (EPOLLIN | EPOLLHUP | EPOLLERR)) != 0) ReadFrom(connection);
        }
        const auto now = Clock::now();
        CloseLate(now);
        // Newcomers after the reads: a login that has arrived is seen before a newcomer could
        // take its connection's place.
        if (newcomers) Accept(now);
        nextRobot = relay_.RunRobots(now);
        Settle();
        if (!options_.statsFile.empty() && now >= nextStats) {
            WriteStats();
            nextStats = now + kStatsInterval;
        }
    }
}

void Server::Accept(Clock::time_point now) {
    for (int turn = 0; turn < kAcceptsPerTurn; ++turn) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) std::perror("tarvex-relay: accept");
            return;
        }
        if (!MakeRoom()) {
            std::fprintf(stderr,
                         "tarvex-relay: refused a connection: %d already open, all logged in\n",
                         options_.maxConnections);
            ::close(fd);
            continue;
        }
        // Control messages are a few bytes each and should not wait for a frame to fill a packet.
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        auto connection = std::make_unique<Connection>();
        connection->id = nextId_++;
        connection->fd = fd;
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.u64 = connection->id;
        ::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event);
        Await(*connection, now);
        connections_.emplace(connection->id, std::move(connection));
    }
}

// True when there is a place for one more connection. With every place taken, the connection
// that has waited longest for its login gives its place up; a logged-in one never does.
bool Server::MakeRoom() {
    const auto full = [this] {
        return connections_.size() >= static_cast<std::size_t>(options_.maxConnections);
    };
    if (!full()) return true;
    Settle();  // the connections closed in this round give their places back first
    if (!full()) return true;
    if (arrivals_.empty()) return false;
    relay_.Close(*arrivals_.front(),
                 "made room for a newcomer: " + std::to_string(options_.maxConnections) +
                     " connections open, this one not logged in");
    Settle();
    return true;
}

void Server::ReadFrom(Connection& connection) {
    for (int turn = 0; turn < kReadsPerTurn && !connection.closing; ++turn) {
        if (connection.input.size() < connection.inputEnd + kReadChunk) {
            connection.input.resize(connection.inputEnd + kReadChunk);
        }
        const ssize_t got =
            ::recv(connection.fd, connection.input.data() + connection.inputEnd, kReadChunk, 0);
        if (got == 0) {
            relay_.Close(connection, "disconnected");
            return;
        }
        if (got < 0) {
            if (errno == EINTR) continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                relay_.Close(connection, std::string("read failed: ") + std::strerror(errno));
            }
            return;
        }
        connection.inputEnd += static_cast<std::size_t>(got);
        TakeMessages(connection);
        Heard(connection);
        if (static_cast<std::size_t>(got) < kReadChunk) return;
    }
}

void Server::TakeMessages(Connection& connection) {
    const auto now = Clock::now();
    while (!connection.closing) {
        const std::size_t available = connection.inputEnd - connection.inputStart;
        if (available < 4) break;
        const std::uint8_t* start = connection.input.data() + connection.inputStart;
        const std::uint32_t length = ReadBigEndian32(start);
        if (length == 0 || length > kMaxMessageLength) {
            relay_.Close(connection, "a message length of " + std::to_string(length));
            return;
        }
        if (available < 4 + std::size_t{length}) break;
        relay_.OnMessage(connection, {start + 4, length}, now);
        connection.inputStart += 4 + std::size_t{length};
    }
    // Keep the unread part at the front; give back a buffer a big frame left behind.
    const std::size_t left = connection.inputEnd - connection.inputStart;
    if (left == 0 && connection.input.size() > 2 * kReadChunk) {
        Bytes().swap(connection.input);
    } else if (connection.inputStart > 0 && left > 0) {
        std::memmove(connection.input.data(), connection.input.data() + connection.inputStart,
                     left);
    }
    connection.inputStart = 0;
    connection.inputEnd = left;
}

void Server::Flush(Connection& connection) {
    const Outbox::Write result = connection.outbox.WriteTo(connection.fd);
    if (result == Outbox::Write::Failed) {
        relay_.Close(connection, std::string("write failed: ") + std::strerror(errno));
        return;
    }
    const bool watch = result == Outbox::Write::Blocked;
    if (watch == connection.watchWrite) return;
    connection.watchWrite = watch;
    epoll_event event{};
    event.events = EPOLLIN | (watch ? EPOLLOUT : 0u);
    event.data.u64 = connection.id;
    ::epoll_ctl(epoll_, EPOLL_CTL_MOD, connection.fd, &event);
}

// Writes what the last messages queued and closes the connections they ended. Flushing can end
// a connection and closing one tells its peers, so this runs until neither has anything left;
// a closed connection is freed only when no list of the relay holds it any more.
void Server::Settle() {
    for (;;) {
        const auto dirty = relay_.TakeDirty();
        if (!dirty.empty()) {
            for (Connection* connection : dirty) {
                if (!connection->closing) Flush(*connection);
            }
            continue;
        }
        const auto closed = relay_.TakeClosed();
        if (closed.empty()) return;
        for (Connection* connection : closed) {
            Forget(*connection);
            ::epoll_ctl(epoll_, EPOLL_CTL_DEL, connection->fd, nullptr);
            ::close(connection->fd);
            connections_.erase(connection->id);
        }
    }
}

void Server::Stop() {
    Settle();
    // What still waits in a queue will not be sent: count it as lost before the report.
    for (auto& [id, connection] : connections_) connection->outbox.DropAll();
    if (!options_.statsFile.empty()) WriteStats();
}

void Server::Await(Connection& connection, Clock::time_point now) {
    connection.waiting = true;
    connection.accepted = connection.lastHeard = now;
    connection.byArrival = arrivals_.insert(arrivals_.end(), &connection);
    connection.byQuiet = quiet_.insert(quiet_.end(), &connection);
}

// The connection sent something: a login ends its wait, anything else starts its quiet anew.
void Server::Heard(Connection& connection) {
    if (!connection.waiting) return;
    if (connection.loggedIn) {
        Forget(connection);
        return;
    }
    connection.lastHeard = Clock::now();
    quiet_.splice(quiet_.end(), quiet_, connection.byQuiet);
}

void Server::Forget(Connection& connection) {
    if (!connection.waiting) return;
    connection.waiting = false;
    arrivals_.erase(connection.byArrival);
    quiet_.erase(connection.byQuiet);
}

// Closes the connections past a deadline. They leave the lists when Settle frees them, which
// comes before the next wait, so a deadline that has passed is never waited for again.
void Server::CloseLate(Clock::time_point now) {
    for (Connection* connection : arrivals_) {
        if (connection->accepted + options_.loginTime > now) break;
        relay_.Close(*connection,
                     "no login within " + std::to_string(options_.loginTime.count()) + " s");
    }
    for (Connection* connection : quiet_) {
        if (connection->lastHeard + options_.idleTime > now) break;
        relay_.Close(*connection, "nothing received for " +
                                      std::to_string(options_.idleTime.count()) +
                                      " s before a login");
    }
}

Clock::time_point Server::NextLoginDeadline() const {
    auto next = Clock::time_point::max();
    if (!arrivals_.empty()) next = arrivals_.front()->accepted + options_.loginTime;
    if (!quiet_.empty()) next = std::min(next, quiet_.front()->lastHeard + options_.idleTime);
    return next;
}

void Server::WriteStats() {
    const std::string temporary = options_.statsFile + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << relay_.counters().Report();
        if (!out) return;
    }
    std::rename(temporary.c_str(), options_.statsFile.c_str());
}

}  // namespace relay
