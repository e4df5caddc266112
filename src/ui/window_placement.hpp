#pragma once
// Where the table's floating windows may stand: never over the player's own corner of the table
// (the local hand, the operation buttons, the local discard rows), so that a window opened in
// the player's turn leaves the tiles to click in sight and under the pointer. Each window keeps
// the place its opener chose for it when that place is clear; otherwise it moves above that
// corner, beside it, or, when neither is free of it, to where it covers the least of it.
#include "ui/scene.hpp"

namespace tarvex {

struct Client;

// A rectangle in screen pixels.
struct ScreenBox {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// The player's own corner of the table, in screen pixels: from the top of the first local
// discard row (the operation buttons lie over it) down to the foot of the hand, across the
// hand's full row. Discard rows behind the first lie above it; a window may cover those when
// the screen leaves no other place.
ScreenBox PlayersCorner(const Client& client);
// How much of the corner the window covers, in square pixels.
double CoveredArea(const Client& client, const SceneWindow& window);
// Moves the window out of the player's corner when its place lies over it; keeps it on the screen.
void PlaceClearOfHand(const Client& client, SceneWindow& window);
// The table window moved by (dx, dy): its floating windows go along.
void MoveFloatingWithTable(Client& client, double dx, double dy);

}  // namespace tarvex
