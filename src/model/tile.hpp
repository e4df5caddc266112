#pragma once
// Tile codes, picture numbers and seat views.
#include <cstdint>

namespace tarvex {

// One byte: suit bit in the high nibble (1 honours, 2 bamboo, 4 characters, 8 dots), rank in
// the low nibble. Carried in 16-bit words of which only the low byte counts.
using TileCode = std::int16_t;

inline constexpr TileCode kRedDragon = 0x15;
inline constexpr int kTileImageCount = 136;
inline constexpr int kTilePictureCount = 180;
inline constexpr int kTilePictureResourceBase = 201;
inline constexpr int kLocalHandSet = 4;
inline constexpr int kUprightBackIndex = 7;  // index in each set of 36
inline constexpr int kLyingBackIndex = 8;

constexpr int SuitNibble(int code) {
    return (code >> 4) & 0x0F;
}
constexpr int RankNibble(int code) {
    return code & 0x0F;
}

// Number of right shifts that bring the value down to 1 or less: 1→0, 2→1, 4→2, 8→3, 0→0.
// Turns suit nibbles into suit indexes and seat bits into seat numbers.
constexpr std::uint8_t SuitIndex(std::uint8_t value) {
    std::uint8_t shifts = 0;
    while (value > 1) {
        value >>= 1;
        ++shifts;
    }
    return shifts;
}

// 36 × set + 9 × suit index + rank − 1; the code's low byte counts.
constexpr std::int16_t PictureIndex(TileCode code, int set) {
    const int low = code & 0xFF;
    return static_cast<std::int16_t>(
        36 * set + 9 * SuitIndex(static_cast<std::uint8_t>(SuitNibble(low))) + RankNibble(low) - 1);
}

constexpr std::int16_t UprightBack(int set) {
    return static_cast<std::int16_t>(36 * set + kUprightBackIndex);
}
constexpr std::int16_t LyingBack(int set) {
    return static_cast<std::int16_t>(36 * set + kLyingBackIndex);
}

// View 0..3 of a seat bit as seen from the local seat bit: 0 local, 2 opposite.
constexpr int ViewOfSeat(std::uint8_t localSeatBit, std::uint8_t seatBit) {
    return (SuitIndex(localSeatBit) - SuitIndex(seatBit) + 4) % 4;
}

// 2 to the power n as a 16-bit integer (1 for n = 0).
constexpr std::int16_t PowerOfTwo(int n) {
    return static_cast<std::int16_t>(1u << n);
}

// Wind of a seat bit as it captions the dealer label: 1 北, 2 西, 4 南, 8 东.
const char* SeatWindName(std::uint8_t seatBit);

}  // namespace tarvex
