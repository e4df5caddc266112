#pragma once
// The tile images of the table: their pictures, and the hand redrawn after a sort.
#include "model/hand.hpp"

namespace tarvex {

struct Client;

// Sorts the view's hand (SortHandTiles) and redraws its pictures. For the local view with the
// wild tile known, only slots whose tile changed are redrawn.
void SortHand(Client& client, int view, int count);

// Gives tile image `image` the tile picture `picture` (0..179) and shows it. Out-of-range
// values are ignored.
void SetTilePicture(Client& client, int image, int picture);

bool IsInOwnHand(const Client& client, int image);
// The local hand slot that shows the image, or -1.
int OwnHandSlotOf(const Client& client, int image);

}  // namespace tarvex
