#pragma once
// Tile codes as they travel in frames, the 34 kinds, the wild tile rule and the shuffled wall.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tablesim {

using Tile = std::uint8_t;

inline constexpr Tile kRedDragon = 0x15;
inline constexpr int kKinds = 34;
inline constexpr int kWallSize = 136;

inline int SuitOf(Tile t) {
    return t >> 4;
}
inline int RankOf(Tile t) {
    return t & 0x0F;
}
inline bool IsHonour(Tile t) {
    return SuitOf(t) == 1;
}
bool IsTile(Tile t);
// Kind 0..33: honours 0..6, bamboo 7..15, characters 16..24, dots 25..33.
int KindOf(Tile t);
Tile TileOfKind(int kind);
// The tile after the indicator in its suit: 9 wraps to 1, the winds run 東南西北東, and the
// dragons 發 and 白 alternate (the red dragon has its own role and is never wild, so an
// indicator of 白 or 中 names 發).
Tile WildFromIndicator(Tile indicator);
// "5万", "東", ... for logs and the trace.
std::string TileName(Tile t);

using Counts = std::array<int, kKinds>;
Counts CountTiles(const std::vector<Tile>& tiles);

// The wall in drawing order. Position r is the r-th tile from where the dice started the wall;
// the front draws r = 0, 1, 2, ...; the back end draws 134, 135, 132, 133, 130, ... (the upper
// tile of the last stack, then its lower tile, then one stack further back), which is the order
// in which a client moves its wall images.
class Wall {
  public:
    void Shuffle(std::uint64_t& rng);
    void Set(const std::array<Tile, kWallSize>& tiles);
    bool CanDrawFront() const;
    bool CanDrawBack() const;
    Tile DrawFront();
    Tile DrawBack();
    int FrontDrawn() const { return front_; }
    int BackDrawn() const { return back_; }
    int Remaining() const { return kWallSize - front_ - back_; }
    // Up to five tiles a reveal names: the next two back tiles, then the next front tiles.
    std::vector<Tile> NextTiles(std::size_t count) const;
    static int BackPosition(int k) { return 2 * (67 - k / 2) + (k % 2); }

  private:
    std::array<Tile, kWallSize> tiles_{};
    std::array<bool, kWallSize> taken_{};
    int front_ = 0;
    int back_ = 0;
};

// Deterministic generator (splitmix64) so a seed replays the same match on every platform.
std::uint64_t NextRandom(std::uint64_t& state);
int RandomBelow(std::uint64_t& state, int n);

}  // namespace tablesim
