#pragma once
// One table: seats, sessions, the match and the hand, driven by frames and by time. It owns no
// socket; the server hands it frames and gives it the frames it delivers.
#include <array>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "frames.hpp"
#include "options.hpp"
#include "phrases.hpp"
#include "profile.hpp"
#include "rules.hpp"
#include "tiles.hpp"

namespace tablesim {

using Millis = std::int64_t;
inline constexpr Millis kNever = std::numeric_limits<Millis>::max();

class Outbox {
  public:
    virtual ~Outbox() = default;
    virtual void Deliver(int session, const Frame& frame) = 0;
    // Close the connection once what was delivered has been written.
    virtual void Close(int session) = 0;
};

enum class SeatKind { Empty, Human, Robot };
enum class Phase { Waiting, BetweenHands, Turn, Claims, Rob };

struct SeatState {
    SeatKind kind = SeatKind::Empty;
    Profile profile;
    int session = -1;   // the live connection of a human seat, -1 while it is away
    bool away = false;  // a human whose connection dropped during a hand; robots play for it
    bool ready = false;
    std::uint16_t token = 0;  // travels as the echo pair; a reconnect must bring it back
    int framesSent = 0;
    // The hand.
    std::vector<Tile> hand;  // concealed tiles, the latest draw last
    std::vector<Meld> melds;
    int redKongs = 0;
    int wildKongs = 0;
    std::vector<Tile> discards;  // lying in the seat's row (claimed ones removed)
    bool Played() const { return kind == SeatKind::Robot || away || session < 0; }
};

struct Answer {
    bool answered = false;
    int op = 1;
    std::array<Tile, 3> tiles{};
};

class Table {
  public:
    Table(const Options& options, Outbox& outbox, std::FILE* trace, std::FILE* log);

    void OnOpen(int session, Millis now);
    void OnFrame(int session, const Frame& frame, Millis now);
    void OnClosed(int session, Millis now);
    void Advance(Millis now);
    Millis NextWakeup() const;

    // Robots-only: four robots sit down and the match starts at once.
    void SeatRobots(Millis now);
    bool Finished() const { return finished_; }
    int HandsPlayed() const { return handsPlayed_; }
    // With --robot-chat: whether the robots have phrases to say.
    bool RobotsCanChat() const { return !phrases_.empty(); }
    const std::vector<std::string>& Summaries() const { return summaries_; }

    // Read access for checks.
    Phase CurrentPhase() const { return phase_; }
    const SeatState& Seat(int s) const { return seats_.at(s); }
    const Wall& CurrentWall() const { return wall_; }
    Tile WildTile() const { return wild_; }
    Tile IndicatorTile() const { return indicator_; }

  private:
    struct Session {
        int id = 0;
        enum class Role { Pending, Player, Observer, Closing, Ended } role = Role::Pending;
        int seat = -1;  // the player's seat, or the seat an observer watches
        std::string name;
        std::uint16_t token = 0;
        Millis openedAt = 0;
        Millis lastChat = -1000000;
        bool gotProfiles = false;
    };
    enum class Step { None, TurnAct, ResolveClaims, ResolveRob, StartHand };

    Session* FindSession(int id);
    void Deliver(Session& s, Frame frame);
    void Emit(int seat, const Frame& frame);
    void Broadcast(const Frame& frame);
    void TraceLine(const char* dir, const std::string& who, const Frame& frame);
    void Log(const std::string& line);
    void Flush(Millis now);

    // Sessions and seats.
    void Login(Session& s, const Frame& f);
    void Reconnect(Session& s, const Frame& f);
    void PlayerFrame(Session& s, const Frame& f);
    void SendSeatProfiles(Session& s);
    void SendRestore(Session& s);
    void SeatLeft(int seat, bool leaveFrame);
    void SeatDropped(int seat);
    void EndMatch(const char* why);
    void FillRobots();
    void StartMatch();
    void ScheduleFill();
    void CloseAllSessions();

    // The hand.
    void StartHand();
    void DealTo(int seat, int count);
    void SendDraw(int seat, Tile tile);
    void BeginTurn(int seat, bool drew);
    int SelfBits(int seat) const;
    void SendOffer(int seat, int bits);
    void RobotTurn(int seat);
    void Discard(int seat, Tile tile);
    void ResolveClaims();
    void NextDraw(int seat);
    void ReplacementDraw(int seat);
    bool SelfAction(int seat, int op, Tile tile);
    void ResolveRob();
    void Win(int winner, bool selfDrawn, int from, bool robbed);
    void DrawnHand();
    void Reveal();
    void AfterHand();
    bool CanWinWith(int seat, Tile tile, bool selfDrawn, bool robbed) const;
    WinResult WinOf(int seat, bool selfDrawn, bool robbed) const;
    int ClaimBits(int seat, Tile tile, int discarder) const;
    bool ValidClaim(int seat, int op, const std::array<Tile, 3>& tiles) const;
    Answer RobotClaim(int seat, int bits) const;
    void RobotChat(int discarder);
    void QuietChat();
    void HitEvent(const char* event);
    // The table's pauses follow the robots' thinking time (900 ms by default, 0 when fast).
    Millis Delay(Millis ms) const { return ms * options_.robotThinkMs / 900; }
    Millis HumanDeadline() const;

    const Options& options_;
    Outbox& outbox_;
    std::FILE* trace_;
    std::FILE* log_;
    tarvex::GbkCodec gbk_;
    std::uint64_t rng_;
    Millis now_ = 0;
    std::vector<Session> sessions_;
    std::array<SeatState, 4> seats_{};
    int robotsMade_ = 0;
    Phase phase_ = Phase::Waiting;
    bool matchOn_ = false;
    int matchHands_ = 0;
    int handsPlayed_ = 0;
    bool finished_ = false;
    std::vector<std::string> summaries_;
    // Timers.
    Millis fillAt_ = kNever;
    Millis readyAt_ = kNever;
    Millis stepAt_ = kNever;
    Step step_ = Step::None;
    Millis closeAt_ = kNever;
    std::vector<int> pendingDrops_;
    bool dropDone_ = false;
    // The running hand.
    Wall wall_;
    int dealer_ = -1;
    std::array<int, 4> dice_{};
    Tile wild_ = 0;
    Tile indicator_ = 0;
    int turnSeat_ = -1;
    bool turnDrew_ = false;
    bool afterKong_ = false;
    Tile lastDiscard_ = 0;
    int discarder_ = -1;
    Tile robTile_ = 0;
    int konger_ = -1;
    std::array<int, 4> offered_{};
    std::array<Answer, 4> answers_{};
    // The robots' chat (--robot-chat): a stream of its own, so that the same seed deals the same
    // hands with or without it.
    std::vector<QuickPhrase> phrases_;
    std::uint64_t chatRng_ = 0;
    int discardsToChat_ = 0;
    Millis chatQuietUntil_ = 0;
};

}  // namespace tablesim
