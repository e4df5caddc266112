#pragma once
// The hand of a view: sorting it and finding the local hand's tiles by their images.
#include <cstdint>

namespace tarvex {

struct Client;

// Sorts the first count hand slots of the view by suit (dots, characters, bamboo, honours) and
// rank, puts the wild tiles first, recounts WildCount and redraws the hand pictures. For the
// local view with the wild tile known, only slots whose tile changed are redrawn.
void SortHand(Client& client, int view, int count);

// Gives tile image `image` the tile picture `picture` (0..179) and shows it. Out-of-range
// values are ignored.
void SetTilePicture(Client& client, int image, int picture);

bool IsInOwnHand(const Client& client, int image);
// The local hand slot that shows the image, or -1.
int OwnHandSlotOf(const Client& client, int image);

}  // namespace tarvex
