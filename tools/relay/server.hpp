#pragma once
// The relay's one thread: an epoll loop over the listening socket, the connections, a signalfd
// for SIGTERM and SIGINT, and the deadlines of the robot cameras, the stats file and the
// connections that have not logged in yet.
#include <chrono>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "relay.hpp"

namespace relay {

struct ServerOptions {
    std::string address = "127.0.0.1";
    std::uint16_t port = 8888;
    int maxConnections = 64;
    // A connection that has not logged in loginTime after it was accepted is closed, and so is
    // one that sends nothing for idleTime before its login. A logged-in one has no time limit.
    std::chrono::seconds loginTime{10};
    std::chrono::seconds idleTime{5};
    std::string statsFile;  // rewritten every second when set
};

class Server {
  public:
    Server(ServerOptions options, Relay& relay);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Binds and listens; on failure says why in error.
    bool Listen(std::string& error);
    std::uint16_t Port() const { return port_; }
    // Serves until SIGTERM or SIGINT (which the caller has blocked in every thread).
    void Run();

  private:
    void Accept(Clock::time_point now);
    bool MakeRoom();
    void ReadFrom(Connection& connection);
    void TakeMessages(Connection& connection);
    void Flush(Connection& connection);
    void Settle();
    void Stop();
    void WriteStats();
    // The connections waiting for their login.
    void Await(Connection& connection, Clock::time_point now);
    void Heard(Connection& connection);
    void Forget(Connection& connection);
    void CloseLate(Clock::time_point now);
    Clock::time_point NextLoginDeadline() const;

    ServerOptions options_;
    Relay& relay_;
    int listener_ = -1;
    int epoll_ = -1;
    int signals_ = -1;
    std::uint16_t port_ = 0;
    std::uint64_t nextId_ = 1;
    std::unordered_map<std::uint64_t, std::unique_ptr<Connection>> connections_;
    // The connections not logged in yet, in the order they were accepted and in the order they
    // last sent something: the fronts are the next to meet their deadlines.
    std::list<Connection*> arrivals_;
    std::list<Connection*> quiet_;
};

}  // namespace relay
