#pragma once
// Stacking and placing the 136 tile images. Bringing a tile to the front puts it above every
// other tile; sending it to the back puts it below every other tile (the wall included), as a
// discard row nearer the player covers the one behind it.
#include "ui/layout_state.hpp"
#include "ui/table_geometry.hpp"

namespace tarvex {

struct Client;
struct Element;

Element& TileImage(Client& client, int image);
void BringTileToFront(Client& client, int image);
void SendTileToBack(Client& client, int image);
// Moves the image to a position with a size already scaled.
void PlaceTile(Client& client, int image, Point at, TileSize size);
// Centres the image in the table area with a size already scaled.
void CentreTile(Client& client, int image, TileSize size);

}  // namespace tarvex
