#pragma once
// The server: a listening socket (loopback unless --address says otherwise), non-blocking
// connections and one poll loop that cuts the byte streams into frames for the table and writes
// back what the table delivers.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "table.hpp"

namespace tablesim {

class Server : public Outbox {
  public:
    Server(const Options& options, std::FILE* trace, std::FILE* log);
    ~Server() override;
    // Binds the address of the options and port (0 = any free port); returns the port or -1.
    int Listen(int port);
    // Runs until the table is finished (robots-only with a hand count) or forever.
    int Run();
    Table& GetTable() { return table_; }

    void Deliver(int session, const Frame& frame) override;
    void Close(int session) override;

  private:
    struct Conn {
        int fd = -1;
        std::vector<std::uint8_t> in;
        std::string out;
        std::size_t written = 0;
        bool closeAfterFlush = false;
        bool dead = false;
    };
    Millis Now() const;
    void Accept(Millis now);
    void ReadFrom(int id, Conn& c, Millis now);
    void WriteTo(Conn& c);
    void PrintSummaries();

    const Options& options_;
    std::FILE* log_;
    Table table_;
    int listenFd_ = -1;
    int nextId_ = 0;
    std::map<int, Conn> conns_;
    std::size_t printed_ = 0;
    Millis virtualNow_ = 0;
    long long startNs_ = 0;
};

}  // namespace tablesim
