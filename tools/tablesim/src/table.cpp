/*
 * Runs one four-seat table: sessions, seating, hands and their settlement, driven by the Server
 * through OnOpen, OnFrame, OnClosed and Advance with the current time. Each entry point stores
 * that time in now_ and ends with Flush, which carries out queued test drops and erases ended
 * sessions. Frames leave through Emit and Deliver to a seat's player and the observers of that
 * seat, while robot and away seats are only traced. A hand moves through the phases Turn, Claims
 * and Rob, with the next timed action held in step_ and stepAt_. Those, fillAt_, readyAt_,
 * closeAt_ and the login deadlines are the timers that NextWakeup reports and Advance fires.
 */
#include "table.hpp"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "robot.hpp"

namespace tablesim {
namespace {

constexpr Millis kRobotThink = 900;  // a robot's move, so a client can follow the table
constexpr Millis kDealPause = 3500;  // wall, dice and deal animations of the clients
constexpr Millis kClaimPause = 700;  // between a discard nobody claims and the next draw
constexpr Millis kGrace = 3000;      // a client's own countdown acts first
// A real client reads the first offer of a hand only after its wall, dice and deal animations,
// several seconds after it was sent; its own countdown must still act before we play for it.
constexpr Millis kPacedGrace = 20000;
constexpr Millis kReadyPause = 2000;      // robots declare themselves ready after a hand
constexpr Millis kFirstHandWait = 15000;  // "游戏将在15秒内开始"
constexpr Millis kReadyWait = 30000;
constexpr Millis kLoginWait = 30000;  // a connection that never logs in
constexpr Millis kCloseWait = 3000;   // clients read the last frames before the server closes
constexpr Millis kChatGap = 300;
// A robot says a phrase after one of its discards once the table has been quiet for 20 to 40 s
// (at random; the pause scales like the others) and for a round of discards, which is what keeps
// a table without pauses (--fast) from hearing one after every discard.
constexpr Millis kChatQuietLeast = 20000;
// Added to kChatQuietLeast through RandomBelow(..., kChatQuietSpread + 1), giving the 20 to 40 s
// quiet time before Delay is applied.
constexpr int kChatQuietSpread = 20000;
constexpr int kChatQuietDiscards = 4;

int CountOf(const std::vector<Tile>& v, Tile t) {
    return static_cast<int>(std::count(v.begin(), v.end(), t));
}

// All or nothing: nothing is removed unless the hand holds n copies. Each copy is erased where it
// is first found, so removing two 5s from [5,3,5,5] leaves [3,5].
bool RemoveTiles(std::vector<Tile>& v, Tile t, int n) {
    if (CountOf(v, t) < n) return false;
    for (int i = 0; i < n; ++i) v.erase(std::find(v.begin(), v.end(), t));
    return true;
}

// Names of 1 to 15 bytes, each from '!' to '~'. Spaces, control bytes and any byte above 0x7E,
// such as GBK text, are refused whether char is signed or not.
bool PrintableName(const std::string& name) {
    if (name.empty() || name.size() > 15) return false;
    return std::all_of(name.begin(), name.end(), [](char c) { return c > 0x20 && c < 0x7F; });
}

}  // namespace

Table::Table(const Options& options, Outbox& outbox, std::FILE* trace, std::FILE* log)
    : options_(options), outbox_(outbox), trace_(trace), log_(log) {
    // A given seed makes the deals reproducible; otherwise the steady clock seeds them.
    rng_ = options.seedGiven ? options.seed
                             : static_cast<std::uint64_t>(
                                   std::chrono::steady_clock::now().time_since_epoch().count());
    if (options.robotChat) {
        phrases_ = ReadQuickPhrases(TABLESIM_CHAT_INI, gbk_);
        // Chat draws use their own generator, derived from rng_, so turning chat on does not
        // change the shuffles, dealers or tokens drawn from rng_.
        chatRng_ = rng_ ^ 0x6368617470687261ull;
        // Sets the first quiet period, so no robot speaks at the very start.
        QuietChat();
    }
}

// ---- delivery and trace -------------------------------------------------------------------

Table::Session* Table::FindSession(int id) {
    // Ended sessions are invisible here even before Flush erases them, so no frame or close
    // reaches them again.
    for (Session& s : sessions_)
        if (s.id == id && s.role != Session::Role::Ended) return &s;
    return nullptr;
}

void Table::TraceLine(const char* dir, const std::string& who, const Frame& frame) {
    if (trace_ == nullptr) return;
    // now_ in ms is printed as seconds with three decimals: 12345 prints 12.345.
    std::fprintf(trace_, "%lld.%03lld %s %s %s\n", static_cast<long long>(now_ / 1000),
                 static_cast<long long>(now_ % 1000), dir, who.c_str(),
                 DescribeFrame(frame, gbk_).c_str());
}

void Table::Log(const std::string& line) {
    if (log_ != nullptr) std::fprintf(log_, "tablesim: %s\n", line.c_str());
}

void Table::Deliver(Session& s, Frame frame) {
    // Closing sessions get nothing more, which is how EndMatch and a leaving player stop output
    // while their sockets wait to close.
    if (s.role == Session::Role::Ended || s.role == Session::Role::Closing) return;
    if (s.role == Session::Role::Player && s.seat >= 0 &&
        std::find(pendingDrops_.begin(), pendingDrops_.end(), s.seat) != pendingDrops_.end()) {
        return;  // the connection is being dropped; nothing more goes out on it
    }
    // Every outgoing frame carries the session's token, with the high byte at 260 and the low byte
    // at 261; Reconnect checks a returning client against it.
    frame[260] = static_cast<std::uint8_t>(s.token >> 8);
    frame[261] = static_cast<std::uint8_t>(s.token & 0xFF);
    const std::string who = "s" + std::to_string(s.id) +
                            (s.role == Session::Role::Observer ? " watch" : " seat") +
                            std::to_string(s.seat);
    TraceLine(">", who, frame);
    outbox_.Deliver(s.id, frame);
    if (s.role == Session::Role::Player && s.seat >= 0) {
        SeatState& seat = seats_[s.seat];
        ++seat.framesSent;
        // isTarget holds for the seat named by dropSeat. With dropSeat unset, it holds for the
        // lowest-numbered seat that has a connected human.
        const int target = options_.dropSeat >= 0 ? options_.dropSeat : -2;
        const bool isTarget =
            target == s.seat || (target == -2 && [&] {
                for (int i = 0; i < 4; ++i)
                    if (seats_[i].kind == SeatKind::Human && seats_[i].session >= 0)
                        return i == s.seat;
                return false;
            }());
        // Once the target seat has been sent dropAfterFrames frames, it is queued for a drop that
        // Flush carries out, and the check above suppresses its later frames. dropDone_ limits
        // this to one drop per Table.
        if (options_.dropAfterFrames > 0 && !dropDone_ && isTarget &&
            seat.framesSent >= options_.dropAfterFrames) {
            dropDone_ = true;
            pendingDrops_.push_back(s.seat);
        }
    }
}

void Table::Emit(int seat, const Frame& frame) {
    const SeatState& st = seats_[seat];
    // Robot seats, and human seats without a connection, appear only in the trace.
    if (st.kind == SeatKind::Robot || (st.kind == SeatKind::Human && st.session < 0)) {
        TraceLine(">",
                  (st.kind == SeatKind::Robot ? "robot seat" : "away seat") + std::to_string(seat),
                  frame);
    } else if (st.kind == SeatKind::Human) {
        if (Session* s = FindSession(st.session)) Deliver(*s, frame);
    }
    if (frame[3] == cmd::kOffer) return;  // offers are for the player alone
    for (Session& s : sessions_) {
        if (s.role == Session::Role::Observer && s.seat == seat) Deliver(s, frame);
    }
}

void Table::Broadcast(const Frame& frame) {
    // Goes through Emit for each occupied seat, so each observer gets the copy meant for the seat
    // it watches.
    for (int s = 0; s < 4; ++s)
        if (seats_[s].kind != SeatKind::Empty) Emit(s, frame);
}

void Table::HitEvent(const char* event) {
    // Test hook: the event named by dropAtEvent queues one drop, of dropSeat or else of the lowest
    // seat with a connected human. Nothing happens when that seat has no connection.
    if (dropDone_ || options_.dropAtEvent != event) return;
    int target = options_.dropSeat;
    if (target < 0) {
        for (int i = 0; i < 4 && target < 0; ++i)
            if (seats_[i].kind == SeatKind::Human && seats_[i].session >= 0) target = i;
    }
    if (target < 0 || seats_[target].session < 0) return;
    dropDone_ = true;
    pendingDrops_.push_back(target);
}

void Table::Flush(Millis now) {
    now_ = now;
    // Drops run in queue order. The session is marked Ended before SeatDropped, so frames emitted
    // while the seat leaves are not sent on it.
    while (!pendingDrops_.empty()) {
        const int seat = pendingDrops_.front();
        pendingDrops_.erase(pendingDrops_.begin());
        const int sid = seats_[seat].session;
        if (Session* s = FindSession(sid)) {
            Log("dropping the connection of seat " + std::to_string(seat));
            s->role = Session::Role::Ended;
            outbox_.Close(sid);
            SeatDropped(seat);
        }
    }
    // Ended sessions are erased only here, at the end of each entry point, so Session references
    // taken during a call stay valid.
    sessions_.erase(std::remove_if(sessions_.begin(), sessions_.end(),
                                   [](const Session& s) { return s.role == Session::Role::Ended; }),
                    sessions_.end());
}

// ---- sessions -------------------------------------------------------------------------------

void Table::OnOpen(int session, Millis now) {
    // A new connection starts Pending, and Advance closes it if no login arrives within
    // kLoginWait.
    now_ = now;
    Session s;
    s.id = session;
    s.openedAt = now;
    sessions_.push_back(s);
}

void Table::OnClosed(int session, Millis now) {
    now_ = now;
    Session* s = FindSession(session);
    if (s == nullptr) return;
    const auto role = s->role;
    const int seat = s->seat;
    s->role = Session::Role::Ended;
    // Acts only when this session still owns the seat, so a session whose seat now belongs to
    // another connection changes nothing.
    if (role == Session::Role::Player && seat >= 0 && seats_[seat].session == session) {
        Log("seat " + std::to_string(seat) + " lost its connection");
        SeatDropped(seat);
    }
    Flush(now);
}

void Table::OnFrame(int session, const Frame& frame, Millis now) {
    now_ = now;
    Session* s = FindSession(session);
    if (s == nullptr) return;
    TraceLine("<", "s" + std::to_string(s->id) + " seat" + std::to_string(s->seat), frame);
    switch (s->role) {
        case Session::Role::Pending:
            // A connection must log in or reconnect with its first frame; any other frame ends it.
            if (frame[3] == cmd::kLogin) {
                Login(*s, frame);
            } else if (frame[3] == cmd::kReconnectLogin) {
                Reconnect(*s, frame);
            } else {
                Log("session " + std::to_string(session) + " did not start with a login; closed");
                s->role = Session::Role::Ended;
                outbox_.Close(session);
            }
            break;
        case Session::Role::Player:
            PlayerFrame(*s, frame);
            break;
        case Session::Role::Observer:
            // An observer leaves with a seat-status frame whose byte 15 is 0; its other frames are
            // ignored, as are frames from Closing sessions.
            if (frame[3] == cmd::kSeatStatus && frame[15] == 0) {
                s->role = Session::Role::Ended;
                outbox_.Close(session);
            }
            break;
        default:
            break;
    }
    Flush(now);
}

void Table::Login(Session& s, const Frame& f) {
    // The name comes from bytes 16..31 and the key from bytes 32..95.
    const std::string name = ReadBytes(f, 16, 16);
    const std::string key = ReadBytes(f, 32, 64);
    s.name = name;
    // A fresh token per login. Deliver stamps it on every frame, and Reconnect must see it again.
    s.token = static_cast<std::uint16_t>(1 + RandomBelow(rng_, 0xFFFE));
    // reply(1) accepts and attaches the web URL. Any other code refuses, and the session ends
    // right after that reply has been delivered.
    auto reply = [&](int v3) {
        Frame r = MakeFrame(cmd::kLogin, 0, options_.timeoutLimit, options_.turnSeconds, 0, v3);
        if (v3 == 1) PutBytes(r, 16, 99, options_.webUrl);
        Deliver(s, r);
        if (v3 != 1) {
            Log("login of '" + name + "' refused with " + std::to_string(v3));
            s.role = Session::Role::Ended;
            outbox_.Close(s.id);
        }
    };
    // Codes used below are 3 for an unprintable or already seated name and 2 when no seat is free
    // or a match is on. refuseLogin forces any code for tests.
    if (options_.refuseLogin >= 0) return reply(options_.refuseLogin);
    if (!PrintableName(name)) return reply(3);
    if (key.rfind("watch", 0) == 0) {
        s.role = Session::Role::Observer;
        // The digit after "watch" picks the seat: "watch2" watches seat 2, while "watch" or
        // "watch7" watches seat 0.
        s.seat = key.size() > 5 && key[5] >= '0' && key[5] <= '3' ? key[5] - '0' : 0;
        reply(1);
        Log("observer '" + name + "' watches seat " + std::to_string(s.seat));
        if (matchOn_) SendSeatProfiles(s);
        // An observer joining during a hand also gets the restore frames, with every hand tile
        // hidden because it is not a player.
        if (phase_ == Phase::Turn || phase_ == Phase::Claims || phase_ == Phase::Rob)
            SendRestore(s);
        return;
    }
    for (const SeatState& st : seats_) {
        if (st.kind == SeatKind::Human && st.profile.login == name) return reply(3);
    }
    int seat = -1;
    for (int i = 0; i < 4 && seat < 0; ++i)
        if (seats_[i].kind == SeatKind::Empty) seat = i;
    // Seats are only taken before a match starts.
    if (matchOn_ || seat < 0) return reply(2);

    SeatState& st = seats_[seat];
    st = SeatState{};
    st.kind = SeatKind::Human;
    // The brokeSeat starts with exactly one stake, so it runs out of money after the first hand in
    // which it pays.
    st.profile =
        HumanProfile(name, seat == options_.brokeSeat ? options_.stake : options_.balance, rng_);
    st.session = s.id;
    st.token = s.token;
    s.role = Session::Role::Player;
    s.seat = seat;
    reply(1);
    Log("'" + name + "' sits at seat " + std::to_string(seat));
    // The player's own profile goes with marker 15 and the others with 0; humans already seated
    // learn of the newcomer too.
    Deliver(s, ProfileFrame(st.profile, 15, st.ready, gbk_));
    for (int o = 0; o < 4; ++o) {
        if (o == seat || seats_[o].kind == SeatKind::Empty) continue;
        Deliver(s, ProfileFrame(seats_[o].profile, 0, seats_[o].ready, gbk_));
        if (seats_[o].kind == SeatKind::Human) {
            if (Session* other = FindSession(seats_[o].session))
                Deliver(*other, ProfileFrame(st.profile, 0, st.ready, gbk_));
        }
    }
    // A fourth seat starts the match; otherwise robots are scheduled to fill the rest after
    // robotWait.
    if (std::none_of(seats_.begin(), seats_.end(),
                     [](const SeatState& x) { return x.kind == SeatKind::Empty; })) {
        StartMatch();
    } else {
        ScheduleFill();
    }
}

void Table::Reconnect(Session& s, const Frame& f) {
    const std::string name = ReadBytes(f, 16, 16);
    // The token returns in the same bytes where Deliver stamps it.
    const auto token = static_cast<std::uint16_t>((f[260] << 8) | f[261]);
    const bool handOn = phase_ == Phase::Turn || phase_ == Phase::Claims || phase_ == Phase::Rob;
    int seat = -1;
    for (int i = 0; i < 4; ++i) {
        const SeatState& st = seats_[i];
        if (st.kind == SeatKind::Human && st.profile.login == name && st.token == token) seat = i;
    }
    // A connection that died without the server noticing is replaced by the new one.
    if (seat >= 0 && handOn && !options_.refuseReconnect && !seats_[seat].away) {
        if (Session* old = FindSession(seats_[seat].session)) {
            Log("seat " + std::to_string(seat) + ": a reconnect replaces a silent connection");
            old->role = Session::Role::Ended;
            outbox_.Close(old->id);
        }
        // The seat stays away until the new session is attached below.
        seats_[seat].session = -1;
        seats_[seat].away = true;
    }
    s.name = name;
    s.token = token;
    // Refused outside a hand, or without a seat matching both name and token. Reply value 0
    // refuses; the value 1 below accepts.
    if (options_.refuseReconnect || !handOn || seat < 0) {
        Deliver(s, MakeFrame(cmd::kReconnectReply, 0, 0, 0, 0, 0));
        Log("reconnect of '" + name + "' refused");
        s.role = Session::Role::Ended;
        outbox_.Close(s.id);
        return;
    }
    SeatState& st = seats_[seat];
    st.away = false;
    st.session = s.id;
    s.role = Session::Role::Player;
    s.seat = seat;
    Log("'" + name + "' is back at seat " + std::to_string(seat));
    Deliver(s, MakeFrame(cmd::kReconnectReply, SeatBit(seat), 0, 0, 0, 1));
    SendRestore(s);
    // If it was this seat's turn, the offer is sent again and the turn deadline restarts from now.
    if (phase_ == Phase::Turn && turnSeat_ == seat) {
        SendOffer(seat, SelfBits(seat));
        step_ = Step::TurnAct;
        stepAt_ = HumanDeadline();
    }
}

void Table::SendSeatProfiles(Session& s) {
    // Sent once per session, starting with the watched seat and going round. StartMatch marks
    // observers as served because its broadcasts already reached them.
    if (s.gotProfiles) return;
    s.gotProfiles = true;
    for (int k = 0; k < 4; ++k) {
        const int seat = (s.seat + k) % 4;
        if (seats_[seat].kind == SeatKind::Empty) continue;
        Deliver(s, ProfileFrame(seats_[seat].profile, SeatBit(seat), seats_[seat].ready, gbk_));
    }
}

void Table::SendRestore(Session& s) {
    // The header carries the dealer, the two dice sums, the wild tile and the indicator.
    Deliver(s, MakeFrame(cmd::kRestoreHeader, SeatBit(dealer_), dice_[0] + dice_[1],
                         dice_[2] + dice_[3], wild_, indicator_));
    for (int seat = 0; seat < 4; ++seat) {
        const SeatState& st = seats_[seat];
        Frame f =
            MakeFrame(cmd::kRestoreSeat, SeatBit(seat), 0, wall_.FrontDrawn(), 0, wall_.BackDrawn(),
                      0, static_cast<std::uint8_t>(std::min<std::size_t>(st.discards.size(), 255)));
        // Pairs of marker and tile fill bytes 16..63, at most 24 pairs, and tiles past that are
        // left out. Shown tiles use 0x20 and hand tiles 0x10. A hand tile reads 0 unless the
        // receiver is that seat's own player. A kong meld contributes three tiles, as Meld holds
        // three.
        std::size_t at = 16;
        auto pair = [&](std::uint8_t marker, Tile t) {
            if (at + 1 < 64) {
                f[at] = marker;
                f[at + 1] = t;
                at += 2;
            }
        };
        for (int i = 0; i < st.redKongs; ++i) pair(0x20, kRedDragon);
        for (int i = 0; i < st.wildKongs; ++i) pair(0x20, wild_);
        for (const Meld& m : st.melds)
            for (Tile t : m.tiles) pair(0x20, t);
        const bool own = s.role == Session::Role::Player && s.seat == seat;
        for (Tile t : st.hand) pair(0x10, own ? t : 0);
        Deliver(s, f);
    }
}

void Table::PlayerFrame(Session& s, const Frame& f) {
    const int seat = s.seat;
    SeatState& st = seats_[seat];
    const FrameHeader h = Header(f);
    switch (h.command) {
        case cmd::kDiscard: {
            // The tile is the low byte of value 3, and the raw value must carry 4 in its top
            // nibble. A refused discard is only logged, so the turn deadline keeps running.
            const Tile t = static_cast<Tile>(h.value[3] & 0xFF);
            const bool tagged = (RawValue(f, 3) & 0xF000) == 0x4000;
            if (phase_ != Phase::Turn || turnSeat_ != seat || !tagged || CountOf(st.hand, t) == 0) {
                Log("seat " + std::to_string(seat) + ": discard of " + TileName(t) + " refused");
                return;
            }
            Discard(seat, t);
            return;
        }
        case cmd::kClaim: {
            // op is the low byte of value 0, and the tiles are the low bytes of values 1..3. Any
            // nonzero raw tile value must carry 2 in its top nibble.
            const int op = h.value[0] & 0xFF;
            std::array<Tile, 3> tiles{};
            bool tagsOk = true;
            for (int k = 1; k <= 3; ++k) {
                tiles[k - 1] = static_cast<Tile>(h.value[k] & 0xFF);
                const std::uint16_t raw = RawValue(f, k);
                if (raw != 0 && (raw & 0xF000) != 0x2000) tagsOk = false;
            }
            if (phase_ == Phase::Turn && turnSeat_ == seat) {
                // In the seat's own turn the answer is a self action on tiles[2]. A refusal
                // changes nothing, and the seat must still discard.
                if (!tagsOk || !SelfAction(seat, op, tiles[2])) {
                    Log("seat " + std::to_string(seat) + ": answer " + std::to_string(op) +
                        " refused as a pass");
                }
                return;
            }
            if ((phase_ == Phase::Claims || phase_ == Phase::Rob) && offered_[seat] != 0 &&
                !answers_[seat].answered) {
                Answer a;
                a.answered = true;
                a.op = op;
                a.tiles = tiles;
                // An invalid claim becomes a pass instead of being rejected, so the seat cannot
                // answer again.
                if (!tagsOk || !ValidClaim(seat, op, tiles)) {
                    if (op != 1) {
                        Log("seat " + std::to_string(seat) + ": answer " + std::to_string(op) +
                            " refused as a pass");
                    }
                    a.op = 1;
                }
                answers_[seat] = a;
                bool all = true;
                // Once every offered seat has answered, the claims resolve at once instead of
                // waiting for the deadline.
                for (int o = 0; o < 4; ++o) all = all && (offered_[o] == 0 || answers_[o].answered);
                if (all) {
                    if (phase_ == Phase::Claims)
                        ResolveClaims();
                    else
                        ResolveRob();
                }
                return;
            }
            Log("seat " + std::to_string(seat) + ": answer without an offer ignored");
            return;
        }
        case cmd::kSeatStatus:
            // Value 3 = 1 means ready, and it is relayed only to the other seats.
            if (h.value[3] == 1) {
                if (st.ready) return;
                st.ready = true;
                Frame r = MakeFrame(cmd::kReady, SeatBit(seat), 0, 0, 0, 1);
                PutBytes(r, 16, 16, st.profile.login);
                for (int o = 0; o < 4; ++o)
                    if (o != seat && seats_[o].kind != SeatKind::Empty) Emit(o, r);
                // The last seat to get ready starts the hand without waiting for stepAt_.
                if (phase_ == Phase::BetweenHands &&
                    std::all_of(seats_.begin(), seats_.end(),
                                [](const SeatState& x) { return x.ready; })) {
                    StartHand();
                }
            } else if (h.value[3] == 0) {
                // Closing is set before SeatLeft so its leave notices do not go back to this
                // session.
                s.role = Session::Role::Closing;
                st.session = -1;
                Log("seat " + std::to_string(seat) + " leaves the table");
                SeatLeft(seat, true);
                s.role = Session::Role::Ended;
                outbox_.Close(s.id);
            }
            return;
        case cmd::kChat: {
            // At most one chat line per 300 ms per session. A relayed line goes through Broadcast,
            // so it also comes back to the sender's own seat.
            if (now_ - s.lastChat < kChatGap) {
                Log("seat " + std::to_string(seat) + ": chat line dropped (too fast)");
                return;
            }
            s.lastChat = now_;
            Broadcast(f);
            return;
        }
        case cmd::kKeepAlive:
            return;
        default:
            Log("seat " + std::to_string(seat) + ": command " + std::to_string(h.command) +
                " ignored");
    }
}

void Table::SeatLeft(int seat, bool /*leaveFrame*/) {
    SeatState& st = seats_[seat];
    const bool handOn = phase_ == Phase::Turn || phase_ == Phase::Claims || phase_ == Phase::Rob;
    if (handOn) {
        // During a hand the others learn that a player quit; their table visit ends with it.
        const Frame quit =
            MakeFrame(cmd::kSeatStatus, static_cast<std::uint8_t>(15 - SeatBit(seat)), 0, 0, 0, 1);
        for (int o = 0; o < 4; ++o)
            if (o != seat && seats_[o].kind != SeatKind::Empty) Emit(o, quit);
        st = SeatState{};
        // EndMatch empties every seat and closes the remaining sessions after kCloseWait.
        EndMatch("a player quit during the hand");
        return;
    }
    Frame left = MakeFrame(cmd::kPlayerLeft, 0);
    PutBytes(left, 16, 16, st.profile.login);
    st = SeatState{};
    for (int o = 0; o < 4; ++o)
        if (seats_[o].kind != SeatKind::Empty) Emit(o, left);
    // Outside a hand, a leaver only cancels the match: the table returns to waiting with the
    // others still seated.
    if (matchOn_) {
        matchOn_ = false;
        phase_ = Phase::Waiting;
        readyAt_ = stepAt_ = kNever;
        step_ = Step::None;
    }
    const bool humans = std::any_of(seats_.begin(), seats_.end(),
                                    [](const SeatState& x) { return x.kind == SeatKind::Human; });
    // With no human left, the robots are cleared too unless the run is robots-only; otherwise the
    // empty seat is refilled after robotWait.
    if (!humans && !options_.robotsOnly) {
        for (SeatState& x : seats_) x = SeatState{};
        fillAt_ = kNever;
    } else {
        ScheduleFill();
    }
}

void Table::SeatDropped(int seat) {
    SeatState& st = seats_[seat];
    st.session = -1;
    const bool handOn = phase_ == Phase::Turn || phase_ == Phase::Claims || phase_ == Phase::Rob;
    // Between hands a dropped player leaves at once. During a hand the seat stays, marked away,
    // until a reconnect or the end of the hand.
    if (!handOn) {
        SeatLeft(seat, false);
        return;
    }
    st.away = true;
    ++st.profile.disconnects;
    // A pending claim offer counts as a pass. If it was the last answer missing, the claims
    // resolve on the next Advance.
    if ((phase_ == Phase::Claims || phase_ == Phase::Rob) && offered_[seat] != 0 &&
        !answers_[seat].answered) {
        answers_[seat].answered = true;
        answers_[seat].op = 1;
        bool all = true;
        for (int o = 0; o < 4; ++o) all = all && (offered_[o] == 0 || answers_[o].answered);
        if (all) stepAt_ = now_;
    }
    // On its own turn the away seat gets the robot think time instead of the human deadline.
    if (phase_ == Phase::Turn && turnSeat_ == seat) stepAt_ = now_ + Delay(kRobotThink);
}

void Table::EndMatch(const char* why) {
    Log(std::string("the match ends: ") + why);
    matchOn_ = false;
    phase_ = Phase::Waiting;
    readyAt_ = stepAt_ = fillAt_ = kNever;
    step_ = Step::None;
    for (SeatState& st : seats_) st = SeatState{};
    // Pending sessions keep their own login timeout. Players and observers close after kCloseWait,
    // so they can read the last frames.
    for (Session& s : sessions_) {
        if (s.role == Session::Role::Player || s.role == Session::Role::Observer)
            s.role = Session::Role::Closing;
    }
    closeAt_ = now_ + kCloseWait;
}

void Table::CloseAllSessions() {
    for (Session& s : sessions_) {
        if (s.role == Session::Role::Closing) {
            s.role = Session::Role::Ended;
            outbox_.Close(s.id);
        }
    }
}

void Table::ScheduleFill() {
    const bool empty = std::any_of(seats_.begin(), seats_.end(),
                                   [](const SeatState& x) { return x.kind == SeatKind::Empty; });
    if (!empty) return;
    // Only the first request sets the timer, so later logins do not push it back; robotWait 5
    // fires 5000 ms after now.
    if (fillAt_ == kNever) fillAt_ = now_ + static_cast<Millis>(options_.robotWait * 1000);
}

void Table::SeatRobots(Millis now) {
    now_ = now;
    FillRobots();
}

void Table::FillRobots() {
    for (int seat = 0; seat < 4; ++seat) {
        SeatState& st = seats_[seat];
        if (st.kind != SeatKind::Empty) continue;
        st = SeatState{};
        st.kind = SeatKind::Robot;
        st.profile = RobotProfile(++robotsMade_, rng_);
        // Only the first four robots made get the one-stake balance at brokeSeat, so replacement
        // robots start with the normal balance.
        st.profile.balance =
            seat == options_.brokeSeat && robotsMade_ <= 4 ? options_.stake : options_.balance;
        for (int o = 0; o < 4; ++o) {
            if (seats_[o].kind != SeatKind::Human || seats_[o].session < 0) continue;
            if (Session* s = FindSession(seats_[o].session))
                Deliver(*s, ProfileFrame(st.profile, 0, false, gbk_));
        }
    }
    // Starts a match even when no seat was empty.
    StartMatch();
}

void Table::StartMatch() {
    fillAt_ = kNever;
    matchOn_ = true;
    matchHands_ = 0;
    // Random first dealer; AfterHand moves it one seat on after each hand.
    dealer_ = RandomBelow(rng_, 4);
    for (int seat = 0; seat < 4; ++seat) {
        Frame f = MakeFrame(cmd::kMatchPlayer, SeatBit(seat));
        PutBytes(f, 16, 16, seats_[seat].profile.login);
        Broadcast(f);
    }
    for (int seat = 0; seat < 4; ++seat) {
        Broadcast(ProfileFrame(seats_[seat].profile, SeatBit(seat), seats_[seat].ready, gbk_));
    }
    for (Session& s : sessions_)
        if (s.role == Session::Role::Observer) s.gotProfiles = true;
    phase_ = Phase::BetweenHands;
    // Robots get ready after kReadyPause. The hand starts when all seats are ready, or at the
    // latest after kFirstHandWait.
    readyAt_ = now_ + Delay(kReadyPause);
    step_ = Step::StartHand;
    stepAt_ = now_ + kFirstHandWait;
    Log("a match starts");
}

// ---- the hand -----------------------------------------------------------------------------

Millis Table::HumanDeadline() const {
    // With turnSeconds 15: 18 s after now in fast mode, 35 s otherwise.
    return now_ + options_.turnSeconds * 1000 + (options_.fast ? kGrace : kPacedGrace);
}

void Table::StartHand() {
    readyAt_ = kNever;
    stepAt_ = kNever;
    step_ = Step::None;
    for (SeatState& st : seats_) {
        st.ready = false;
        st.hand.clear();
        st.melds.clear();
        st.discards.clear();
        st.redKongs = st.wildKongs = 0;
    }
    wild_ = indicator_ = 0;
    lastDiscard_ = 0;
    discarder_ = -1;
    Broadcast(MakeFrame(cmd::kSeatStatus, SeatBit(dealer_), 0, 0, 0, 2));
    for (int& d : dice_) d = 1 + RandomBelow(rng_, 6);
    Broadcast(MakeFrame(cmd::kNewHand, SeatBit(dealer_), dice_[0], dice_[1], dice_[2], dice_[3]));
    wall_.Shuffle(rng_);
    HitEvent("deal");
    // Three rounds of four, then one tile each, then a fourteenth to the dealer: 14 tiles for the
    // dealer and 13 for the others, dealt from the dealer round the table.
    for (int round = 0; round < 3; ++round)
        for (int k = 0; k < 4; ++k) DealTo((dealer_ + k) % 4, 4);
    for (int k = 0; k < 4; ++k) DealTo((dealer_ + k) % 4, 1);
    DealTo(dealer_, 1);
    // The indicator is the next front tile after the deal, and the wild tile is derived from it.
    indicator_ = wall_.DrawFront();
    wild_ = WildFromIndicator(indicator_);
    Broadcast(MakeFrame(cmd::kWildTile, 0, 0, 0, wild_, indicator_));
    HitEvent("wild");
    afterKong_ = false;
    // drew = true lets the dealer win on the dealt hand.
    BeginTurn(dealer_, true);
    // A dealer whose turn is timed by stepAt_ also waits out the deal pause; a human's deadline
    // already includes the paced grace.
    if (seats_[dealer_].Played() && stepAt_ != kNever) stepAt_ += Delay(kDealPause);
}

void Table::DealTo(int seat, int count) {
    std::array<Tile, 4> tiles{};
    for (int i = 0; i < count; ++i) {
        tiles[i] = wall_.DrawFront();
        seats_[seat].hand.push_back(tiles[i]);
    }
    for (int r = 0; r < 4; ++r) {
        if (seats_[r].kind == SeatKind::Empty) continue;
        const bool own = r == seat;
        // Four tiles go out as a deal frame, and one tile as a draw frame with the tile in value
        // 3. Other seats see zeros.
        Frame f = count == 4 ? MakeFrame(cmd::kDeal, SeatBit(seat), own ? tiles[0] : 0,
                                         own ? tiles[1] : 0, own ? tiles[2] : 0, own ? tiles[3] : 0)
                             : MakeFrame(cmd::kDraw, SeatBit(seat), 0, 0, 0, own ? tiles[0] : 0);
        Emit(r, f);
    }
}

void Table::SendDraw(int seat, Tile tile) {
    for (int r = 0; r < 4; ++r) {
        if (seats_[r].kind == SeatKind::Empty) continue;
        Emit(r, MakeFrame(cmd::kDraw, SeatBit(seat), 0, 0, 0, r == seat ? tile : 0));
    }
    HitEvent("draw");
}

void Table::BeginTurn(int seat, bool drew) {
    phase_ = Phase::Turn;
    turnSeat_ = seat;
    turnDrew_ = drew;
    offered_.fill(0);
    answers_.fill(Answer{});
    step_ = Step::TurnAct;
    if (seats_[seat].Played()) {
        stepAt_ = now_ + Delay(kRobotThink);
    } else {
        SendOffer(seat, SelfBits(seat));
        stepAt_ = HumanDeadline();
    }
}

int Table::SelfBits(int seat) const {
    const SeatState& st = seats_[seat];
    int bits = 0x02;  // the player may discard
    // A win is offered only after a draw, never after a claim.
    if (turnDrew_ && WinOf(seat, true, false).win) bits |= 0x80;
    // Kong bits need a replacement tile from the back of the wall. 0x20 means four of a tile that
    // is neither wild nor a red dragon. 0x40 means a red dragon or wild tile held, or a tile that
    // extends an exposed pung.
    if (wall_.CanDrawBack()) {
        for (Tile t : st.hand) {
            if (t != wild_ && t != kRedDragon && CountOf(st.hand, t) >= 4) bits |= 0x20;
            if (t == kRedDragon || t == wild_) bits |= 0x40;
        }
        for (const Meld& m : st.melds)
            if (m.kind == MeldKind::Pung && CountOf(st.hand, m.tiles[0]) > 0) bits |= 0x40;
    }
    // Any of the top bits adds 0x01, the pass choice; four 5s after a draw give 0x23.
    if (bits & 0xF0) bits |= 0x01;
    return bits;
}

void Table::SendOffer(int seat, int bits) {
    const SeatState& st = seats_[seat];
    // Only connected human seats get offers.
    if (st.kind != SeatKind::Human || st.session < 0) return;
    Frame f =
        MakeFrame(cmd::kOffer, SeatBit(seat), bits, options_.confirmWin && (bits & 0x80) ? 1 : 0);
    if (Session* s = FindSession(st.session)) Deliver(*s, f);
    HitEvent("offer");
}

void Table::RobotTurn(int seat) {
    SeatState& st = seats_[seat];
    // Robot order: win, red dragon kong, concealed kong, added kong, then a wild-tile kong only
    // with two wild tiles held. Otherwise it discards the tile ChooseDiscard picks.
    if (turnDrew_ && WinOf(seat, true, false).win) return Win(seat, true, -1, false);
    if (wall_.CanDrawBack()) {
        if (CountOf(st.hand, kRedDragon) > 0 && SelfAction(seat, 64, kRedDragon)) return;
        for (Tile t : st.hand) {
            if (t != wild_ && t != kRedDragon && CountOf(st.hand, t) >= 4 &&
                SelfAction(seat, 32, t))
                return;
        }
        for (const Meld& m : st.melds) {
            if (m.kind == MeldKind::Pung && CountOf(st.hand, m.tiles[0]) > 0 &&
                SelfAction(seat, 64, m.tiles[0]))
                return;
        }
        if (CountOf(st.hand, wild_) >= 2 && SelfAction(seat, 64, wild_)) return;
    }
    Discard(seat, ChooseDiscard(st.hand, wild_));
}

void Table::Discard(int seat, Tile tile) {
    SeatState& st = seats_[seat];
    RemoveTiles(st.hand, tile, 1);
    st.discards.push_back(tile);
    lastDiscard_ = tile;
    discarder_ = seat;
    afterKong_ = false;
    Broadcast(MakeFrame(cmd::kDiscard, SeatBit(seat), 0, 0, 0, tile));
    HitEvent("discard");
    RobotChat(seat);
    phase_ = Phase::Claims;
    offered_.fill(0);
    answers_.fill(Answer{});
    bool waitForHuman = false;
    // Seats are asked in order after the discarder. Robots answer at once; humans get an offer,
    // and the wait becomes their deadline. Even with no offer at all, the table pauses kClaimPause
    // before the next draw.
    for (int k = 1; k < 4; ++k) {
        const int o = (seat + k) % 4;
        const int bits = ClaimBits(o, tile, seat);
        if (bits == 0) continue;
        offered_[o] = bits | 0x01;
        if (seats_[o].Played()) {
            answers_[o] = RobotClaim(o, offered_[o]);
        } else {
            SendOffer(o, offered_[o]);
            waitForHuman = true;
        }
    }
    step_ = Step::ResolveClaims;
    stepAt_ = waitForHuman ? HumanDeadline() : now_ + Delay(kClaimPause);
}

int Table::ClaimBits(int seat, Tile tile, int discarder) const {
    // Wild tiles and red dragons are never claimable, and only the next seat may chow. A kong
    // claim needs three copies held and a back tile.
    if (tile == wild_ || tile == kRedDragon) return 0;
    const SeatState& st = seats_[seat];
    int bits = 0;
    if (CanWinWith(seat, tile, false, false)) bits |= 0x80;
    const int n = CountOf(st.hand, tile);
    if (n >= 2) bits |= 0x08;
    if (n >= 3 && wall_.CanDrawBack()) bits |= 0x10;
    if (seat == (discarder + 1) % 4 && !ChowPairs(st.hand, tile, wild_).empty()) bits |= 0x04;
    return bits;
}

bool Table::CanWinWith(int seat, Tile tile, bool selfDrawn, bool robbed) const {
    const SeatState& st = seats_[seat];
    std::vector<Tile> hand = st.hand;
    hand.push_back(tile);
    WinSituation sit;
    sit.selfDrawn = selfDrawn;
    sit.robbedKong = robbed;
    return EvaluateWin(hand, st.melds, wild_, sit).win;
}

WinResult Table::WinOf(int seat, bool selfDrawn, bool robbed) const {
    const SeatState& st = seats_[seat];
    WinSituation sit;
    sit.selfDrawn = selfDrawn;
    sit.afterKong = selfDrawn && afterKong_;
    sit.lastTile = selfDrawn && !wall_.CanDrawFront();
    sit.robbedKong = robbed;
    return EvaluateWin(st.hand, st.melds, wild_, sit);
}

bool Table::ValidClaim(int seat, int op, const std::array<Tile, 3>& tiles) const {
    if (op == 1) return true;
    // The op must be one of the offered bits. During a rob, only a win with the robbed tile is
    // valid.
    if ((offered_[seat] & op) == 0) return false;
    const SeatState& st = seats_[seat];
    if (phase_ == Phase::Rob) return op == 128 && CanWinWith(seat, robTile_, false, true);
    const Tile d = lastDiscard_;
    switch (op) {
        case 128:
            return CanWinWith(seat, d, false, false);
        case 8:
            return tiles[0] == d && tiles[1] == d && tiles[2] == d && CountOf(st.hand, d) >= 2;
        case 16:
            return tiles[0] == d && tiles[1] == d && tiles[2] == d && CountOf(st.hand, d) >= 3;
        case 4: {
            // For a chow the third tile is the discard, and the other two must be one of
            // ChowPairs' pairs, in either order.
            if (tiles[2] != d) return false;
            for (const auto& [a, b] : ChowPairs(st.hand, d, wild_)) {
                if ((a == tiles[0] && b == tiles[1]) || (a == tiles[1] && b == tiles[0]))
                    return true;
            }
            return false;
        }
        default:
            return false;
    }
}

Answer Table::RobotClaim(int seat, int bits) const {
    const SeatState& st = seats_[seat];
    Answer a;
    a.answered = true;
    const Tile d = phase_ == Phase::Rob ? robTile_ : lastDiscard_;
    // Priority: win, kong, pung if the robot wants it, then the chow RobotChow chooses. Otherwise
    // no op is set, and the answer ranks as no claim.
    if (bits & 0x80) {
        a.op = 128;
    } else if (bits & 0x10) {
        a.op = 16;
        a.tiles = {d, d, d};
    } else if ((bits & 0x08) && RobotWantsPung(st.hand, d, wild_)) {
        a.op = 8;
        a.tiles = {d, d, d};
    } else if (bits & 0x04) {
        if (auto pair = RobotChow(st.hand, st.melds, d, wild_)) {
            a.op = 4;
            a.tiles = {pair->first, pair->second, d};
        }
    }
    return a;
}

void Table::RobotChat(int discarder) {
    if (phrases_.empty()) return;
    // Every discard counts down, a human's too. A phrase comes only when the count is spent, the
    // quiet time has passed and the discarder is a robot.
    if (discardsToChat_ > 0) --discardsToChat_;
    const SeatState& st = seats_[discarder];
    if (discardsToChat_ > 0 || now_ < chatQuietUntil_ || st.kind != SeatKind::Robot) return;
    const QuickPhrase& phrase = phrases_[static_cast<std::size_t>(
        RandomBelow(chatRng_, static_cast<int>(phrases_.size())))];
    // Relayed as a player's phrase is: to every seat and the observers of each.
    Broadcast(QuickPhraseFrame(discarder, st.profile.nickname, phrase, gbk_));
    QuietChat();
}

void Table::QuietChat() {
    discardsToChat_ = kChatQuietDiscards;
    // Resets both conditions: four more discards and 20 to 40 s (before Delay).
    chatQuietUntil_ = now_ + Delay(kChatQuietLeast + RandomBelow(chatRng_, kChatQuietSpread + 1));
}

void Table::ResolveClaims() {
    step_ = Step::None;
    stepAt_ = kNever;
    int best = -1, bestRank = 0;
    for (int k = 1; k < 4; ++k) {
        const int o = (discarder_ + k) % 4;
        const Answer& a = answers_[o];
        if (!a.answered) continue;  // no answer in time: a pass
        // A win ranks 3, kong and pung 2, chow 1. Ties go to the first seat after the discarder,
        // since only a higher rank replaces the best. If seats 1 and 3 can both win on a discard
        // of seat 0, seat 1 wins.
        const int rank = a.op == 128 ? 3 : (a.op == 16 || a.op == 8) ? 2 : a.op == 4 ? 1 : 0;
        if (rank > bestRank) best = o, bestRank = rank;
    }
    // With no claim, the next seat draws.
    if (best < 0) return NextDraw((discarder_ + 1) % 4);
    const Answer a = answers_[best];
    SeatState& st = seats_[best];
    const Tile d = lastDiscard_;
    seats_[discarder_].discards.pop_back();  // the claimed tile leaves the discarder's row
    if (a.op == 128) return Win(best, false, discarder_, false);
    Meld m;
    m.fromSeat = discarder_;
    if (a.op == 8 || a.op == 16) {
        RemoveTiles(st.hand, d, a.op == 8 ? 2 : 3);
        m.kind = a.op == 8 ? MeldKind::Pung : MeldKind::ExposedKong;
        m.tiles = {d, d, d};
        st.melds.push_back(m);
        Broadcast(MakeFrame(cmd::kClaim, SeatBit(best), a.op, d, d, d));
        if (a.op == 16) {
            HitEvent("kong");
            return ReplacementDraw(best);
        }
        HitEvent("claim");
        // A pung gives a turn without a draw, so the seat must discard and cannot offer a
        // self-drawn win.
        return BeginTurn(best, false);
    }
    RemoveTiles(st.hand, a.tiles[0], 1);
    RemoveTiles(st.hand, a.tiles[1], 1);
    m.kind = MeldKind::Chow;
    m.tiles = {a.tiles[0], a.tiles[1], d};
    // Meld tiles are sorted, while the broadcast keeps the order the seat sent.
    std::sort(m.tiles.begin(), m.tiles.end());
    st.melds.push_back(m);
    Broadcast(MakeFrame(cmd::kClaim, SeatBit(best), 4, a.tiles[0], a.tiles[1], d));
    HitEvent("claim");
    BeginTurn(best, false);
}

void Table::NextDraw(int seat) {
    // An empty front of the wall ends the hand drawn.
    if (!wall_.CanDrawFront()) return DrawnHand();
    const Tile t = wall_.DrawFront();
    seats_[seat].hand.push_back(t);
    SendDraw(seat, t);
    afterKong_ = false;
    BeginTurn(seat, true);
}

void Table::ReplacementDraw(int seat) {
    if (!wall_.CanDrawBack()) return DrawnHand();
    const Tile t = wall_.DrawBack();
    seats_[seat].hand.push_back(t);
    SendDraw(seat, t);
    // afterKong_ marks a win on this tile as a win after a kong.
    afterKong_ = true;
    BeginTurn(seat, true);
}

bool Table::SelfAction(int seat, int op, Tile tile) {
    SeatState& st = seats_[seat];
    if (op == 1) return true;  // declines the offer; the discard is still due
    if (op == 128) {
        if (!turnDrew_ || !WinOf(seat, true, false).win) return false;
        Win(seat, true, -1, false);
        return true;
    }
    // Both kong ops need a back tile and the tile in hand.
    if ((op != 32 && op != 64) || !wall_.CanDrawBack() || CountOf(st.hand, tile) == 0) return false;
    if (op == 32) {
        if (tile == wild_ || tile == kRedDragon || CountOf(st.hand, tile) < 4) return false;
        RemoveTiles(st.hand, tile, 4);
        Meld m;
        m.kind = MeldKind::ConcealedKong;
        m.tiles = {tile, tile, tile};
        st.melds.push_back(m);
        Broadcast(MakeFrame(cmd::kClaim, SeatBit(seat), 32, tile, tile, tile));
        HitEvent("kong");
        ReplacementDraw(seat);
        return true;
    }
    // A red dragon or wild tile is set aside alone and counted, not melded, and still earns a
    // replacement draw.
    if (tile == kRedDragon || tile == wild_) {
        RemoveTiles(st.hand, tile, 1);
        (tile == kRedDragon ? st.redKongs : st.wildKongs) += 1;
        Broadcast(MakeFrame(cmd::kClaim, SeatBit(seat), 64, 0, 0, tile));
        HitEvent("kong");
        ReplacementDraw(seat);
        return true;
    }
    auto pung = std::find_if(st.melds.begin(), st.melds.end(), [&](const Meld& m) {
        return m.kind == MeldKind::Pung && m.tiles[0] == tile;
    });
    if (pung == st.melds.end()) return false;
    RemoveTiles(st.hand, tile, 1);
    // Otherwise 64 extends an exposed pung into an added kong, which opens a rob window.
    pung->kind = MeldKind::AddedKong;
    Broadcast(MakeFrame(cmd::kClaim, SeatBit(seat), 64, 0, 0, tile));
    HitEvent("kong");
    // Another seat that wins with the added tile may rob the kong.
    phase_ = Phase::Rob;
    robTile_ = tile;
    konger_ = seat;
    offered_.fill(0);
    answers_.fill(Answer{});
    bool any = false, waitForHuman = false;
    for (int k = 1; k < 4; ++k) {
        const int o = (seat + k) % 4;
        if (!CanWinWith(o, tile, false, true)) continue;
        any = true;
        // 0x81 offers win or pass.
        offered_[o] = 0x81;
        if (seats_[o].Played()) {
            answers_[o] = RobotClaim(o, offered_[o]);
        } else {
            SendOffer(o, offered_[o]);
            waitForHuman = true;
        }
    }
    // If nobody can rob, the replacement draw follows at once.
    if (!any) {
        ReplacementDraw(seat);
        return true;
    }
    step_ = Step::ResolveRob;
    stepAt_ = waitForHuman ? HumanDeadline() : now_ + Delay(kClaimPause);
    return true;
}

void Table::ResolveRob() {
    step_ = Step::None;
    stepAt_ = kNever;
    for (int k = 1; k < 4; ++k) {
        const int o = (konger_ + k) % 4;
        // The first robbing seat after the konger wins. The kong goes back to a pung because its
        // fourth tile now belongs to the winner, and Win makes the konger pay for all.
        if (answers_[o].answered && answers_[o].op == 128) {
            for (Meld& m : seats_[konger_].melds)
                if (m.kind == MeldKind::AddedKong && m.tiles[0] == robTile_)
                    m.kind = MeldKind::Pung;
            return Win(o, false, konger_, true);
        }
    }
    ReplacementDraw(konger_);
}

void Table::Reveal() {
    // Each hand goes out in frames of four tiles in reverse order, with the next five wall tiles
    // from byte 16. A 13-tile hand needs four frames, and the last carries its one tile in value
    // 3.
    const std::vector<Tile> next = wall_.NextTiles(5);
    for (int seat = 0; seat < 4; ++seat) {
        const std::vector<Tile>& hand = seats_[seat].hand;
        for (std::size_t i = 0; i < hand.size(); i += 4) {
            std::array<Tile, 4> t{};
            for (std::size_t k = 0; k < 4 && i + k < hand.size(); ++k) t[k] = hand[i + k];
            Frame f = MakeFrame(cmd::kReveal, SeatBit(seat), t[3], t[2], t[1], t[0]);
            for (std::size_t k = 0; k < next.size(); ++k) f[16 + k] = next[k];
            Broadcast(f);
        }
    }
}

void Table::Win(int winner, bool selfDrawn, int from, bool robbed) {
    step_ = Step::None;
    stepAt_ = kNever;
    SeatState& w = seats_[winner];
    // On a self-draw the winning tile is the one at the back of the hand. Otherwise the discard or
    // robbed tile is added to the hand first.
    Tile tile = w.hand.empty() ? 0 : w.hand.back();
    if (!selfDrawn) {
        tile = robbed ? robTile_ : lastDiscard_;
        w.hand.push_back(tile);
    }
    WinSituation sit;
    sit.selfDrawn = selfDrawn;
    sit.afterKong = selfDrawn && afterKong_;
    sit.lastTile = selfDrawn && !wall_.CanDrawFront();
    sit.robbedKong = robbed;
    const WinResult result = EvaluateWin(w.hand, w.melds, wild_, sit);
    Broadcast(MakeFrame(cmd::kClaim, SeatBit(winner), 128, 0, 0, tile));
    HitEvent("win");
    Reveal();

    SettlementInput in;
    in.winner = winner;
    in.win = result;
    in.stake = options_.stake;
    for (int s = 0; s < 4; ++s) {
        const SeatState& st = seats_[s];
        Items& it = in.items[s];
        int exposed = 0, concealed = 0, open = 0;
        for (const Meld& m : st.melds) {
            exposed += m.kind == MeldKind::ExposedKong || m.kind == MeldKind::AddedKong;
            concealed += m.kind == MeldKind::ConcealedKong;
            open += IsOpen(m);
        }
        it[item::kRedKongs] = static_cast<std::int16_t>(st.redKongs);
        // Wild and concealed kongs count double in the items.
        it[item::kWildKongs] = static_cast<std::int16_t>(2 * st.wildKongs);
        it[item::kExposedKongs] = static_cast<std::int16_t>(exposed);
        it[item::kConcealedKongs] = static_cast<std::int16_t>(2 * concealed);
        it[item::kOpenMelds] = static_cast<std::int16_t>(open);
        it[item::kDealer] = s == dealer_ ? 1 : 0;
        // The stake is clamped to fit the 16-bit item.
        it[item::kStake] = static_cast<std::int16_t>(std::min<std::int64_t>(options_.stake, 32767));
        it[item::kCurrency] = 1;
        in.opened[s] = open > 0;
        in.balance[s] = st.profile.balance;
    }
    Items& wi = in.items[winner];
    wi[item::kPattern] = static_cast<std::int16_t>(result.Code());
    wi[item::kHard] = result.hard ? 1 : 0;
    wi[item::kSelfDrawn] = selfDrawn ? 1 : 0;
    // A robbed kong makes the konger pay for all. On a discard, the discarder is marked as
    // dealt-in and pays for all only when the modifier is 全求人.
    if (robbed) {
        in.payer = from;
        in.items[from][item::kPaysAll] = 1;
    } else if (!selfDrawn) {
        in.items[from][item::kDealtIn] = 1;
        if (result.modifier == pattern::kAllClaimed) {
            in.payer = from;
            in.items[from][item::kPaysAll] = 1;
        }
    }
    const std::array<SeatSettlement, 4> out = Settle(in);
    for (int s = 0; s < 4; ++s) {
        Profile& p = seats_[s].profile;
        // Balances never go below 0 and points never below 1. A seat counts a win with a positive
        // amount, or as the winner with 0.
        p.balance = std::max<std::int64_t>(p.balance + out[s].amount, 0);
        p.points = std::max<std::int64_t>(p.points + out[s].amount, 1);
        (out[s].amount > 0 || (out[s].amount == 0 && s == winner) ? p.wins : p.losses) += 1;
    }
    for (int s = 0; s < 4; ++s) {
        // For each seat, value 1 is 1 when the score is not negative and value 3 is the low byte
        // of the pair fan; the absolute score goes as a u64 from byte 16.
        Frame f = MakeFrame(cmd::kHandResult, SeatBit(s), 0, out[s].score >= 0 ? 1 : 0, 0,
                            out[s].pairFan & 0xFF);
        PutU64(f, 16, static_cast<std::uint64_t>(out[s].score < 0 ? -out[s].score : out[s].score));
        Broadcast(f);
    }
    for (int s = 0; s < 4; ++s) {
        const Items& it = out[s].items;
        // The 16 items go in four frames of four, with the frame index in the last argument. The
        // fourth frame replaces items 14 and 15 with the amount's sign and the cap bits shifted up
        // 8, and carries the absolute amount and the level text.
        for (int k = 0; k < 4; ++k) {
            std::array<int, 4> v{it[4 * k], it[4 * k + 1], it[4 * k + 2], it[4 * k + 3]};
            if (k == 3) {
                v[2] = out[s].amount >= 0 ? 1 : 0;
                v[3] = (out[s].capBits & 0x0F) << 8;  // 连赖 is not played here: 0
            }
            Frame f = MakeFrame(cmd::kResultItems, SeatBit(s), v[0], v[1], v[2], v[3], 0,
                                static_cast<std::uint8_t>(k));
            if (k == 3) {
                const std::int64_t a = out[s].amount;
                PutU64(f, 16, static_cast<std::uint64_t>(a < 0 ? -a : a));
                PutBytes(f, 24, 16, ToGbk(gbk_, LevelText(seats_[s].profile.balance)));
            }
            Broadcast(f);
        }
    }
    HitEvent("result");
    std::string line = "hand " + std::to_string(handsPlayed_ + 1) + ": winner seat " +
                       std::to_string(winner) + " " + w.profile.login + " " +
                       PatternName(result.Code());
    if (result.modifier != 0) {
        static const char* const mods[] = {"", "杠开", "海捞", "全求人", "抢杠"};
        // modifier / 16 indexes mods, so 48 gives 全求人.
        line += std::string("+") + mods[result.modifier / 16];
    }
    line += selfDrawn ? " self-drawn" : " on a discard of seat " + std::to_string(from);
    line += " fan " + std::to_string(out[winner].pairFan) + " amounts";
    for (int s = 0; s < 4; ++s) line += " " + std::to_string(out[s].amount);
    summaries_.push_back(line);
    AfterHand();
}

void Table::DrawnHand() {
    step_ = Step::None;
    stepAt_ = kNever;
    Reveal();
    // A drawn hand settles nothing, and each seat gets a result frame with value 1 = 1.
    for (int s = 0; s < 4; ++s) Broadcast(MakeFrame(cmd::kHandResult, SeatBit(s), 0, 1, 0, 0));
    HitEvent("result");
    summaries_.push_back("hand " + std::to_string(handsPlayed_ + 1) + ": drawn, wall empty");
    AfterHand();
}

void Table::AfterHand() {
    ++handsPlayed_;
    ++matchHands_;
    phase_ = Phase::BetweenHands;
    turnSeat_ = -1;
    // Every fourth hand of a match ends with an all-zero seat-status frame.
    if (matchHands_ % 4 == 0) Broadcast(MakeFrame(cmd::kSeatStatus, 0, 0, 0, 0, 0));
    // Robots-only runs stop after the requested number of hands.
    if (options_.robotsOnly && options_.hands > 0 && handsPlayed_ >= options_.hands) {
        finished_ = true;
        return;
    }
    // closeMessage ends the match once the total of hands played equals closeAfterHands.
    if (!options_.closeMessage.empty() && handsPlayed_ == options_.closeAfterHands) {
        Frame f = MakeFrame(cmd::kTableClosed, 0);
        PutBytes(f, 16, 199, ToGbk(gbk_, options_.closeMessage));
        Broadcast(f);
        EndMatch("the table is closed");
        if (options_.robotsOnly) finished_ = true;
        return;
    }
    int stay = 0;
    // A seat stays while its balance covers one stake, and stay is 15 when all four do.
    for (int s = 0; s < 4; ++s)
        if (seats_[s].profile.balance >= options_.stake) stay |= SeatBit(s);
    if (stay != 15) {
        Broadcast(MakeFrame(cmd::kSeatStatus, static_cast<std::uint8_t>(stay), 0, 0, 0, 3));
        summaries_.back() += " (out of money: seats";
        for (int s = 0; s < 4; ++s)
            if (!(stay & SeatBit(s))) summaries_.back() += " " + std::to_string(s);
        summaries_.back() += ")";
        if (options_.robotsOnly) {
            // Fresh robots take the empty seats and a new match begins.
            for (int s = 0; s < 4; ++s)
                if (!(stay & SeatBit(s))) seats_[s] = SeatState{};
            matchOn_ = false;
            FillRobots();
        } else {
            EndMatch("players ran out of money");
        }
        return;
    }
    // The first human still away at the end of the hand leaves now. SeatLeft outside a hand
    // cancels the match, so no hand is scheduled.
    for (int s = 0; s < 4; ++s) {
        if (seats_[s].kind == SeatKind::Human && seats_[s].away) {
            Log("seat " + std::to_string(s) + " did not come back before the end of the hand");
            SeatLeft(s, false);
            return;
        }
    }
    // The dealer moves on after every hand, whoever won.
    dealer_ = (dealer_ + 1) % 4;
    // The robots get ready no sooner than the pause between hands ends, so that a player who is
    // ready at once still waits for it.
    const Millis pause = static_cast<Millis>(options_.handPauseSeconds) * 1000;
    // With handPauseSeconds 5, robots get ready after max(Delay(2000), 5000). The hand starts by
    // 30 s at the latest, or sooner once every seat is ready.
    readyAt_ = now_ + std::max(Delay(kReadyPause), pause);
    step_ = Step::StartHand;
    stepAt_ = now_ + std::max(kReadyWait, pause);
    // A server may deal on without waiting for the ready frames: the deal follows the result
    // frames at once, before any client had the time to answer them.
    if (options_.dealAtOnce) stepAt_ = now_;
}

// ---- time -----------------------------------------------------------------------------------

Millis Table::NextWakeup() const {
    // The earliest timer, including each pending session's login deadline.
    Millis next = std::min({fillAt_, readyAt_, stepAt_, closeAt_});
    for (const Session& s : sessions_)
        if (s.role == Session::Role::Pending) next = std::min(next, s.openedAt + kLoginWait);
    return next;
}

void Table::Advance(Millis now) {
    now_ = now;
    // Fires due timers again and again, since one handler can set a timer that is already due. The
    // loop ends on a pass that fires nothing, after 10000 passes, or when the run is finished.
    for (int guard = 0; guard < 10000 && !finished_; ++guard) {
        bool fired = false;
        for (Session& s : sessions_) {
            if (s.role == Session::Role::Pending && now >= s.openedAt + kLoginWait) {
                Log("session " + std::to_string(s.id) + " never logged in; closed");
                s.role = Session::Role::Ended;
                outbox_.Close(s.id);
            }
        }
        if (fillAt_ <= now) {
            fillAt_ = kNever;
            fired = true;
            FillRobots();
        }
        if (readyAt_ <= now) {
            readyAt_ = kNever;
            fired = true;
            for (int s = 0; s < 4; ++s) {
                SeatState& st = seats_[s];
                if (st.kind != SeatKind::Robot || st.ready) continue;
                st.ready = true;
                Frame r = MakeFrame(cmd::kReady, SeatBit(s), 0, 0, 0, 1);
                PutBytes(r, 16, 16, st.profile.login);
                Broadcast(r);
            }
            if (phase_ == Phase::BetweenHands &&
                std::all_of(seats_.begin(), seats_.end(),
                            [](const SeatState& x) { return x.ready; })) {
                StartHand();
            }
        }
        if (stepAt_ <= now) {
            // The step is cleared before it runs, so the handler can schedule the next one.
            const Step step = step_;
            stepAt_ = kNever;
            step_ = Step::None;
            fired = true;
            switch (step) {
                case Step::TurnAct:
                    if (seats_[turnSeat_].Played()) {
                        RobotTurn(turnSeat_);
                    } else {
                        // The client's own countdown should have acted; throw the latest draw.
                        Log("seat " + std::to_string(turnSeat_) + " ran out of time");
                        // Throws the tile at the back of the hand, which is the one just drawn
                        // when the turn began with a draw.
                        Discard(turnSeat_, seats_[turnSeat_].hand.back());
                    }
                    break;
                case Step::ResolveClaims:
                    ResolveClaims();
                    break;
                case Step::ResolveRob:
                    ResolveRob();
                    break;
                case Step::StartHand:
                    // StartHand runs only between hands, since the ready path may already have
                    // dealt.
                    if (phase_ == Phase::BetweenHands) StartHand();
                    break;
                case Step::None:
                    break;
            }
        }
        if (closeAt_ <= now) {
            closeAt_ = kNever;
            fired = true;
            CloseAllSessions();
        }
        // The Flush after each pass carries out the drops that the handlers queued.
        Flush(now);
        if (!fired) break;
    }
}

}  // namespace tablesim
