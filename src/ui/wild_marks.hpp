#pragma once
// The wild tile (赖子) marked where the player looks for it: every tile of the local hand and
// melds that is the current wild tile carries a corner badge, which the renderer draws over the
// tile's picture. The marks follow the hand record, so a tile that leaves the hand loses its mark.

namespace tarvex {

struct Client;

// Sets the wild mark of every tile image from the local seat's slots and the wild tile.
void MarkWildTiles(Client& client);

}  // namespace tarvex
