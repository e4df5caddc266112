/*
 * Checks the tile helpers that turn seat bits and tile words into suit indices, picture numbers
 * and relative seat positions, and that give each seat bit its wind name.
 */
#include <gtest/gtest.h>

#include "model/tile.hpp"

namespace tarvex {
namespace {

// A single seat bit maps to its bit position, and 0 gives the same index as bit 1.
TEST(Tile, SuitIndexOfNibblesAndSeatBits) {
    EXPECT_EQ(SuitIndex(0), 0);
    EXPECT_EQ(SuitIndex(1), 0);
    EXPECT_EQ(SuitIndex(2), 1);
    EXPECT_EQ(SuitIndex(4), 2);
    EXPECT_EQ(SuitIndex(8), 3);
}

TEST(Tile, PictureIndexNumbering) {
    EXPECT_EQ(PictureIndex(0x15, 4), 148);  // the large red dragon
    EXPECT_EQ(PictureIndex(0x89, 0), 35);
    EXPECT_EQ(PictureIndex(0x11, 0), 0);
    EXPECT_EQ(PictureIndex(0x21, 1), 36 + 9);
    EXPECT_EQ(PictureIndex(0x41, 3), 108 + 18);
    EXPECT_EQ(UprightBack(2), 79);
    EXPECT_EQ(LyingBack(4), 152);
    // Only the low byte of the 16-bit word counts.
    EXPECT_EQ(PictureIndex(0x2015, 4), 148);
}

// The local seat always sees itself at position 0; from seat 4, seat 2 is one step on, seat 1 two
// and seat 8 three.
TEST(Tile, ViewOfSeatFromTheLocalSeat) {
    for (std::uint8_t local : {1, 2, 4, 8}) EXPECT_EQ(ViewOfSeat(local, local), 0);
    EXPECT_EQ(ViewOfSeat(4, 1), 2);
    EXPECT_EQ(ViewOfSeat(4, 2), 1);
    EXPECT_EQ(ViewOfSeat(4, 8), 3);
}

TEST(Tile, PowerOfTwoAndWinds) {
    // The result is 1 shifted left by the argument, so 14 gives 16384.
    EXPECT_EQ(PowerOfTwo(0), 1);
    EXPECT_EQ(PowerOfTwo(3), 8);
    EXPECT_EQ(PowerOfTwo(14), 16384);
    EXPECT_STREQ(SeatWindName(1), "北");
    EXPECT_STREQ(SeatWindName(2), "西");
    EXPECT_STREQ(SeatWindName(4), "南");
    EXPECT_STREQ(SeatWindName(8), "东");
}

}  // namespace
}  // namespace tarvex
