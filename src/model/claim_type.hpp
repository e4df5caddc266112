#pragma once
// The operation code of command 7, both ways: what the client answers to an offer and what the
// server confirms to every seat.
#include <cstdint>

namespace tarvex::claim {

inline constexpr int kPass = 1;  // only sent by the client
inline constexpr int kChow = 4;
inline constexpr int kPung = 8;
inline constexpr int kExposedKong = 16;
inline constexpr int kConcealedKong = 32;
inline constexpr int kOneTileKong = 64;  // red dragon, wild tile, or a tile added to a pung
inline constexpr int kWin = 128;

}  // namespace tarvex::claim
