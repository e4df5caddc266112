#pragma once
// Putting the latest discard down in its discarder's row: rows of 8 for the near and far seat,
// columns of 8 for the side seats, each new row or column set off as the table's perspective
// wants it.
#include "ui/table_geometry.hpp"

namespace tarvex {

struct Client;

inline constexpr int kDiscardsPerRow = 8;
inline constexpr int kView3DiscardLimit = 24;

// Moves LastDiscardImage to the discarder's next place, remembers that place in LastDiscardPos,
// advances the row, restacks view 3's column and starts the blink.
void PutDiscardInRow(Client& client);

}  // namespace tarvex
