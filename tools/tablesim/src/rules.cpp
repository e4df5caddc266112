/*
 * Decides whether a hand of natural tiles and jokers (wild tiles) is a winning hand, and which
 * pattern it is. It then turns the win into fan and payments. EvaluateWin counts the tiles, and
 * BestBase tries the patterns in a fixed order of priority. Both rely on Standard and Splits, a
 * backtracking search that always settles the lowest remaining kind first and restores the counts
 * on the way back. Settle charges each loser stake << (winner's fan + that loser's items). It
 * applies a cap per loser, or one cap for the whole table, moves every debt to the payer when
 * there is one, and limits each payment to the loser's balance.
 */
#include "rules.hpp"

#include <algorithm>

namespace tablesim {
namespace {

bool IsTwoFiveEightKind(int kind) {
    // Kinds 0 to 6 are honours. The suits follow in blocks of nine from kind 7, so kind 20 gives
    // rank (13 % 9) + 1 = 5.
    if (kind < 7) return false;
    const int rank = (kind - 7) % 9 + 1;
    return rank == 2 || rank == 5 || rank == 8;
}

int SuitStart(int kind) {
    return kind < 16 ? 7 : kind < 25 ? 16 : 25;
}

bool Splits(Counts& counts, int jokers, bool allowChows) {
    int i = 0;
    while (i < kKinds && counts[i] == 0) ++i;
    // With no naturals left, the remaining jokers must form whole sets on their own, three at a
    // time.
    if (i == kKinds) return jokers % 3 == 0;
    // A pung of the lowest tile, jokers filling what is missing.
    const int use = std::min(counts[i], 3);
    if (3 - use <= jokers) {
        counts[i] -= use;
        const bool ok = Splits(counts, jokers - (3 - use), allowChows);
        counts[i] += use;
        if (ok) return true;
    }
    // Honour kinds (below 7) can only form pungs.
    if (!allowChows || i < 7) return false;
    // A run through the lowest tile; every rank below it is a joker since none is left.
    const int start = SuitStart(i);
    // rank is 0-based within the suit, so a run may start from 0 to 6.
    const int rank = i - start;
    for (int first = rank - 2; first <= rank; ++first) {
        if (first < 0 || first + 2 > 8) continue;
        int need = 0;
        std::array<bool, 3> natural{};
        for (int k = 0; k < 3; ++k) {
            const int kind = start + first + k;
            // Kinds below i are empty by now, so they always cost a joker. With 5m lowest and two
            // jokers, the run 3-4-5 uses both jokers.
            natural[k] = kind == i || (kind > i && counts[kind] > 0);
            if (!natural[k]) ++need;
        }
        if (need > jokers) continue;
        for (int k = 0; k < 3; ++k)
            if (natural[k]) --counts[start + first + k];
        const bool ok = Splits(counts, jokers - need, allowChows);
        for (int k = 0; k < 3; ++k)
            if (natural[k]) ++counts[start + first + k];
        if (ok) return true;
    }
    return false;
}

// A pair and sets; with twoFiveEight the pair must be a 2, 5 or 8 of a suit (jokers may
// stand for one).
bool Standard(Counts counts, int jokers, bool allowChows, bool twoFiveEight) {
    // Tries each kind as the pair, either a natural pair or one tile plus a joker. Two jokers as
    // the pair come last. counts is a copy and is put back after each try.
    for (int k = 0; k < kKinds; ++k) {
        if (counts[k] == 0 || (twoFiveEight && !IsTwoFiveEightKind(k))) continue;
        if (counts[k] >= 2) {
            counts[k] -= 2;
            const bool ok = Splits(counts, jokers, allowChows);
            counts[k] += 2;
            if (ok) return true;
        }
        if (jokers >= 1) {
            counts[k] -= 1;
            const bool ok = Splits(counts, jokers - 1, allowChows);
            counts[k] += 1;
            if (ok) return true;
        }
    }
    return jokers >= 2 && Splits(counts, jokers - 2, allowChows);
}

int BestBase(const Counts& counts, int jokers, const std::vector<Meld>& melds) {
    bool chowMeld = false;
    int opened = 0;
    std::vector<Tile> naturals;
    // Only the hand's tiles are split into sets. The meld tiles are added to naturals for the
    // colour tests alone, and jokers are never added, so they cannot break a colour.
    for (int k = 0; k < kKinds; ++k)
        for (int n = 0; n < counts[k]; ++n) naturals.push_back(TileOfKind(k));
    for (const Meld& m : melds) {
        chowMeld = chowMeld || m.kind == MeldKind::Chow;
        opened += IsOpen(m) ? 1 : 0;
        for (Tile t : m.tiles) naturals.push_back(t);
    }
    bool honours = !naturals.empty(), twoFiveEight = !naturals.empty(), oneSuit = !naturals.empty();
    for (Tile t : naturals) {
        honours = honours && IsHonour(t);
        twoFiveEight =
            twoFiveEight && !IsHonour(t) && (RankOf(t) == 2 || RankOf(t) == 5 || RankOf(t) == 8);
        // Every tile is compared with the suit of the first natural. An empty list makes honours,
        // twoFiveEight and oneSuit all false.
        oneSuit = oneSuit && !IsHonour(t) && SuitOf(t) == SuitOf(naturals.front());
    }
    const bool pungs = !chowMeld && Standard(counts, jokers, false, false);
    // 风一色 and 将一色 are won with any fourteen such tiles; the all-pung shape doubles them.
    if (honours) return pungs ? pattern::kHonoursPungs : pattern::kHonours;
    if (twoFiveEight) return pungs ? pattern::kTwoFiveEightPungs : pattern::kTwoFiveEight;
    // The checks run in priority order: honours, then 2-5-8, then one suit, then all pungs, then
    // plain. All pungs is ruled out by any chow meld. Plain needs at least one open meld and a
    // suited 2, 5 or 8 as the pair.
    const bool standard = pungs || Standard(counts, jokers, true, false);
    if (oneSuit && standard) return pungs ? pattern::kOneSuitPungs : pattern::kOneSuit;
    if (pungs) return pattern::kAllPungs;
    if (opened > 0 && Standard(counts, jokers, true, true)) return pattern::kPlain;
    return 0;
}

}  // namespace

// Takes the counts by value, so the caller's array is never touched.
bool SplitsIntoSets(Counts counts, int jokers, bool allowChows) {
    return Splits(counts, jokers, allowChows);
}

int BaseFan(int base) {
    switch (base) {
        // The plain win earns no base fan, the single patterns 2 and their pung forms 4. Any other
        // code gives 0.
        case pattern::kPlain:
            return 0;
        case pattern::kAllPungs:
        case pattern::kOneSuit:
        case pattern::kHonours:
        case pattern::kTwoFiveEight:
            return 2;
        case pattern::kOneSuitPungs:
        case pattern::kHonoursPungs:
        case pattern::kTwoFiveEightPungs:
            return 4;
        default:
            return 0;
    }
}

const char* PatternName(int code) {
    // Only the low four bits choose the name. Any low nibble without a case here, 8 among them,
    // gives "-".
    switch (code % 16) {
        case 1:
            return "屁胡";
        case 2:
            return "碰碰胡";
        case 3:
            return "清一色";
        case 4:
            return "风一色";
        case 5:
            return "将一色";
        case 6:
            return "清一色碰碰胡";
        case 7:
            return "风一色碰碰胡";
        case 9:
            return "将一色碰碰胡";
        default:
            return "-";
    }
}

WinResult EvaluateWin(const std::vector<Tile>& hand, const std::vector<Meld>& melds, Tile wild,
                      const WinSituation& situation) {
    WinResult result;
    // The hand must hold 14 minus 3 per meld: with two melds, exactly 8 tiles.
    if (melds.size() > 4 || hand.size() != 14 - 3 * melds.size()) return result;
    Counts naturals{};
    int jokers = 0;
    for (Tile t : hand) {
        if (!IsTile(t) || t == kRedDragon) return result;  // a red dragon must be set aside first
        // A wild value of 0 means no wild tile, so every tile counts as natural.
        if (wild != 0 && t == wild) {
            ++jokers;
        } else {
            ++naturals[KindOf(t)];
        }
    }
    const int base = BestBase(naturals, jokers, melds);
    if (base == 0) return result;
    result.win = true;
    result.base = base;
    if (jokers == 0) {
        result.hard = true;
    } else {
        // The win is hard when the same pattern still results with every joker counted as the wild
        // tile's own natural kind.
        Counts plain = naturals;
        plain[KindOf(wild)] += jokers;
        result.hard = BestBase(plain, 0, melds) == base;
    }
    // This applies only to a win on a discard with four melds, every one of them open.
    const bool allClaimed = melds.size() == 4 && std::all_of(melds.begin(), melds.end(), IsOpen) &&
                            !situation.selfDrawn;
    // Only one modifier applies, in this order of priority. Any modifier adds one fan.
    if (situation.robbedKong) {
        result.modifier = pattern::kRobbedKong;
    } else if (situation.afterKong) {
        result.modifier = pattern::kKongDraw;
    } else if (situation.lastTile) {
        result.modifier = pattern::kLastTile;
    } else if (allClaimed) {
        result.modifier = pattern::kAllClaimed;
    }
    result.fan = BaseFan(base) + (result.modifier != 0 ? 1 : 0);
    return result;
}

// A seat's extra fan is the sum of its nine counted items.
int SeatFan(const Items& items) {
    return items[item::kRedKongs] + items[item::kWildKongs] + items[item::kExposedKongs] +
           items[item::kConcealedKongs] + items[item::kHard] + items[item::kDealtIn] +
           items[item::kOpenMelds] + items[item::kDealer] + items[item::kSelfDrawn];
}

std::int64_t PaymentFor(std::int64_t stake, int fan) {
    // The fan is clamped to 0..20 before the shift: stake 10 with fan 3 pays 10 << 3 = 80.
    return stake << std::clamp(fan, 0, 20);
}

std::array<SeatSettlement, 4> Settle(const SettlementInput& in) {
    std::array<SeatSettlement, 4> out{};
    const int w = in.winner;
    // Items are copied for every seat. With no winner, the function returns here and all amounts
    // stay zero.
    for (int s = 0; s < 4; ++s) out[s].items = in.items[s];
    if (w < 0) return out;
    const int winnerFan = in.win.fan + SeatFan(in.items[w]);
    // The winner's pair fan is its own fan alone. Each loser's pair fan also adds that loser's
    // items, and all are clamped to 0..127.
    out[w].pairFan = std::clamp(winnerFan, 0, 127);
    std::array<std::int64_t, 4> raw{}, due{};
    bool allCapped = true, allHaba = true, noneOpened = true;
    const std::int64_t capAmount = kCapUnits * in.stake;
    for (int s = 0; s < 4; ++s) {
        if (s == w) continue;
        out[s].pairFan = std::clamp(winnerFan + SeatFan(in.items[s]), 0, 127);
        raw[s] = PaymentFor(in.stake, out[s].pairFan);
        // The table-wide cap applies only when every loser's raw payment exceeds the single cap.
        // The 哈巴 cap then needs each of them at four times its amount or more.
        allCapped = allCapped && raw[s] > capAmount;
        allHaba = allHaba && raw[s] >= kHabaUnits * in.stake * 4;
        noneOpened = noneOpened && !in.opened[s];
    }
    int tableCap = 0;
    std::int64_t tableAmount = 0;
    if (allCapped) {
        // All three losers over the cap: the table pays one of the three higher caps.
        if (allHaba) {
            tableCap = cap::kHaba, tableAmount = kHabaUnits * in.stake;
        } else if (noneOpened) {
            tableCap = cap::kBright, tableAmount = kBrightUnits * in.stake;
        } else {
            tableCap = cap::kGold, tableAmount = kGoldUnits * in.stake;
        }
    }
    for (int s = 0; s < 4; ++s) {
        if (s == w) continue;
        if (tableCap != 0) {
            due[s] = tableAmount;
            out[s].capBits = tableCap;
        } else if (raw[s] > capAmount) {
            due[s] = capAmount;
            out[s].capBits = cap::kSingle;
        } else {
            due[s] = raw[s];
        }
    }
    out[w].capBits = tableCap;
    if (in.payer >= 0 && in.payer != w) {
        std::int64_t all = 0;
        // When a payer is set, the other losers' dues move to the payer, and the winner's due was
        // already 0.
        for (int s = 0; s < 4; ++s) all += due[s], due[s] = 0;
        due[in.payer] = all;
    }
    std::int64_t won = 0, scored = 0;
    for (int s = 0; s < 4; ++s) {
        if (s == w) continue;
        // A payment is limited to the loser's balance, with a negative balance treated as 0. The
        // winner receives exactly the sum actually paid.
        const std::int64_t paid = std::min(due[s], std::max<std::int64_t>(in.balance[s], 0));
        out[s].amount = -paid;
        won += paid;
        // The scores show the raw, uncapped payments: each loser's is clamped to 0x3FFFFFFF and
        // their sum for the winner to 0x7FFFFFFF.
        out[s].score = -std::min<std::int64_t>(raw[s], 0x3FFFFFFF);
        scored += -out[s].score;
    }
    out[w].amount = won;
    out[w].score = std::min<std::int64_t>(scored, 0x7FFFFFFF);
    return out;
}

}  // namespace tablesim
