/*
 * Scores how well a hand is shaped and derives the robots' choices from that score. ChooseDiscard
 * removes each distinct tile in turn and throws the one whose removal leaves the highest score.
 * RobotWantsPung compares the score with and without the claimed pair. RobotChow picks from the
 * runs that ChowPairs finds. Wild tiles are counted apart throughout: they score as jokers and
 * never take part in a chow.
 */
#include "robot.hpp"

#include <algorithm>

namespace tablesim {

int HandShapeValue(const std::vector<Tile>& hand, Tile wild) {
    Counts c{};
    int jokers = 0;
    for (Tile t : hand) {
        if (t == wild) {
            ++jokers;
        } else if (IsTile(t)) {
            ++c[KindOf(t)];
        }
    }
    // Each wild tile is worth 12. For every other kind, a set of three or more adds 10 and a pair
    // adds 7 for a suited 2, 5 or 8 and 6 otherwise. Neighbours in the same suit add 4 per copy
    // for rank+1 and 2 per copy for rank+2, and ranks 3 to 7 add 1. With no wild tile, 3m 4m 5m
    // scores (4+2+1)+(4+1)+1 = 13.
    int value = jokers * 12;
    for (int k = 0; k < kKinds; ++k) {
        if (c[k] == 0) continue;
        const Tile t = TileOfKind(k);
        if (t == kRedDragon) continue;  // set aside at the first chance, worth nothing in hand
        if (c[k] >= 3)
            value += 10;
        else if (c[k] == 2)
            value += (RankOf(t) == 2 || RankOf(t) == 5 || RankOf(t) == 8) && !IsHonour(t) ? 7 : 6;
        if (IsHonour(t)) continue;
        const int rank = RankOf(t);
        auto has = [&](int r) {
            // Keeps the suit nibble and swaps in rank r, to look up the same-suit neighbour.
            return r >= 1 && r <= 9 && c[KindOf(static_cast<Tile>((t & 0xF0) | r))] > 0;
        };
        if (has(rank + 1)) value += 4 * c[k];
        if (has(rank + 2)) value += 2 * c[k];
        if (rank >= 3 && rank <= 7) value += 1;
    }
    return value;
}

Tile ChooseDiscard(const std::vector<Tile>& hand, Tile wild) {
    // The hand must not be empty. Each distinct tile is scored once, at its first position, and on
    // a tie the earlier tile wins because the test is strictly greater. Starting with bestIsWild
    // true and bestValue -1 makes the first tile always replace the initial pick.
    Tile best = hand.back();
    int bestValue = -1;
    bool bestIsWild = true;
    for (std::size_t i = 0; i < hand.size(); ++i) {
        const Tile t = hand[i];
        if (i > 0 && std::find(hand.begin(), hand.begin() + static_cast<long>(i), t) !=
                         hand.begin() + static_cast<long>(i)) {
            continue;
        }
        std::vector<Tile> rest = hand;
        rest.erase(rest.begin() + static_cast<long>(i));
        const int value = HandShapeValue(rest, wild);
        const bool isWild = t == wild;
        // A wild tile goes only when nothing else is left to throw.
        if ((bestIsWild && !isWild) || (isWild == bestIsWild && value > bestValue)) {
            best = t;
            bestValue = value;
            bestIsWild = isWild;
        }
    }
    return best;
}

std::vector<std::pair<Tile, Tile>> ChowPairs(const std::vector<Tile>& hand, Tile discard,
                                             Tile wild) {
    std::vector<std::pair<Tile, Tile>> out;
    if (!IsTile(discard) || IsHonour(discard) || discard == wild) return out;
    auto has = [&](int rank) {
        if (rank < 1 || rank > 9) return false;
        const auto t = static_cast<Tile>((discard & 0xF0) | rank);
        return t != wild && std::find(hand.begin(), hand.end(), t) != hand.end();
    };
    const int r = RankOf(discard);
    const int suit = discard & 0xF0;
    // The three possible runs through rank r start at r-2, r-1 and r. For a discard of 5 they need
    // (3,4), (4,6) and (6,7). Runs that would reach past rank 1 or 9 are skipped, and the pairs
    // come out lowest start first.
    for (int first = r - 2; first <= r; ++first) {
        std::vector<int> need;
        for (int k = first; k < first + 3; ++k)
            if (k != r) need.push_back(k);
        if (first >= 1 && first + 2 <= 9 && has(need[0]) && has(need[1])) {
            out.emplace_back(static_cast<Tile>(suit | need[0]), static_cast<Tile>(suit | need[1]));
        }
    }
    return out;
}

bool RobotWantsPung(const std::vector<Tile>& hand, Tile discard, Tile wild) {
    std::vector<Tile> after = hand;
    // The hand must hold at least two copies of the discard.
    for (int n = 0; n < 2; ++n) after.erase(std::find(after.begin(), after.end(), discard));
    // The pung itself is worth the pung bonus; keep it unless the pair was worth more in runs.
    return HandShapeValue(after, wild) + 10 >= HandShapeValue(hand, wild) - 2;
}

std::optional<std::pair<Tile, Tile>> RobotChow(const std::vector<Tile>& hand,
                                               const std::vector<Meld>& melds, Tile discard,
                                               Tile wild) {
    // Once any meld is open, the robot never chows. Otherwise it takes the first pair in which
    // each tile is held exactly once, so no existing pair is broken.
    if (std::any_of(melds.begin(), melds.end(), IsOpen)) return std::nullopt;
    for (const auto& [a, b] : ChowPairs(hand, discard, wild)) {
        if (std::count(hand.begin(), hand.end(), a) == 1 &&
            std::count(hand.begin(), hand.end(), b) == 1) {
            return std::make_pair(a, b);
        }
    }
    return std::nullopt;
}

}  // namespace tablesim
