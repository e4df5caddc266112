#pragma once
// The rule set of the reference server: melds, winning hands, patterns, fan and payments.
// tools/tablesim/README.md states the rules in words.
#include <array>
#include <cstdint>
#include <vector>

#include "tiles.hpp"

namespace tablesim {

enum class MeldKind { Chow, Pung, ExposedKong, ConcealedKong, AddedKong };

struct Meld {
    MeldKind kind = MeldKind::Pung;
    std::array<Tile, 3> tiles{};  // a chow in rank order; a kong keeps three of its four here
    int fromSeat = -1;            // the discarder of a claimed tile, -1 for concealed kongs
};

inline bool IsKong(const Meld& m) {
    return m.kind == MeldKind::ExposedKong || m.kind == MeldKind::ConcealedKong ||
           m.kind == MeldKind::AddedKong;
}
inline bool IsOpen(const Meld& m) {
    return m.kind != MeldKind::ConcealedKong;
}
inline int MeldTileCount(const Meld& m) {
    return IsKong(m) ? 4 : 3;
}

// Base pattern codes of the result frames.
namespace pattern {
inline constexpr int kPlain = 1;         // 屁胡
inline constexpr int kAllPungs = 2;      // 碰碰胡
inline constexpr int kOneSuit = 3;       // 清一色
inline constexpr int kHonours = 4;       // 风一色
inline constexpr int kTwoFiveEight = 5;  // 将一色
inline constexpr int kOneSuitPungs = 6;
inline constexpr int kHonoursPungs = 7;
inline constexpr int kTwoFiveEightPungs = 9;
// Modifiers added to the base code.
inline constexpr int kKongDraw = 16;    // 杠开
inline constexpr int kLastTile = 32;    // 海捞
inline constexpr int kAllClaimed = 48;  // 全求人
inline constexpr int kRobbedKong = 64;  // 抢杠
}  // namespace pattern

struct WinSituation {
    bool selfDrawn = false;
    bool afterKong = false;   // the winning tile was a replacement draw
    bool lastTile = false;    // the winning tile was the last tile of the wall
    bool robbedKong = false;  // the winning tile was added to another seat's pung
};

struct WinResult {
    bool win = false;
    int base = 0;       // 1..9 as above
    int modifier = 0;   // 0, 16, 32, 48 or 64
    int fan = 0;        // pattern fan including the modifier
    bool hard = false;  // 硬胡: the same pattern without using a wild tile as a joker
    int Code() const { return base + modifier; }
};

int BaseFan(int base);
const char* PatternName(int code);

// Evaluates a complete hand: hand holds the concealed tiles including the winning tile
// (14 − 3 × melds tiles). wild is the hand's wild tile (0 when none is known yet).
WinResult EvaluateWin(const std::vector<Tile>& hand, const std::vector<Meld>& melds, Tile wild,
                      const WinSituation& situation);

// Whether the concealed tiles (natural counts plus jokers) split into sets; with
// allowChows = false only pungs are allowed.
bool SplitsIntoSets(Counts counts, int jokers, bool allowChows);

// Per-seat scoring items of the result frames (index as in the frames; 16 items).
using Items = std::array<std::int16_t, 16>;
namespace item {
inline constexpr int kPattern = 0, kRedKongs = 1, kWildKongs = 2, kExposedKongs = 3,
                     kConcealedKongs = 4, kHard = 5, kDealtIn = 6, kOpenMelds = 7, kPaysAll = 8,
                     kDealer = 9, kSelfDrawn = 10, kStake = 11, kCurrency = 13;
}
// The fan a seat brings into every payment it takes part in.
int SeatFan(const Items& items);

// Caps, as the cap bits of the result frames.
namespace cap {
inline constexpr int kSingle = 1;  // 封顶
inline constexpr int kGold = 2;    // 金顶
inline constexpr int kBright = 4;  // 光明顶
inline constexpr int kHaba = 8;    // 哈巴顶
}  // namespace cap

struct SeatSettlement {
    Items items{};
    int pairFan = 0;          // fan between the winner and this seat (winner: its own fan)
    std::int64_t score = 0;   // uncapped, winner positive
    std::int64_t amount = 0;  // money that changes hands, after caps and balances
    int capBits = 0;
};

struct SettlementInput {
    int winner = -1;
    int payer = -1;  // the seat that pays for all (包胡), -1 when each loser pays its own
    WinResult win;
    std::array<Items, 4> items{};  // items already filled per seat (kongs, melds, dealer, ...)
    std::array<bool, 4> opened{};  // the seat has an open meld
    std::array<std::int64_t, 4> balance{};
    std::int64_t stake = 10;
};

std::array<SeatSettlement, 4> Settle(const SettlementInput& in);

// Amount of one payment before caps: stake × 2^fan (fan clamped to 0..20).
std::int64_t PaymentFor(std::int64_t stake, int fan);
inline constexpr int kCapUnits = 64;      // 封顶 = 64 stakes
inline constexpr int kGoldUnits = 80;     // 金顶
inline constexpr int kBrightUnits = 100;  // 光明顶
inline constexpr int kHabaUnits = 128;    // 哈巴顶

}  // namespace tablesim
