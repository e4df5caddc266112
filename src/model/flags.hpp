#pragma once
#include <cstdint>

namespace tarvex {

// The program's 16-bit flags: -1 when set, 0 when clear; tested as nonzero.
using Flag16 = std::int16_t;
inline constexpr Flag16 kSet = -1;
inline constexpr Flag16 kClear = 0;

constexpr Flag16 ToFlag(bool value) {
    return value ? kSet : kClear;
}

}  // namespace tarvex
