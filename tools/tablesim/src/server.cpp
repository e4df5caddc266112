/*
 * Owns the sockets and the clock for a Table and drives it from one poll loop. Server is the
 * Table's Outbox: Deliver appends frames to a per-connection output string, and Close marks a
 * connection to be closed once that string is flushed. Each loop turn advances the table to the
 * current time, prints new summary lines, and polls with a timeout bounded by the table's next
 * wakeup. It then accepts, feeds whole frames to the table, writes pending output, and erases dead
 * or finished connections, telling the table through OnClosed. In fast mode without a listener, no
 * socket is used and time jumps to the next wakeup.
 */
#include "server.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

namespace tablesim {
namespace {

// Connections past this count are accepted and closed at once.
constexpr std::size_t kMaxConnections = 64;
// 4 MiB of unsent output per connection.
constexpr std::size_t kMaxPendingOut = 4u << 20;  // a client that stops reading is dropped
// Room for 64 frames of 272 bytes.
constexpr std::size_t kMaxPendingIn = 64 * 272;   // read no more until these are handled
constexpr int kFramesPerTurn = 32;                // per connection and loop turn: no seat starves

long long MonotonicNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

Server::Server(const Options& options, std::FILE* trace, std::FILE* log)
    : options_(options), log_(log), table_(options, *this, trace, log), startNs_(MonotonicNs()) {}

Server::~Server() {
    for (auto& [id, c] : conns_) ::close(c.fd);
    if (listenFd_ >= 0) ::close(listenFd_);
}

Millis Server::Now() const {
    // Without a client and without waits the match runs on its own clock, as fast as it can.
    if (options_.fast && listenFd_ < 0) return virtualNow_;
    // Otherwise milliseconds since construction, so the table's times start near 0.
    return (MonotonicNs() - startNs_) / 1000000;
}

int Server::Listen(int port) {
    // Non-blocking, so Accept can loop until no connection is left waiting.
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) return -1;
    int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    // The address comes from the options as dotted text. A parse, bind or listen failure closes
    // the socket and leaves listenFd_ at -1, which in fast mode also switches Now to the virtual
    // clock.
    if (::inet_pton(AF_INET, options_.address.c_str(), &addr.sin_addr) != 1 ||
        ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 16) != 0) {
        ::close(listenFd_);
        listenFd_ = -1;
        return -1;
    }
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    // With port 0 the kernel picks the port, and getsockname reports it.
    return ntohs(addr.sin_port);
}

void Server::Deliver(int session, const Frame& frame) {
    auto it = conns_.find(session);
    if (it == conns_.end() || it->second.dead) return;
    Conn& c = it->second;
    // Counts only the unsent bytes, out.size() - written. When one more frame would pass 4 MiB,
    // the connection is marked dead instead of growing, and Run closes it in its sweep.
    if (c.out.size() - c.written + frame.size() > kMaxPendingOut) {
        if (log_) std::fprintf(log_, "tablesim: connection %d does not read; dropped\n", session);
        c.dead = true;
        return;
    }
    c.out.append(reinterpret_cast<const char*>(frame.data()), frame.size());
}

void Server::Close(int session) {
    auto it = conns_.find(session);
    // Only sets a flag. Run closes the socket after all queued output is written, so the last
    // frames still reach the client. In the meantime ReadFrom stops handing frames to the table.
    if (it != conns_.end()) it->second.closeAfterFlush = true;
}

void Server::Accept(Millis now) {
    for (;;) {
        // Loops until accept fails; on this non-blocking socket that includes having no connection
        // waiting.
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        if (conns_.size() >= kMaxConnections) {
            ::close(fd);
            continue;
        }
        // Ids start at 1 because Run uses 0 for the listening socket in ids.
        const int id = ++nextId_;
        conns_[id].fd = fd;
        table_.OnOpen(id, now);
    }
}

void Server::ReadFrom(int id, Conn& c, Millis now) {
    std::uint8_t buffer[16384];
    // Reading stops once 64 frames' worth is buffered, so the unread rest stays in the kernel and
    // TCP slows the sender.
    while (c.in.size() < kMaxPendingIn) {
        const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            c.in.insert(c.in.end(), buffer, buffer + n);
            continue;
        }
        // End of stream or a real error marks the connection dead; EAGAIN, EWOULDBLOCK or EINTR
        // only ends this read.
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) c.dead = true;
        break;
    }
    int handled = 0;
    std::size_t at = 0;
    // At most 32 frames per call, so one busy connection cannot hold up the others. The rest, with
    // any partial frame, stays at the front of in, and Run polls with a zero timeout while whole
    // frames wait. Handing stops as soon as the table asks to close this connection.
    while (c.in.size() - at >= tarvex::kFrameSize && handled < kFramesPerTurn &&
           !c.closeAfterFlush) {
        Frame f;
        std::copy_n(c.in.begin() + static_cast<long>(at), f.size(), f.begin());
        at += f.size();
        ++handled;
        table_.OnFrame(id, f, now);
    }
    c.in.erase(c.in.begin(), c.in.begin() + static_cast<long>(at));
}

void Server::WriteTo(Conn& c) {
    while (c.written < c.out.size()) {
        const ssize_t n =
            ::send(c.fd, c.out.data() + c.written, c.out.size() - c.written, MSG_NOSIGNAL);
        if (n > 0) {
            c.written += static_cast<std::size_t>(n);
            continue;
        }
        // A full socket buffer leaves the rest for a later POLLOUT; a zero result or any other
        // error marks the connection dead.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
        c.dead = true;
        return;
    }
    // Resets the buffer once it is drained, so out does not keep growing.
    c.out.clear();
    c.written = 0;
}

void Server::PrintSummaries() {
    const auto& lines = table_.Summaries();
    // printed_ remembers how many summary lines went out, so each line is printed once.
    for (; printed_ < lines.size(); ++printed_) std::printf("%s\n", lines[printed_].c_str());
    std::fflush(stdout);
}

int Server::Run() {
    // A robots-only run fills the table before the first Advance.
    if (options_.robotsOnly) table_.SeatRobots(Now());
    std::vector<pollfd> fds;
    std::vector<int> ids;
    while (!table_.Finished()) {
        Millis now = Now();
        table_.Advance(now);
        PrintSummaries();
        if (table_.Finished()) break;
        const Millis wake = table_.NextWakeup();
        // Fast mode without a listener never sleeps: the virtual clock jumps to the next timer,
        // and a table with no timer left ends the run.
        if (options_.fast && listenFd_ < 0) {
            if (wake == kNever) break;  // nothing will ever happen again
            virtualNow_ = std::max(virtualNow_, wake);
            continue;
        }
        // Flush what the table delivered, then wait for sockets or the next timer.
        fds.clear();
        ids.clear();
        if (listenFd_ >= 0) fds.push_back({listenFd_, POLLIN, 0}), ids.push_back(0);
        for (auto& [id, c] : conns_) {
            short events = 0;
            if (c.in.size() < kMaxPendingIn) events |= POLLIN;
            if (c.written < c.out.size()) events |= POLLOUT;
            fds.push_back({c.fd, events, 0});
            ids.push_back(id);
        }
        int timeout = 1000;
        // The wait is capped at 1 s. A wakeup 250 ms away gives 250, one 5 s away gives 1000, and
        // an overdue one gives 0.
        if (wake != kNever) timeout = static_cast<int>(std::clamp<Millis>(wake - now, 0, 1000));
        for (auto& [id, c] : conns_)
            if (c.in.size() >= tarvex::kFrameSize) timeout = 0;  // frames still waiting
        // Without a listener or connections there is nothing to poll, so the loop just sleeps
        // until the next timer.
        if (fds.empty()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(timeout));
            continue;
        }
        // EINTR counts as an empty poll; any other poll error ends Run with 1.
        if (::poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) return 1;
        now = Now();
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (ids[i] == 0) {
                if (fds[i].revents & POLLIN) Accept(now);
                continue;
            }
            auto it = conns_.find(ids[i]);
            if (it == conns_.end()) continue;
            Conn& c = it->second;
            // Hang-ups and errors also go to ReadFrom, whose recv reports them and marks the
            // connection dead.
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR) || c.in.size() >= tarvex::kFrameSize)
                ReadFrom(ids[i], c, now);
        }
        for (auto& [id, c] : conns_)
            if (!c.dead) WriteTo(c);
        // Dead connections, and closing ones whose output is flushed, are closed and erased before
        // the table is told. Any Close the table issues from OnClosed therefore finds no
        // connection.
        for (auto it = conns_.begin(); it != conns_.end();) {
            Conn& c = it->second;
            const bool flushed = c.written >= c.out.size();
            if (c.dead || (c.closeAfterFlush && flushed)) {
                ::close(c.fd);
                const int id = it->first;
                it = conns_.erase(it);
                table_.OnClosed(id, now);
            } else {
                ++it;
            }
        }
    }
    // Last frames out before leaving.
    for (auto& [id, c] : conns_) WriteTo(c);
    PrintSummaries();
    return 0;
}

}  // namespace tablesim
