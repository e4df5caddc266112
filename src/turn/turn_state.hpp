#pragma once
// What the turn handlers keep beside the table state: the latest discard's blink, the hands
// revealed at the end, the next tiles of the wall and whether the table has been restored.
#include <array>
#include <cstdint>

#include "model/flags.hpp"
#include "model/table_state.hpp"

namespace tarvex {

inline constexpr int kNextWallEntries = 5;

struct TurnState {
    std::int16_t BlinkCount = 0;       // steps of the latest discard's blink still to run
    std::int16_t PrevBlinkImage = -1;  // the image the last blink step worked on
    // [row][view − 1]: the revealed hand of views 1..3 in order of arrival; 0 ends a column.
    std::array<std::array<TileCode, 3>, kSlotCount> RevealedTiles{};
    std::array<std::uint8_t, kNextWallEntries> NextWallTiles{};
    std::int16_t NextWallCount = 0;
    std::array<std::int16_t, kNextWallEntries> NextWallImages{};
    Flag16 TableRestored = kClear;  // set once a restore has completed; never cleared
};

}  // namespace tarvex
