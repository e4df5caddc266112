/*
 * Runs the tablesim server as a child process and talks to it over loopback TCP for tests.
 * ServerProcess forks and execs the binary with its standard output piped back, learns the port
 * from the first printed line and reaps the child; Connection cuts the byte stream into fixed-size
 * frames. Mirror follows every frame a seat receives, keeps counts of the tiles in the wall,
 * hands, melds and discard rows, and records a numbered error whenever the frames break a rule of
 * the hand. Player joins a Connection and a Mirror: Login comes first, then Step or PlayHands feed
 * frames to the mirror, answer offers with seeded random choices and, with autoReady, send ready
 * after each hand.
 */
#include "loopback.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>

#include "robot.hpp"

namespace tablesim::test {
namespace {

long long NowMs() {
    // The steady clock keeps deadlines from moving when the wall clock is changed.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string SeatName(int s) {
    return "seat " + std::to_string(s);
}

}  // namespace

// ---- the server program -----------------------------------------------------------------------

ServerProcess::ServerProcess(std::vector<std::string> args, bool withPort) {
    // Port 0 lets the server pick a free port and print it; the loop below reads it back.
    if (withPort) {
        args.push_back("--port");
        args.push_back("0");
    }
    int pipefd[2];
    if (::pipe(pipefd) != 0) return;
    pid_ = ::fork();
    // In the child, the pipe's write end becomes standard output, so everything the server prints
    // reaches the parent through out_; if execv fails the child exits with 127.
    if (pid_ == 0) {
        ::dup2(pipefd[1], 1);
        ::close(pipefd[0]);
        ::close(pipefd[1]);
        std::vector<char*> argv;
        // TABLESIM_BINARY is a macro holding the server's path; execv needs char pointers, so the
        // strings are pointed at in place.
        std::string binary = TABLESIM_BINARY;
        argv.push_back(binary.data());
        for (std::string& a : args) argv.push_back(a.data());
        // execv requires the argument list to end with a null pointer.
        argv.push_back(nullptr);
        ::execv(binary.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(pipefd[1]);
    // The parent closed its copy of the write end above, so a read sees end of file once the child
    // exits.
    out_ = pipefd[0];
    // Without the port flag nothing waits for a listening line; Wait and Output read the pipe
    // later.
    if (!withPort) return;
    // Up to ten seconds for the first full line; only that line is parsed and removed, and any
    // bytes after it stay in buffered_ for Output.
    const long long deadline = NowMs() + 10000;
    while (NowMs() < deadline) {
        const auto nl = buffered_.find('\n');
        if (nl != std::string::npos) {
            const std::string line = buffered_.substr(0, nl);
            buffered_.erase(0, nl + 1);
            const auto colon = line.rfind(':');
            // The port is the number after the last colon of a line containing "listening"; any
            // other first line returns without setting port_.
            if (line.find("listening") != std::string::npos && colon != std::string::npos) {
                port_ = std::stoi(line.substr(colon + 1));
            }
            return;
        }
        pollfd p{out_, POLLIN, 0};
        // Short poll slices let the deadline be checked between reads.
        if (::poll(&p, 1, 200) <= 0) continue;
        char buf[256];
        const ssize_t n = ::read(out_, buf, sizeof buf);
        // End of file or a read error, e.g. a server that exited before listening, ends the wait
        // without a port.
        if (n <= 0) return;
        buffered_.append(buf, static_cast<std::size_t>(n));
    }
}

ServerProcess::~ServerProcess() {
    // A server still running at destruction gets SIGTERM and is reaped; one that already ended was
    // reaped by Running.
    if (pid_ > 0 && Running()) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
}

bool ServerProcess::Running() {
    if (pid_ <= 0) return false;
    int status = 0;
    const pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
        // With pid_ negated, the pid_ <= 0 test above answers every later call, so waitpid is not
        // called again for a child already reaped.
        pid_ = -pid_;  // remember that it ended
        // A child ended by a signal records -1 instead of an exit code.
        exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return false;
    }
    return true;
}

int ServerProcess::Wait(int timeoutMs) {
    const long long deadline = NowMs() + timeoutMs;
    // Draining the pipe while waiting keeps the server from blocking on a full pipe; what is read
    // is kept for Output.
    while (Running() && NowMs() < deadline) {
        pollfd p{out_, POLLIN, 0};
        if (::poll(&p, 1, 20) > 0) {
            char buf[4096];
            const ssize_t n = ::read(out_, buf, sizeof buf);
            if (n > 0) buffered_.append(buf, static_cast<std::size_t>(n));
        }
    }
    // Still running at the deadline gives -1; otherwise the status Running recorded, e.g. 0 or 1
    // after a script run.
    if (Running()) return -1;
    return exitStatus_;
}

std::string ServerProcess::Output() {
    for (;;) {
        pollfd p{out_, POLLIN, 0};
        // A zero timeout takes only what is already readable, so Output never blocks; the
        // listening line the constructor consumed is not part of the result.
        if (::poll(&p, 1, 0) <= 0) break;
        char buf[4096];
        const ssize_t n = ::read(out_, buf, sizeof buf);
        if (n <= 0) break;
        buffered_.append(buf, static_cast<std::size_t>(n));
    }
    return buffered_;
}

// ---- a raw connection ---------------------------------------------------------------------------

Connection::Connection(int port) {
    // SOCK_CLOEXEC keeps this socket from being inherited by a server another ServerProcess forks
    // later.
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A failed connect leaves fd_ at -1: Send then does nothing and Receive returns nothing at
    // once.
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

Connection::~Connection() {
    Close();
}

void Connection::Close() {
    // A second call, as from the destructor after an explicit Close, only sets the flags again.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    closed_ = true;
}

void Connection::Send(const Frame& f) {
    SendBytes(std::vector<std::uint8_t>(f.begin(), f.end()));
}

void Connection::SendBytes(const std::vector<std::uint8_t>& bytes) {
    std::size_t done = 0;
    // send may accept only part of the bytes, so the loop resumes from done until all are written.
    while (fd_ >= 0 && done < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a SIGPIPE in
        // the test process.
        const ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        // On failure the remaining bytes are dropped and only closed_ records it.
        if (n <= 0) {
            closed_ = true;
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

std::optional<Frame> Connection::Receive(int timeoutMs) {
    const long long deadline = NowMs() + timeoutMs;
    // The stream carries frames of tarvex::kFrameSize bytes; bytes are gathered until a full frame
    // is buffered, and any surplus stays in in_ for the next call.
    while (in_.size() < tarvex::kFrameSize) {
        if (fd_ < 0) return std::nullopt;
        const long long left = deadline - NowMs();
        // A timeout returns nothing but keeps partial bytes, so later calls still read frames
        // aligned.
        if (left <= 0) return std::nullopt;
        pollfd p{fd_, POLLIN, 0};
        // A poll that times out or is interrupted just rechecks the deadline.
        if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
        std::uint8_t buf[8192];
        const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
        // Zero bytes is an orderly close by the server; both it and an error end with closed_ set.
        if (n <= 0) {
            closed_ = true;
            return std::nullopt;
        }
        in_.insert(in_.end(), buf, buf + n);
    }
    Frame f;
    std::copy_n(in_.begin(), f.size(), f.begin());
    in_.erase(in_.begin(), in_.begin() + static_cast<long>(f.size()));
    return f;
}

Frame LoginFrame(const std::string& name, const std::string& key, int command) {
    Frame f{};
    // Byte 3 holds the command, the same byte Mirror and Player read on every frame.
    f[3] = static_cast<std::uint8_t>(command);
    PutBytes(f, 16, 16, name);
    PutBytes(f, 32, 64, key);
    return f;
}

// ---- the mirror ---------------------------------------------------------------------------------

void Mirror::Fail(const std::string& what) {
    // Only the first 50 errors are kept, so a mirror knocked out of step does not flood the
    // output; each names the frame that caused it.
    if (errors_.size() < 50) {
        errors_.push_back("frame " + std::to_string(framesSeen) + ": " + what);
    }
}

int Mirror::MeldTiles(int seat) const {
    int n = 0;
    for (const Meld& m : melds[seat]) n += MeldTileCount(m);
    return n;
}

void Mirror::CheckTotals() {
    if (!handOn) return;
    // Each of the 136 tiles must be in the wall, the indicator (drawn from the front but shown,
    // hence the +1), a hand, a meld, set aside or a discard row; restoreSlack covers kong tiles a
    // restore does not show. E.g. after the deal with H tiles in hands, frontDrawn is H + 1 and
    // the sum is 136 - (H + 1) + 1 + H = 136.
    int total = 136 - frontDrawn - backDrawn + (indicatorOut_ ? 1 : 0) + restoreSlack;
    for (int s = 0; s < 4; ++s) {
        total += handCount[s] + MeldTiles(s) + setAside[s] + static_cast<int>(rows[s].size());
        if (handCount[s] < 0) Fail(SeatName(s) + " holds a negative number of tiles");
    }
    if (total != 136) Fail("tiles accounted: " + std::to_string(total) + " instead of 136");
    // Only the own seat's faces are known, so only its tile list can be compared with its count.
    if (mySeat >= 0 && static_cast<int>(myHand.size()) != handCount[mySeat]) {
        Fail("own hand holds " + std::to_string(myHand.size()) + " tiles, the frames say " +
             std::to_string(handCount[mySeat]));
    }
    if (indicatorOut_ && !handOver) {
        for (int s = 0; s < 4; ++s) {
            // Every meld counts as three here, kongs included, and set-aside tiles are left out.
            const int full = handCount[s] + 3 * static_cast<int>(melds[s].size());
            if (full != 13 && full != 14) {
                Fail(SeatName(s) + " has a hand of " + std::to_string(full) + " with its melds");
            }
        }
    }
}

void Mirror::CheckOffer(int bits) {
    ++offersChecked;
    const int me = mySeat;
    const auto count = [&](Tile t) {
        return static_cast<int>(std::count(myHand.begin(), myHand.end(), t));
    };
    // A count of 2 modulo 3 means the seat holds its spare tile, so this is a turn offer: only
    // bits 0x01, 0x02, 0x20, 0x40 and 0x80 may be set, and 0x02 must be.
    if (handCount[me] % 3 == 2) {
        if ((bits & ~0xE3) != 0 || !(bits & 0x02))
            Fail("turn offer with bits " + std::to_string(bits));
        // Pass must be offered exactly when there is an action to decline.
        if (bool(bits & 0x01) != bool(bits & 0xF0))
            Fail("pass offered wrongly: " + std::to_string(bits));
        if (bits & 0x80) {
            WinSituation sit;
            sit.selfDrawn = true;
            if (!EvaluateWin(myHand, melds[me], wild, sit).win)
                Fail("self-drawn win offered without a win");
        }
        if (bits & 0x20) {
            bool four = false;
            // Wild and red dragon tiles never make a concealed kong, even four of them.
            for (Tile t : myHand) four = four || (t != wild && t != kRedDragon && count(t) == 4);
            if (!four) Fail("concealed kong offered without four of a kind");
        }
        if (bits & 0x40) {
            // A one-tile kong may use a red dragon, the wild tile, or the fourth tile of one of
            // the seat's pungs.
            bool one = count(kRedDragon) > 0 || count(wild) > 0;
            for (const Meld& m : melds[me])
                one = one || (m.kind == MeldKind::Pung && count(m.tiles[0]) > 0);
            if (!one) Fail("one-tile kong offered without a tile for it");
        }
        return;
    }
    // Off turn the offer concerns the pending added kong, if one can be robbed, or else the last
    // discard.
    const Tile t = robbable_ ? kongTile_ : lastDiscard;
    // Claim offers may hold only pass, chow, pung, exposed kong and win (0x01, 0x04, 0x08, 0x10,
    // 0x80), and pass must be set.
    if ((bits & ~0x9D) != 0 || !(bits & 0x01))
        Fail("claim offer with bits " + std::to_string(bits));
    if (handCount[me] % 3 != 1) Fail("claim offer while holding a full hand");
    if (robbable_ && (bits & 0x1C)) Fail("a melding claim offered on an added kong");
    if ((bits & 0x08) && count(t) < 2) Fail("pung offered without a pair");
    if ((bits & 0x10) && count(t) < 3) Fail("exposed kong offered without three");
    // A chow is only for the seat after the discarder, and only if ChowPairs finds two hand tiles
    // that run with the discard.
    if ((bits & 0x04) && (me != (discarder + 1) % 4 || ChowPairs(myHand, t, wild).empty())) {
        Fail("chow offered where none is possible");
    }
    std::vector<Tile> with = myHand;
    with.push_back(t);
    WinSituation sit;
    sit.robbedKong = robbable_;
    // The win bit must match the evaluation exactly, so both a missing and a false win offer are
    // reported.
    const bool canWin = EvaluateWin(with, melds[me], wild, sit).win;
    if (bool(bits & 0x80) != canWin) Fail("win offer does not match the hand");
    // A pung must be offered whenever two matching tiles are held, except for wild or red dragon
    // tiles and on a robbable kong.
    if (!robbable_ && t != wild && t != kRedDragon && count(t) >= 2 && !(bits & 0x08)) {
        Fail("a possible pung was not offered");
    }
}

void Mirror::CheckEndOfHand() {
    for (int s = 0; s < 4; ++s) {
        if (static_cast<int>(revealed_[s].size()) != handCount[s]) {
            Fail(SeatName(s) + " revealed " + std::to_string(revealed_[s].size()) +
                 " tiles, holds " + std::to_string(handCount[s]));
        }
    }
    if (mySeat >= 0) {
        // Sorted copies compare the tiles as a multiset, since reveal order differs from draw
        // order.
        std::vector<Tile> a = revealed_[mySeat], b = myHand;
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        if (a != b) Fail("own revealed hand differs from the tiles dealt and drawn");
    }
    // Every tile whose face the frames named, at most four of a kind.
    std::map<Tile, int> seen;
    for (int s = 0; s < 4; ++s) {
        for (Tile t : revealed_[s]) ++seen[t];
        for (const Meld& m : melds[s]) {
            for (Tile t : m.tiles) ++seen[t];
            // Kong melds store only three tiles, so the fourth is added here.
            if (IsKong(m)) ++seen[m.tiles[0]];
        }
        for (Tile t : rows[s]) ++seen[t];
    }
    for (const auto& [t, n] : seen) {
        // Code 0 is a face the frames hid, e.g. restored discard rows, so it is not counted.
        if (t != 0 && n > 4) Fail(std::to_string(n) + " tiles of " + TileName(t));
    }
}

void Mirror::Restore(const Frame& f) {
    const FrameHeader h = Header(f);
    const int s = SeatOfBit(h.seat);
    if (s < 0) return Fail("restore frame without a seat bit");
    // Each of the four restore frames carries wall counters: the front keeps the largest, the back
    // the first frame's value and then the smallest.
    frontDrawn = std::max(frontDrawn, static_cast<int>(h.value[1]));
    backDrawn =
        restoreFrames_ == 0 ? h.value[3] : std::min(backDrawn, static_cast<int>(h.value[3]));
    // Only the number of discards is sent, so the row is filled with that many zeros.
    rows[s].assign(f[7], 0);
    std::vector<Tile> meldTiles;
    // Tiles come as byte pairs from 16 to 63: the high nibble of the first byte marks hand (0x10)
    // or meld area (0x20), and the second byte is the face.
    for (int i = 16; i < 64; i += 2) {
        const int marker = f[i] & 0xF0;
        const Tile t = f[i + 1];
        if (marker == 0x10) {
            ++handCount[s];
            if (s == mySeat) {
                if (!IsTile(t)) Fail("restored own hand tile is not a tile");
                myHand.push_back(t);
            } else if (t != 0) {
                Fail("restore shows another seat's hidden tile");
            }
        } else if (marker == 0x20) {
            // Red dragon and wild tiles in the meld area are the seat's one-tile kongs set aside,
            // not members of a meld.
            if (t == kRedDragon || t == wild) {
                ++setAside[s];
            } else {
                meldTiles.push_back(t);
            }
        }
    }
    if (meldTiles.size() % 3 != 0) Fail("restored melds are not in threes");
    for (std::size_t i = 0; i + 2 < meldTiles.size(); i += 3) {
        Meld m;
        m.tiles = {meldTiles[i], meldTiles[i + 1], meldTiles[i + 2]};
        // Two equal leading tiles make a pung, anything else a chow; a kong arrives as three
        // tiles, which restoreSlack accounts for.
        m.kind = m.tiles[0] == m.tiles[1] ? MeldKind::Pung : MeldKind::Chow;
        melds[s].push_back(m);
    }
    // Slack is measured, and totals checked, only once all four seats are in.
    if (++restoreFrames_ == 4) {
        restoreFrames_ = 0;
        restoreSlack = 0;
        // The +1 is the indicator, as in CheckTotals; e.g. two kongs on the table leave total at
        // 134 and restoreSlack at 2.
        int total = 136 - frontDrawn - backDrawn + 1;
        for (int k = 0; k < 4; ++k)
            total += handCount[k] + MeldTiles(k) + setAside[k] + static_cast<int>(rows[k].size());
        restoreSlack = 136 - total;  // the fourth tiles of kongs, which a restore shows as pungs
        if (restoreSlack < 0 || restoreSlack > 16) {
            Fail("restored table holds " + std::to_string(total) + " tiles");
        }
        CheckTotals();
    }
}

void Mirror::OnFrame(const Frame& f) {
    // Counted first so that Fail messages name this frame.
    ++framesSeen;
    const FrameHeader h = Header(f);
    const int s = SeatOfBit(h.seat);
    // The low byte of value[3] is the tile that most commands carry.
    const auto v3 = static_cast<Tile>(h.value[3] & 0xFF);
    auto seatOk = [&] {
        if (s < 0) Fail("command " + std::to_string(h.command) + " without a seat bit");
        return s >= 0;
    };
    switch (h.command) {
        case cmd::kMatchPlayer:
            if (seatOk()) names[s] = ReadBytes(f, 16, 16);
            // The mirror learns its own seat when a seat's name equals the name it was built with.
            if (s >= 0 && names[s] == name_) mySeat = s;
            return;
        case cmd::kNewHand: {
            if (!seatOk()) return;
            handOn = true;
            handOver = false;
            dealing_ = true;
            indicatorOut_ = false;
            frontDrawn = backDrawn = restoreSlack = 0;
            handCount.fill(0);
            setAside.fill(0);
            for (auto& m : melds) m.clear();
            for (auto& r : rows) r.clear();
            for (auto& r : revealed_) r.clear();
            myHand.clear();
            winner_ = -1;
            results9_ = results17_ = 0;
            allZero_ = true;
            robbable_ = false;
            backNext_ = false;
            // Each of the four values must be a die face from 1 to 6.
            for (int k = 0; k < 4; ++k) {
                if (h.value[k] < 1 || h.value[k] > 6)
                    Fail("a die shows " + std::to_string(h.value[k]));
            }
            return;
        }
        case cmd::kDeal:
        case cmd::kDraw: {
            if (!seatOk() || !handOn) return Fail("tiles outside a hand");
            // Deal frames carry four tiles in value[0..3], draw frames one in value[3], hence k
            // starts at 4 - n.
            const int n = h.command == cmd::kDeal ? 4 : 1;
            if (h.command == cmd::kDeal && !dealing_) Fail("a deal frame after the deal");
            handCount[s] += n;
            // A single draw right after a kong is the replacement from the back; backNext_ is
            // cleared by any draw.
            if (backNext_ && n == 1) {
                ++backDrawn;
            } else {
                frontDrawn += n;
            }
            backNext_ = false;
            robbable_ = false;
            for (int k = 4 - n; k < 4; ++k) {
                const auto t = static_cast<Tile>(h.value[k] & 0xFF);
                if (s == mySeat) {
                    if (!IsTile(t)) Fail("own tile is not a tile");
                    myHand.push_back(t);
                } else if (t != 0) {
                    Fail("another seat's drawn tile was shown");
                }
            }
            break;
        }
        case cmd::kWildTile:
            // value[2] is the wild tile and v3 its indicator; the indicator leaves the front of
            // the wall, which ends the deal, so every seat must now hold 13 or 14.
            wild = static_cast<Tile>(h.value[2] & 0xFF);
            if (WildFromIndicator(v3) != wild) Fail("wild tile does not follow the indicator");
            ++frontDrawn;
            indicatorOut_ = true;
            dealing_ = false;
            for (int k = 0; k < 4; ++k) {
                const int n = handCount[k];
                if (n != 13 && n != 14) Fail(SeatName(k) + " was dealt " + std::to_string(n));
            }
            break;
        case cmd::kDiscard:
            if (!seatOk()) return;
            // A discard needs the spare tile; it moves to the seat's row and, for the own seat,
            // out of myHand.
            if (handCount[s] % 3 != 2) Fail(SeatName(s) + " discards without a spare tile");
            --handCount[s];
            rows[s].push_back(v3);
            if (s == mySeat) {
                auto it = std::find(myHand.begin(), myHand.end(), v3);
                if (it == myHand.end())
                    Fail("own discard of a tile not in hand");
                else
                    myHand.erase(it);
            }
            lastDiscard = v3;
            discarder = s;
            robbable_ = false;
            break;
        case cmd::kClaim: {
            if (!seatOk()) return;
            const int op = h.value[0];
            const auto t1 = static_cast<Tile>(h.value[1] & 0xFF);
            const auto t2 = static_cast<Tile>(h.value[2] & 0xFF);
            auto takeOwn = [&](Tile t, int n) {
                if (s != mySeat) return;
                for (int i = 0; i < n; ++i) {
                    auto it = std::find(myHand.begin(), myHand.end(), t);
                    if (it == myHand.end()) return Fail("own meld uses a tile not in hand");
                    myHand.erase(it);
                }
            };
            auto takeDiscard = [&] {
                // A claim must take the tile on top of the discarder's row, which is removed so
                // row counts stay right.
                if (discarder < 0 || rows[discarder].empty() ||
                    rows[discarder].back() != lastDiscard) {
                    return Fail("claimed discard is not the last one");
                }
                rows[discarder].pop_back();
            };
            Meld m;
            switch (op) {
                case 4:
                case 8:
                case 16:
                    ++claimsSeen;
                    if (v3 != lastDiscard) Fail("claim names another tile than the discard");
                    takeDiscard();
                    // An exposed kong (16) uses three of the claimer's tiles, a chow (4) or pung
                    // (8) two, plus the discard.
                    handCount[s] -= op == 16 ? 3 : 2;
                    if (op == 4) {
                        if (s != (discarder + 1) % 4) Fail("chow by a seat that is not next");
                        takeOwn(t1, 1);
                        takeOwn(t2, 1);
                        m.kind = MeldKind::Chow;
                        m.tiles = {t1, t2, v3};
                        // Sorting lets the run be checked as three consecutive codes of one suit,
                        // e.g. 0x43, 0x44, 0x45.
                        std::sort(m.tiles.begin(), m.tiles.end());
                        if (SuitOf(m.tiles[0]) != SuitOf(m.tiles[2]) ||
                            m.tiles[1] != m.tiles[0] + 1 || m.tiles[2] != m.tiles[0] + 2) {
                            Fail("chow is not a run");
                        }
                    } else {
                        if (t1 != v3 || t2 != v3) Fail("pung or kong of mixed tiles");
                        takeOwn(v3, op == 16 ? 3 : 2);
                        m.kind = op == 16 ? MeldKind::ExposedKong : MeldKind::Pung;
                        m.tiles = {v3, v3, v3};
                        // A kong is followed by a replacement draw from the back.
                        if (op == 16) ++kongsSeen, backNext_ = true;
                    }
                    melds[s].push_back(m);
                    break;
                case 32:
                    ++kongsSeen;
                    // A concealed kong removes four hand tiles but is stored with three, like
                    // every kong.
                    handCount[s] -= 4;
                    takeOwn(v3, 4);
                    m.kind = MeldKind::ConcealedKong;
                    m.tiles = {v3, v3, v3};
                    melds[s].push_back(m);
                    backNext_ = true;
                    break;
                case 64: {
                    ++kongsSeen;
                    handCount[s] -= 1;
                    takeOwn(v3, 1);
                    backNext_ = true;
                    // A red dragon or wild tile is set aside as a kong on its own; it needs no
                    // pung and leaves robbable_ false.
                    if (v3 == kRedDragon || v3 == wild) {
                        ++setAside[s];
                        break;
                    }
                    auto it = std::find_if(melds[s].begin(), melds[s].end(), [&](const Meld& x) {
                        return x.kind == MeldKind::Pung && x.tiles[0] == v3;
                    });
                    if (it == melds[s].end()) {
                        Fail("added kong without its pung");
                        break;
                    }
                    it->kind = MeldKind::AddedKong;
                    // Until the next draw or discard, claim offers are judged on this tile, and a
                    // win may rob it.
                    robbable_ = true;
                    kongTile_ = v3;
                    konger_ = s;
                    break;
                }
                case 128:
                    ++winsSeen;
                    if (winner_ >= 0) Fail("a second win in one hand");
                    winner_ = s;
                    // A count of 1 modulo 3 means the winning tile came from outside: robbed from
                    // an added kong, whose meld turns back into a pung, or else the last discard.
                    if (handCount[s] % 3 == 1) {
                        Tile t = lastDiscard;
                        if (robbable_) {
                            t = kongTile_;
                            for (Meld& x : melds[konger_])
                                if (x.kind == MeldKind::AddedKong && x.tiles[0] == t)
                                    x.kind = MeldKind::Pung;
                        } else {
                            takeDiscard();
                        }
                        ++handCount[s];
                        if (s == mySeat) myHand.push_back(t);
                    }
                    robbable_ = false;
                    handOver = false;
                    break;
                default:
                    Fail("claim type " + std::to_string(op));
            }
            break;
        }
        case cmd::kOffer:
            if (s != mySeat) Fail("an offer for another seat arrived");
            // Kept so that answering code can read the bits of the latest offer.
            lastOffer = h.value[0];
            CheckOffer(h.value[0]);
            return;
        case cmd::kReveal:
            if (!seatOk()) return;
            // Reveal tiles are read from value[3] down to value[0]; zeros are empty slots.
            for (int k = 3; k >= 0; --k) {
                const auto t = static_cast<Tile>(h.value[k] & 0xFF);
                if (t != 0) revealed_[s].push_back(t);
            }
            return;
        case cmd::kHandResult:
            ++results9_;
            // Four hand-result frames end a hand; when every score at byte 16 is zero, nobody won
            // and the hand counts as drawn.
            if (ReadU64(f, 16) != 0) allZero_ = false;
            if (results9_ == 4 && allZero_) {
                if (winner_ >= 0) Fail("a won hand with all scores zero");
                ++drawnHands;
                ++handsSeen;
                CheckEndOfHand();
                handOver = true;
                handOn = false;
            }
            return;
        case cmd::kResultItems:
            ++results17_;
            // The winner's frame must carry a nonzero pattern code in byte 7 or in the low nibble
            // of value[0].
            if (s >= 0 && s == winner_ && f[7] == 0 && (h.value[0] & 0x0F) == 0) {
                Fail("winner without a pattern code");
            }
            // The sixteenth result-item frame ends a won hand.
            if (results17_ == 16) {
                if (winner_ < 0) Fail("result items without a win");
                ++handsSeen;
                CheckEndOfHand();
                handOver = true;
                handOn = false;
            }
            return;
        case cmd::kRestoreHeader:
            // A restore resets the hand like a new one, but with the deal done and the indicator
            // out; the seat frames that follow rebuild it.
            handOn = true;
            handOver = false;
            dealing_ = false;
            indicatorOut_ = true;
            wild = static_cast<Tile>(h.value[2] & 0xFF);
            frontDrawn = backDrawn = 0;
            handCount.fill(0);
            setAside.fill(0);
            for (auto& m : melds) m.clear();
            for (auto& r : rows) r.clear();
            for (auto& r : revealed_) r.clear();
            myHand.clear();
            restoreFrames_ = 0;
            winner_ = -1;
            results9_ = results17_ = 0;
            allZero_ = true;
            robbable_ = backNext_ = false;
            return;
        case cmd::kRestoreSeat:
            Restore(f);
            return;
        // Frames the mirror does not follow return without a totals check; only the cases that
        // break out above reach CheckTotals.
        default:
            return;
    }
    CheckTotals();
}

// ---- a player -----------------------------------------------------------------------------------

Player::Player(int port, std::string n, std::string k)
    : conn(port), mirror(n), name(std::move(n)), key(std::move(k)) {}

bool Player::Login() {
    conn.Send(LoginFrame(name, key));
    while (auto f = conn.Receive(10000)) {
        received.push_back(*f);
        // Bytes 260 and 261 of the latest frame are kept as echo.
        echo = {(*f)[260], (*f)[261]};
        mirror.OnFrame(*f);
        if ((*f)[3] == cmd::kLogin) {
            // Byte 15 of the login reply holds the result and only 1 counts as success; frames
            // before the reply still pass through the mirror.
            loginReply = (*f)[15];
            return loginReply == 1;
        }
    }
    return false;
}

bool Player::Step(int timeoutMs) {
    const bool wasOver = mirror.handOver;
    auto f = conn.Receive(timeoutMs);
    if (!f) return false;
    received.push_back(*f);
    echo = {(*f)[260], (*f)[261]};
    mirror.OnFrame(*f);
    const int c = (*f)[3];
    if (c == cmd::kOffer) Answer();
    // Ready goes out when a hand has just ended or on a player frame whose seat nibble is 8, with
    // the own seat bit, or SeatBit(0) while the seat is unknown.
    const bool readyNow =
        (!wasOver && mirror.handOver) || (c == cmd::kMatchPlayer && ((*f)[6] & 0x0F) == 8);
    if (autoReady && readyNow) {
        conn.Send(MakeFrame(cmd::kSeatStatus, SeatBit(std::max(mirror.mySeat, 0)), 0, 0, 0, 1));
        ++readySent;
    }
    return true;
}

bool Player::PlayHands(int hands, int frameLimit) {
    // Stops after frameLimit frames even if fewer hands were seen, and then reports false.
    for (int i = 0; i < frameLimit && mirror.handsSeen < hands; ++i) {
        if (!Step()) return false;
    }
    return mirror.handsSeen >= hands;
}

void Player::Answer() {
    const int bits = mirror.lastOffer;
    const int me = mirror.mySeat;
    if (me < 0) return;
    const std::uint8_t seat = SeatBit(me);
    // Every choice comes from rng_, so the same generator state repeats the same play.
    auto roll = [&](int percent) { return RandomBelow(rng_, 100) < percent; };
    // Claim tiles carry 0x2000 and discards 0x4000; the answers test shows an untagged discard
    // being ignored.
    auto tagged = [](Tile t) { return 0x2000 | t; };
    const std::vector<Tile>& hand = mirror.myHand;
    const Tile wild = mirror.wild;
    // On its own turn the player always takes a win, a concealed or one-tile kong 70% of the time
    // each, and otherwise discards.
    if (mirror.handCount[me] % 3 == 2) {
        if (bits & 0x80) return conn.Send(MakeFrame(cmd::kClaim, seat, 128));
        if ((bits & 0x20) && roll(70)) {
            for (Tile t : hand) {
                if (t != wild && t != kRedDragon && std::count(hand.begin(), hand.end(), t) == 4) {
                    return conn.Send(
                        MakeFrame(cmd::kClaim, seat, 32, tagged(t), tagged(t), tagged(t)));
                }
            }
        }
        if ((bits & 0x40) && roll(70)) {
            Tile t = 0;
            // The one-tile kong tile is the red dragon first, then a tile matching one of its
            // pungs, then the wild tile.
            if (std::count(hand.begin(), hand.end(), kRedDragon)) t = kRedDragon;
            for (const Meld& m : mirror.melds[me])
                if (!t && m.kind == MeldKind::Pung &&
                    std::count(hand.begin(), hand.end(), m.tiles[0]))
                    t = m.tiles[0];
            if (!t && std::count(hand.begin(), hand.end(), wild)) t = wild;
            if (t) return conn.Send(MakeFrame(cmd::kClaim, seat, 64, 0, 0, tagged(t)));
        }
        // 30% of the time a pass frame goes out before the discard, which still follows.
        if ((bits & 0x01) && roll(30)) conn.Send(MakeFrame(cmd::kClaim, seat, 1));
        // 30% of discards are a random hand tile, the rest ChooseDiscard's pick.
        const Tile t =
            roll(30)
                ? hand[static_cast<std::size_t>(RandomBelow(rng_, static_cast<int>(hand.size())))]
                : ChooseDiscard(hand, wild);
        return conn.Send(MakeFrame(cmd::kDiscard, seat, 0, 0, 0, 0x4000 | t));
    }
    const Tile d = mirror.lastDiscard;
    // On someone else's tile: a win and an exposed kong always, a pung or a chow 70% of the time
    // each (the chow with the first pair found), else a pass.
    if (bits & 0x80) return conn.Send(MakeFrame(cmd::kClaim, seat, 128));
    if (bits & 0x10)
        return conn.Send(MakeFrame(cmd::kClaim, seat, 16, tagged(d), tagged(d), tagged(d)));
    if ((bits & 0x08) && roll(70)) {
        return conn.Send(MakeFrame(cmd::kClaim, seat, 8, tagged(d), tagged(d), tagged(d)));
    }
    if ((bits & 0x04) && roll(70)) {
        const auto pairs = ChowPairs(hand, d, wild);
        if (!pairs.empty()) {
            return conn.Send(MakeFrame(cmd::kClaim, seat, 4, tagged(pairs[0].first),
                                       tagged(pairs[0].second), tagged(d)));
        }
    }
    conn.Send(MakeFrame(cmd::kClaim, seat, 1));
}

}  // namespace tablesim::test
