#pragma once
// Where tile images go: the wall, the hand rows, the melds, the tiles that stand apart and the
// set-aside piles. Everything is in pixels of the table area, derived from the 1024 × 768 design
// and the current scales; x and widths scale with HorizontalScale, y and heights with
// VerticalScale.
#include <array>
#include <cstdint>

#include "ui/layout_state.hpp"

namespace tarvex {

struct Client;

struct Point {
    double left = 0;
    double top = 0;
};

inline constexpr int kWallSides = 4;
inline constexpr int kStacksPerSide = 17;
inline constexpr int kTilesPerSide = 34;

// Design sizes (before scaling) the turn handlers switch TileStep between.
inline constexpr std::array<TileSize, 4> kWallTileSize{{{36, 50}, {48, 35}, {30, 36}, {48, 35}}};
inline constexpr std::array<TileSize, 4> kHandTileSize{{{48, 78}, {35, 66}, {37, 50}, {35, 66}}};
inline constexpr std::array<TileSize, 4> kMeldTileSize{{{45, 60}, {45, 35}, {34, 40}, {45, 35}}};
inline constexpr std::array<TileSize, 4> kDiscardTileSize{{{36, 50}, {48, 35}, {30, 36}, {48, 35}}};

// A design size scaled and rounded to whole pixels, as TileStep keeps it.
TileSize ScaledTileSize(const LayoutState& layout, TileSize design);
// TileStep[view] := the design size scaled.
void SetTileStep(Client& client, int view, TileSize design);
// Every view back to its wall tile size (the table reset).
void ResetTileSteps(Client& client);
// Hand and discard origins of every record, scaled and rounded; DiscardX/Y := the discard origin.
void ResetRowOrigins(Client& client);

// Top-left corner of a wall image (0..135): side i div 34, stack (i mod 34) div 2, even = the
// upper tile.
Point WallPosition(const LayoutState& layout, int image);
// Places all 136 images on the wall with their side's tile size and sets their stacking order
// (near stacks cover far ones, upper tiles cover lower ones). Visibility and pictures are left
// alone: the wall-building animation shows them.
void LayOutWall(Client& client);
// The 136 images from back to front as the wall leaves them.
std::array<int, 136> WallStackingOrder();

// Slot i of the view's row as a hand tile, with the view's current TileStep.
Point HandPosition(const Client& client, int view, int slot);
// Slot i of the view's row as a meld tile, with the view's current TileStep.
Point MeldPosition(const Client& client, int view, int slot);
// A freshly drawn tile that stands apart from the hand: its slot position moved further along
// the row (view 0 half a tile right, the others 10 design pixels).
Point DrawnTilePosition(const Client& client, int view, int slot);
// After a chow or pung by views 1..3, the hand tile moved to slot e (just past the hand) stands
// apart: placed from the image in slot e - 1 (views 1 and 3) or from the origin (view 2).
Point ClaimLeftoverPosition(const Client& client, int view, int slot);
// The fourth tile of a kong lies over the meld's middle tile, 18 design pixels higher.
Point KongTopPosition(const Client& client, int view, int middleSlot);
// The n-th tile (0, 1, ...) of the view's pile of set-aside red dragons or wild tiles.
Point SetAsidePosition(const Client& client, int view, bool wildPile, int n);

}  // namespace tarvex
