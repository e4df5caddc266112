/*
 * Computes where the table's tiles stand on screen from design-pixel constants scaled by the
 * layout's HorizontalScale and VerticalScale. ResetTileSteps and ResetRowOrigins store scaled
 * per-view tile steps and hand and discard origins in client state. The hand, meld, leftover, kong
 * and set-aside positions read those stored values, so they reflect the scale in force when the
 * resets last ran. The wall works from the layout alone: WallPosition places each image, and
 * LayOutWall also stacks the images in the order WallStackingOrder replays. A bad view, slot or
 * wall image throws std::out_of_range.
 */
#include "ui/table_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/client.hpp"
#include "ui/layers.hpp"
#include "ui/scene_names.hpp"

namespace tarvex {
namespace {

struct DesignOrigins {
    std::int16_t handX, handY, discardX, discardY;
};
// Hand origin and discard origin of views 0..3 in design pixels.
constexpr std::array<DesignOrigins, 4> kOrigins{{
    {19, 564, 358, 438},
    {163, 192, 287, 238},
    {842, 122, 635, 238},
    {942, 560, 758, 438},
}};

// Upper tile of stack 0 of each wall side, and the lower tile's drop below the upper one.
constexpr std::array<Point, 4> kWallStart{{{809, 476}, {164, 476}, {236, 192}, {748, 192}}};
// Side 0's lower tile sits 22 design pixels below its upper one, side 2's 16, and sides 1 and 3's
// 20.
constexpr std::array<double, 4> kLowerDrop{22, 20, 16, 20};

// std::lround rounds halves away from zero: 57 × 0.75 = 42.75 becomes 43, and 2.5 becomes 3.
std::int16_t Round16(double value) {
    return static_cast<std::int16_t>(std::lround(value));
}

void CheckView(int view) {
    if (view < 0 || view >= kViewCount) throw std::out_of_range("view " + std::to_string(view));
}

void CheckSlot(int slot) {
    if (slot < 0 || slot >= kSlotCount) throw std::out_of_range("slot " + std::to_string(slot));
}

const PlayerRecord& Record(const Client& client, int view) {
    CheckView(view);
    return client.table.Players[static_cast<std::size_t>(view)];
}

// These read without a view check; each caller has already checked the view through Record or
// passes view 0.
double StepWidth(const Client& client, int view) {
    return client.layout.TileStep[static_cast<std::size_t>(view)].w;
}
double StepHeight(const Client& client, int view) {
    return client.layout.TileStep[static_cast<std::size_t>(view)].h;
}

}  // namespace

// Each dimension is scaled by its own axis and rounded: a 36 × 56 design tile at scales 1.5 and
// 0.5 becomes 54 × 28.
TileSize ScaledTileSize(const LayoutState& layout, TileSize design) {
    return TileSize{Round16(design.w * layout.HorizontalScale),
                    Round16(design.h * layout.VerticalScale)};
}

void SetTileStep(Client& client, int view, TileSize design) {
    CheckView(view);
    client.layout.TileStep[static_cast<std::size_t>(view)] = ScaledTileSize(client.layout, design);
}

// Each view's step starts as its wall tile size, scaled; SetTileStep can later replace one view's
// step with another design size.
void ResetTileSteps(Client& client) {
    for (int view = 0; view < kViewCount; ++view)
        SetTileStep(client, view, kWallTileSize[static_cast<std::size_t>(view)]);
}

void ResetRowOrigins(Client& client) {
    const double sx = client.layout.HorizontalScale;
    const double sy = client.layout.VerticalScale;
    for (std::size_t view = 0; view < kOrigins.size(); ++view) {
        PlayerRecord& r = client.table.Players[view];
        r.HandX = Round16(kOrigins[view].handX * sx);
        r.HandY = Round16(kOrigins[view].handY * sy);
        r.DiscardRowX = Round16(kOrigins[view].discardX * sx);
        r.DiscardColumnY = Round16(kOrigins[view].discardY * sy);
        // The current discard position starts at the row origin.
        r.DiscardX = r.DiscardRowX;
        r.DiscardY = r.DiscardColumnY;
    }
}

// Images run side by side, kTilesPerSide per side and two per stack, with the upper tile even and
// the lower odd: image 5 is side 0, stack 2, lower tile.
Point WallPosition(const LayoutState& layout, int image) {
    if (image < 0 || image >= kTileImageCount)
        throw std::out_of_range("wall image " + std::to_string(image));
    const double sx = layout.HorizontalScale;
    const double sy = layout.VerticalScale;
    const int side = image / kTilesPerSide;
    const int stack = (image % kTilesPerSide) / 2;
    const bool lower = image % 2 == 1;
    const auto s = static_cast<std::size_t>(side);
    // The bottom and top sides step by the width of the stack before, which is the side's
    // rounded tile width; the side walls climb in perspective by fixed design steps.
    const double stepWidth = ScaledTileSize(layout, kWallTileSize[s]).w;
    // Example at scale 1: side 1, stack 3 lies at left 164 + 12 = 176 and top 476 − 45 = 431. Side
    // 1 climbs as its stacks go on, while side 3 descends from 192.
    Point p{kWallStart[s].left * sx, kWallStart[s].top * sy};
    switch (side) {
        case 0:
            p.left -= stack * stepWidth;
            break;
        case 1:
            p.left += stack * 4 * sx;
            p.top -= stack * 15 * sy;
            break;
        case 2:
            p.left += stack * stepWidth;
            break;
        default:
            p.left += stack * 4 * sx;
            p.top += stack * 15 * sy;
            break;
    }
    // Continuing the example, side 1 stack 3's lower tile lies at top 431 + 20 = 451.
    if (lower) p.top += kLowerDrop[s] * sy;
    return p;
}

std::array<int, 136> WallStackingOrder() {
    // Replays the bring-to-front and send-to-back steps of the wall build on a back-to-front
    // list; the images start in their creation order (1..135, then 0 brought to the front).
    std::vector<int> order;
    for (int i = 1; i < kTileImageCount; ++i) order.push_back(i);
    order.push_back(0);
    const auto toFront = [&order](int image) {
        order.erase(std::find(order.begin(), order.end(), image));
        order.push_back(image);
    };
    const auto toBack = [&order](int image) {
        order.erase(std::find(order.begin(), order.end(), image));
        order.insert(order.begin(), image);
    };
    for (int side = 0; side < kWallSides; ++side) {
        for (int stack = 0; stack < kStacksPerSide; ++stack) {
            const int upper = side * kTilesPerSide + 2 * stack;
            const int lower = upper + 1;
            // Sides 0 and 2 bring each upper tile forward and send each lower tile to the back.
            // Side 3 brings the lower tile and then the upper forward, so its upper tile ends in
            // front of its lower. Side 1 is left for the pass below.
            if (side == 0 || side == 2) {
                toFront(upper);
                toBack(lower);
            } else if (side == 3) {
                toFront(lower);
                toFront(upper);
            }
        }
    }
    // Images 0 and 2, the upper tiles of side 0's first two stacks, are brought forward again once
    // every side has been passed.
    toFront(0);
    toFront(2);
    // The left side from its far end, so that its near stacks end on top.
    for (int j = 0; j < kStacksPerSide; ++j) {
        // In each pair the odd image comes forward first and the even one after it, so the even
        // one lands in front.
        toFront(67 - 2 * j);
        toFront(66 - 2 * j);
    }
    // Images 69 and 71 go last to the very back, behind every other image.
    toBack(69);
    toBack(71);
    std::array<int, 136> result{};
    // Each step erases an image before reinserting it, so the list holds each image exactly once.
    std::copy(order.begin(), order.end(), result.begin());
    return result;
}

// The kMJImage family is dereferenced without a check and must already exist.
void LayOutWall(Client& client) {
    ElementFamily* images = client.scene.table.FindFamily(names::kMJImage);
    const std::array<int, 136> order = WallStackingOrder();
    for (int image = 0; image < kTileImageCount; ++image) {
        Element& e = images->items.at(static_cast<std::size_t>(image));
        const Point p = WallPosition(client.layout, image);
        const TileSize size = ScaledTileSize(
            client.layout, kWallTileSize[static_cast<std::size_t>(image / kTilesPerSide)]);
        e.left = p.left;
        e.top = p.top;
        e.width = size.w;
        e.height = size.h;
    }
    // Rank r in the back-to-front order gets layer kWall + r, so later entries get higher layers.
    for (std::size_t rank = 0; rank < order.size(); ++rank) {
        images->items.at(static_cast<std::size_t>(order[rank])).z =
            layers::kWall + static_cast<int>(rank);
    }
}

// View 0 runs right one step per slot and view 2 runs left. Views 1 and 3 slant, moving 5 scaled
// pixels left and half a step down (view 1) or up (view 3) per slot. View 3 starts one slot out.
// Example: view 0 with HandX 19 and a step of 40 puts slot 3 at left 139.
Point HandPosition(const Client& client, int view, int slot) {
    const PlayerRecord& r = Record(client, view);
    CheckSlot(slot);
    const double sx = client.layout.HorizontalScale;
    const double w = StepWidth(client, view);
    switch (view) {
        case 0:
            return {r.HandX + slot * w, static_cast<double>(r.HandY)};
        case 1:
            return {r.HandX - 5 * sx * slot, r.HandY + slot * w / 2};
        case 2:
            return {r.HandX - slot * w, static_cast<double>(r.HandY)};
        default:
            return {r.HandX - 5 * sx * (slot + 1), r.HandY - (slot + 1) * w / 2};
    }
}

// Offset from the slot's hand place: half a step right for view 0, and 10 scaled pixels down, left
// or up for views 1, 2 and 3.
Point DrawnTilePosition(const Client& client, int view, int slot) {
    Point p = HandPosition(client, view, slot);
    const double sx = client.layout.HorizontalScale;
    const double sy = client.layout.VerticalScale;
    switch (view) {
        case 0:
            p.left += StepWidth(client, 0) / 2;
            break;
        case 1:
            p.top += 10 * sy;
            break;
        case 2:
            p.left -= 10 * sx;
            break;
        default:
            p.top -= 10 * sy;
            break;
    }
    return p;
}

// View 0 starts one slot in and steps 2 scaled pixels less than a tile, so neighbouring tiles
// overlap; with HandX 19, step 40 and scale 1, slot 2 lies at 19 + 3 × 38 = 133. Views 1 and 3
// step by the tile height less 17 scaled pixels.
Point MeldPosition(const Client& client, int view, int slot) {
    const PlayerRecord& r = Record(client, view);
    CheckSlot(slot);
    const double sx = client.layout.HorizontalScale;
    const double sy = client.layout.VerticalScale;
    const double w = StepWidth(client, view);
    const double h = StepHeight(client, view);
    switch (view) {
        case 0:
            return {r.HandX + (slot + 1) * (w - 2 * sx), static_cast<double>(r.HandY)};
        case 1:
            return {r.HandX - 5 * sx * slot, r.HandY + slot * (h - 17 * sy)};
        case 2:
            return {r.HandX - slot * w, static_cast<double>(r.HandY)};
        default:
            return {r.HandX - 5 * sx * slot - 10 * sx, r.HandY - slot * (h - 17 * sy)};
    }
}

Point ClaimLeftoverPosition(const Client& client, int view, int slot) {
    const PlayerRecord& r = Record(client, view);
    CheckSlot(slot);
    const double sx = client.layout.HorizontalScale;
    const double w = StepWidth(client, view);
    // The local hand re-lays itself; its leftover simply stands apart like a fresh draw.
    if (view == 0) return DrawnTilePosition(client, 0, slot);
    // View 2's leftover stands 1.3 steps past the slot, a 0.3-step gap beyond where slot + 1 would
    // lie.
    if (view == 2) return {r.HandX - (slot + 1.3) * w, static_cast<double>(r.HandY)};
    // Views 1 and 3 are placed from the tile before, and slot 0 has none, so it throws.
    if (slot == 0) throw std::out_of_range("no slot before slot 0");
    // Placed from where the previous tile actually lies; without an image there, from where it
    // would lie.
    Point before = HandPosition(client, view, slot - 1);
    const std::int16_t image = r.Slots[static_cast<std::size_t>(slot - 1)].Image;
    if (image >= 0 && image < kTileImageCount) {
        const Element& e = client.scene.table.At(names::kMJImage, static_cast<std::size_t>(image));
        before = {e.left, e.top};
    }
    // The leftover lies 0.65 of a step along the side from the previous tile and 5 scaled pixels
    // left of it: downwards for view 1, upwards for view 3.
    const double along = 0.65 * w;
    return {before.left - 5 * sx, view == 1 ? before.top + along : before.top - along};
}

// Raised 18 scaled pixels above the given meld slot.
Point KongTopPosition(const Client& client, int view, int middleSlot) {
    Point p = MeldPosition(client, view, middleSlot);
    p.top -= 18 * client.layout.VerticalScale;
    return p;
}

// Pile entry n rises 18 scaled pixels per entry from its base; n is not range-checked. View 0's
// base is the hand origin, moved one step less 5 pixels right for the wild pile, and other views
// use meld slot 1 or 0. Example: view 0, n 2, scale 1 gives top HandY − 36.
Point SetAsidePosition(const Client& client, int view, bool wildPile, int n) {
    const PlayerRecord& r = Record(client, view);
    const double sx = client.layout.HorizontalScale;
    Point base;
    if (view == 0) {
        base = {static_cast<double>(r.HandX), static_cast<double>(r.HandY)};
        if (wildPile) base.left += StepWidth(client, 0) - 5 * sx;
    } else {
        base = MeldPosition(client, view, wildPile ? 1 : 0);
    }
    base.top -= 18.0 * n * client.layout.VerticalScale;
    return base;
}

}  // namespace tarvex
