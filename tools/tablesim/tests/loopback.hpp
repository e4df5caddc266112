#pragma once
// Test support: the tablesim program on a loopback port, a raw frame connection to it, and a
// mirror of the table that checks every frame a player receives.
#include <sys/types.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "frames.hpp"
#include "rules.hpp"

namespace tablesim::test {

// Starts tablesim with the given arguments plus "--port 0" and reads the port it chose.
class ServerProcess {
  public:
    explicit ServerProcess(std::vector<std::string> args, bool withPort = true);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;
    int port() const { return port_; }
    bool Running();
    // Waits for the program to end (up to timeoutMs); returns its exit status or -1.
    int Wait(int timeoutMs);
    // Everything the program wrote to standard output after the port line (call after Wait).
    std::string Output();

  private:
    pid_t pid_ = -1;
    int out_ = -1;
    int port_ = -1;
    std::string buffered_;
    int exitStatus_ = -1;
};

class Connection {
  public:
    explicit Connection(int port);
    ~Connection();
    bool ok() const { return fd_ >= 0; }
    void Send(const Frame& f);
    void SendBytes(const std::vector<std::uint8_t>& bytes);
    // The next whole frame, or nothing when the peer closed or timeoutMs passed.
    std::optional<Frame> Receive(int timeoutMs = 10000);
    bool closed() const { return closed_; }
    void Close();

  private:
    int fd_ = -1;
    bool closed_ = false;
    std::vector<std::uint8_t> in_;
};

Frame LoginFrame(const std::string& name, const std::string& key, int command = cmd::kLogin);

// What a seated player can know of the table, rebuilt from the frames it receives, with the
// checks that must hold after every frame.
class Mirror {
  public:
    explicit Mirror(std::string name) : name_(std::move(name)) {}
    void OnFrame(const Frame& f);
    const std::vector<std::string>& errors() const { return errors_; }

    int mySeat = -1;
    std::array<std::string, 4> names;
    bool handOn = false;
    bool handOver = false;  // results complete (or a drawn hand) since the last new hand
    int handsSeen = 0;
    int framesSeen = 0;
    Tile wild = 0;
    Tile lastDiscard = 0;
    int discarder = -1;
    int lastOffer = -1;  // bits of the latest offer, -1 after it was answered
    std::vector<Tile> myHand;
    std::array<std::vector<Meld>, 4> melds;
    std::array<int, 4> handCount{};
    std::array<int, 4> setAside{};
    std::array<std::vector<Tile>, 4> rows;
    int frontDrawn = 0;
    int backDrawn = 0;
    int restoreSlack = 0;  // kong fourth tiles a restore cannot name
    int claimsSeen = 0;
    int kongsSeen = 0;
    int winsSeen = 0;
    int drawnHands = 0;
    int offersChecked = 0;

  private:
    void Fail(const std::string& what);
    void CheckTotals();
    void CheckOffer(int bits);
    void CheckEndOfHand();
    void Restore(const Frame& f);
    int MeldTiles(int seat) const;

    std::string name_;
    bool dealing_ = false;
    bool indicatorOut_ = false;
    bool backNext_ = false;
    Tile kongTile_ = 0;
    int konger_ = -1;
    bool robbable_ = false;
    int winner_ = -1;
    int results9_ = 0;
    int results17_ = 0;
    bool allZero_ = true;
    int restoreFrames_ = 0;
    std::array<std::vector<Tile>, 4> revealed_;
    std::vector<std::string> errors_;
};

// A simple player on top of the mirror: answers every offer legally (claiming when it can) and
// declares itself ready after each hand.
class Player {
  public:
    Player(int port, std::string name, std::string key = "key");
    bool Login();  // true when the login reply accepted it
    // Handles one received frame; false when the connection is gone or nothing came in time.
    bool Step(int timeoutMs = 10000);
    // Plays until the mirror has seen `hands` finished hands (or the connection ends).
    bool PlayHands(int hands, int frameLimit = 20000);
    Connection conn;
    Mirror mirror;
    std::string name;
    std::string key;
    int loginReply = -1;
    std::array<std::uint8_t, 2> echo{};
    std::vector<Frame> received;
    bool autoReady = true;
    int readySent = 0;

  private:
    void Answer();
    std::uint64_t rng_ = 12345;
};

}  // namespace tablesim::test
