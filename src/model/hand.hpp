#pragma once
// The hand of a view: sorting its tiles and finding the local hand's tiles by their images.
#include <array>

#include "model/table_state.hpp"

namespace tarvex {

// Sorts the first count hand slots of the record by suit (dots, characters, bamboo, honours) and
// rank, puts the wild tiles first and recounts WildCount. Tiles only: states and images stay in
// their slots. Returns each slot's tile as it was before, for redrawing only what changed.
std::array<TileCode, kSlotCount> SortHandTiles(PlayerRecord& record, TileCode wildTile, int count);

// The hand slot of the record that shows the image, or -1.
int HandSlotOf(const PlayerRecord& record, int image);

}  // namespace tarvex
