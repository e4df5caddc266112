#pragma once
// The per-view hand records and the state of the hand being played.
#include <array>
#include <cstdint>
#include <string>

#include "model/flags.hpp"
#include "model/tile.hpp"

namespace tarvex {

inline constexpr int kSlotCount = 18;
inline constexpr int kViewCount = 4;

// What a slot holds: a hand tile, or a tile of a meld of that kind.
namespace slot_state {
inline constexpr std::int16_t kEmpty = 0;
inline constexpr std::int16_t kInHand = 1;
inline constexpr std::int16_t kChow = 2;
inline constexpr std::int16_t kPung = 3;
inline constexpr std::int16_t kExposedKong = 4;  // the local kongs
inline constexpr std::int16_t kConcealedKong = 5;
inline constexpr std::int16_t kOneTileKong = 6;
}  // namespace slot_state

struct Slot {
    std::int16_t State = slot_state::kEmpty;
    TileCode Tile = 0;
    std::int16_t Image = -1;
};

struct PlayerRecord {
    std::string Name;
    std::int32_t HandScore = 0;
    std::uint8_t Seat = 0;
    Flag16 IsDealer = kClear;
    std::int16_t DiscardX = 0;
    std::int16_t DiscardY = 0;
    std::int16_t DiscardRowX = 0;
    std::int16_t DiscardColumnY = 0;
    std::int16_t HandX = 0;
    std::int16_t HandY = 0;
    std::array<Slot, kSlotCount> Slots{};
    std::int16_t MeldCursor = 3;
    std::int16_t HandStart = 4;
    std::int16_t HandCount = 0;
    std::int16_t WildCount = 0;
    std::int16_t RedDragonKongs = 0;
    std::int16_t WildKongs = 0;
};

struct BoardPosition {
    std::int16_t x = 0;
    std::int16_t y = 0;
};

struct HiddenKongTile {
    std::int16_t image = -1;
    TileCode tile = 0;
    std::int16_t view = 0;
};

struct TableState {
    std::array<PlayerRecord, kViewCount> Players{};
    TileCode WildTile = -1;
    TileCode IndicatorTile = 0;
    Flag16 WildLabelAlt = kClear;
    std::int16_t IndicatorImage = -1;
    std::int16_t WallFront = 0;
    std::int16_t WallBack = 134;
    Flag16 DrawFromFront = kSet;
    Flag16 KongPending = kClear;
    TileCode LastDiscardTile = 0;
    std::int16_t LastDiscardImage = -1;
    std::uint8_t LastDiscarderView = 0;
    BoardPosition LastDiscardPos{};
    std::array<std::int16_t, 24> View3Discards{};
    std::int16_t View3DiscardCount = 0;
    std::array<std::array<std::int16_t, kViewCount>, 8> SetAsideImages{};  // [k][view]
    std::array<HiddenKongTile, 16> HiddenKongTiles{};
    std::int16_t HiddenKongCount = 0;
    Flag16 ObserverMode = kClear;
    Flag16 ReplySent = kSet;
    std::int16_t WinnerSeat = -1;  // view of the hand's winner, -1 while none is known
};

// Tiles still lying in the wall: from WallFront up to the back end, where WallBack names the next
// tile a replacement draw takes (the upper tile of a stack when even, the lower one, its partner
// gone, when odd). The full wall and a wall the front has eaten up to the back end's taken stack
// have the same two ends; tiles held anywhere tell them apart.
int WallTilesLeft(const TableState& table);
// Whether a tile code names a real tile: honours 1..7, the three suits 1..9.
bool IsTileCode(int code);

// Fresh per-hand values of one record: slots empty, hand starting at slot 4, melds from slot 1
// (local view) or 2 (the others).
void ResetPlayerRecord(PlayerRecord& record, int view);

}  // namespace tarvex
