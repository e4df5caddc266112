/*
 * Maps tile codes, whose high nibble is the suit and low nibble the rank, to the 34 kind indices
 * and back, derives the wild tile from its indicator and names tiles for logs. A seeded splitmix
 * generator shuffles the wall, which keeps a taken flag per position, so the front counter and the
 * back counter, walking in from the far end, each stop at a slot the other already used.
 */
#include "tiles.hpp"

#include <stdexcept>

namespace tablesim {

bool IsTile(Tile t) {
    // Only a suit nibble of 1, 2, 4 or 8 with a rank that fits that suit is a tile, so 0 and any
    // rank 0 are rejected.
    const int rank = RankOf(t);
    switch (SuitOf(t)) {
        case 1:
            return rank >= 1 && rank <= 7;
        case 2:
        case 4:
        case 8:
            return rank >= 1 && rank <= 9;
        default:
            return false;
    }
}

int KindOf(Tile t) {
    const int rank = RankOf(t);
    // The suits follow one another in kind order: 0x23 is suit 2, rank 3, so its kind is 7 + 2 =
    // 9, and TileOfKind(9) gives 0x21 + 2 = 0x23 back.
    switch (SuitOf(t)) {
        case 1:
            return rank - 1;
        case 2:
            return 7 + rank - 1;
        case 4:
            return 16 + rank - 1;
        case 8:
            return 25 + rank - 1;
        default:
            throw std::out_of_range("not a tile");
    }
}

Tile TileOfKind(int kind) {
    if (kind < 7) return static_cast<Tile>(0x11 + kind);
    if (kind < 16) return static_cast<Tile>(0x21 + kind - 7);
    if (kind < 25) return static_cast<Tile>(0x41 + kind - 16);
    return static_cast<Tile>(0x81 + kind - 25);
}

Tile WildFromIndicator(Tile indicator) {
    const int rank = RankOf(indicator);
    // A suited indicator keeps its suit and steps the rank, wrapping 9 to 1, so 0x29 gives 0x21;
    // honour ranks 1 to 4 cycle among themselves, so 0x14 gives 0x11.
    if (!IsHonour(indicator)) {
        return static_cast<Tile>((indicator & 0xF0) | (rank == 9 ? 1 : rank + 1));
    }
    if (rank <= 4) return static_cast<Tile>(0x10 | (rank == 4 ? 1 : rank + 1));
    if (rank == 6) return 0x17;  // 發 → 白
    return 0x16;                 // 中 or 白 → 發
}

std::string TileName(Tile t) {
    static const char* const honours[] = {"東", "南", "西", "北", "中", "發", "白"};
    // Built by appending: GCC 12 at -O3 warns, wrongly, of overlapping copies inside
    // `"?" + std::to_string(t)`, and the release build turns warnings into errors.
    std::string name;
    // A code that is not a tile prints as "?" followed by its decimal value, e.g. 0 prints as
    // "?0".
    if (!IsTile(t)) {
        name = "?";
        name += std::to_string(t);
        return name;
    }
    if (IsHonour(t)) return honours[RankOf(t) - 1];
    name = std::to_string(RankOf(t));
    name += SuitOf(t) == 2 ? "条" : SuitOf(t) == 4 ? "万" : "筒";
    return name;
}

Counts CountTiles(const std::vector<Tile>& tiles) {
    Counts c{};
    // KindOf throws on a non-tile, so every entry must be a tile.
    for (Tile t : tiles) ++c[KindOf(t)];
    return c;
}

std::uint64_t NextRandom(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int RandomBelow(std::uint64_t& state, int n) {
    return static_cast<int>(NextRandom(state) % static_cast<std::uint64_t>(n));
}

void Wall::Shuffle(std::uint64_t& rng) {
    std::array<Tile, kWallSize> tiles{};
    // Four copies of each kind, then a Fisher-Yates pass on the caller's generator, so one seed
    // always deals the same wall.
    for (int i = 0; i < kWallSize; ++i) tiles[i] = TileOfKind(i / 4);
    for (int i = kWallSize - 1; i > 0; --i) std::swap(tiles[i], tiles[RandomBelow(rng, i + 1)]);
    Set(tiles);
}

void Wall::Set(const std::array<Tile, kWallSize>& tiles) {
    tiles_ = tiles;
    taken_.fill(false);
    front_ = 0;
    back_ = 0;
}

// The two ends must never reach a tile the other end already took; a client moves its images
// by the same two counters, so the hand ends instead of skipping a tile.
bool Wall::CanDrawFront() const {
    return front_ < kWallSize && !taken_[front_];
}

bool Wall::CanDrawBack() const {
    return back_ < kWallSize && !taken_[BackPosition(back_)];
}

Tile Wall::DrawFront() {
    if (!CanDrawFront()) throw std::logic_error("front of the wall exhausted");
    // The flag lets CanDrawBack stop before a slot the front already took.
    taken_[front_] = true;
    return tiles_[front_++];
}

Tile Wall::DrawBack() {
    if (!CanDrawBack()) throw std::logic_error("back of the wall exhausted");
    const int pos = BackPosition(back_++);
    taken_[pos] = true;
    return tiles_[pos];
}

std::vector<Tile> Wall::NextTiles(std::size_t count) const {
    std::vector<Tile> out;
    // Working on a copy of the flags leaves the wall itself untouched.
    std::array<bool, kWallSize> used = taken_;
    // Up to two back slots starting at back_, e.g. positions 135 then 132 when back_ is 1; a slot
    // already taken ends the list at once.
    for (int k = back_; k < back_ + 2 && k < kWallSize && out.size() < count; ++k) {
        const int pos = BackPosition(k);
        if (used[pos]) return out;
        used[pos] = true;
        out.push_back(tiles_[pos]);
    }
    if (out.size() < 2) return out;  // the front tiles only follow two back tiles
    for (int pos = front_; pos < kWallSize && out.size() < count; ++pos) {
        if (used[pos]) break;
        used[pos] = true;
        out.push_back(tiles_[pos]);
    }
    return out;
}

}  // namespace tablesim
