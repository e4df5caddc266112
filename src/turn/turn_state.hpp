#pragma once
// What the turn handlers keep beside the table state: the latest discard's blink, the hands
// revealed at the end, the next tiles of the wall and whether the table has been restored.
#include <array>
#include <cstdint>
#include <vector>

#include "model/flags.hpp"
#include "model/table_state.hpp"

namespace tarvex {

inline constexpr int kNextWallEntries = 5;

// A seat's tiles as its restore frame lists them, kept until the fourth frame lays the table.
struct RestoredSeat {
    std::vector<TileCode> hand;
    std::vector<TileCode> melds;  // set-aside red dragons and wild tiles included
};

// The restore of a hand in progress (commands 41 and 40) while its four frames arrive.
struct RestoreState {
    std::int16_t RestoreCount = 0;  // command-40 frames of this restore so far (0..4)
    // From the restore's header to its fourth seat: live discards and claims that come in
    // between belong to a table not yet laid, which the restore will show as it stands.
    bool awaitingSeats = false;
    std::int16_t FrontDrawn = 0;  // the largest V1: tiles drawn from the wall front
    std::int16_t BackDrawn = 0;   // the smallest V3: tiles drawn from the back end
    std::array<std::int16_t, kViewCount> DiscardCounts{};
    std::int16_t ImagesUsed = 0;  // images the restore has given to tiles
    std::array<RestoredSeat, kViewCount> seats;
    // What the last restore laid face down in each view's discard row, oldest first.
    std::array<std::vector<std::int16_t>, kViewCount> DiscardImages;
};

struct TurnState {
    std::int16_t BlinkCount = 0;       // steps of the latest discard's blink still to run
    std::int16_t PrevBlinkImage = -1;  // the image the last blink step worked on
    // [row][view − 1]: the revealed hand of views 1..3 in order of arrival; 0 ends a column.
    std::array<std::array<TileCode, 3>, kSlotCount> RevealedTiles{};
    std::array<std::uint8_t, kNextWallEntries> NextWallTiles{};
    std::int16_t NextWallCount = 0;
    std::array<std::int16_t, kNextWallEntries> NextWallImages{};
    Flag16 TableRestored = kClear;  // set once a restore has completed; never cleared
    RestoreState restore;
};

}  // namespace tarvex
