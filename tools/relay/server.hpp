#pragma once
// The relay's one thread: an epoll loop over the listening socket, the connections, a signalfd
// for SIGTERM and SIGINT, and the robot cameras' and stats file's deadlines.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "relay.hpp"

namespace relay {

struct ServerOptions {
    std::string address = "127.0.0.1";
    std::uint16_t port = 8888;
    int maxConnections = 64;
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
    void Accept();
    void ReadFrom(Connection& connection);
    void TakeMessages(Connection& connection);
    void Flush(Connection& connection);
    void Settle();
    void Stop();
    void WriteStats();

    ServerOptions options_;
    Relay& relay_;
    int listener_ = -1;
    int epoll_ = -1;
    int signals_ = -1;
    std::uint16_t port_ = 0;
    std::uint64_t nextId_ = 1;
    std::unordered_map<std::uint64_t, std::unique_ptr<Connection>> connections_;
};

}  // namespace relay
