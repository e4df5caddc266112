#include "ui/window_placement.hpp"

#include <algorithm>
#include <array>

#include "core/client.hpp"

namespace tarvex {
namespace {

// The corner in design pixels: the row from the first meld tile to past a full hand of kongs and
// the drawn tile, from the first discard row's top (the operation buttons lie below it) to the
// foot of the hand.
constexpr double kCornerLeft = 100;
constexpr double kCornerRight = 835;
constexpr double kFirstDiscardRowTop = 438;
constexpr double kDiscardRowRise = 32;  // each further row lies this much higher
constexpr int kDiscardRowsBehind = 2;   // a hand's discards fill at most three rows
constexpr double kHandFoot = 650;
constexpr double kGap = 6;  // between a moved window and the corner

double Overlap(const ScreenBox& a, double left, double top, double width, double height) {
    const double w = std::min(a.right, left + width) - std::max(a.left, left);
    const double h = std::min(a.bottom, top + height) - std::max(a.top, top);
    return w > 0 && h > 0 ? w * h : 0;
}

}  // namespace

ScreenBox PlayersCorner(const Client& client) {
    const LayoutState& l = client.layout;
    const SceneWindow& table = client.scene.table;
    const double x0 = table.left + l.tableLeft;
    const double y0 = table.top + l.tableTop;
    return ScreenBox{x0 + kCornerLeft * l.HorizontalScale,
                     y0 + kFirstDiscardRowTop * l.VerticalScale - kGap,
                     x0 + kCornerRight * l.HorizontalScale, y0 + kHandFoot * l.VerticalScale};
}

double CoveredArea(const Client& client, const SceneWindow& window) {
    return Overlap(PlayersCorner(client), window.left, window.top, window.width, window.height);
}

void PlaceClearOfHand(const Client& client, SceneWindow& window) {
    const ScreenBox corner = PlayersCorner(client);
    // The second and third discard rows lie behind (above) the first; the row being filled says
    // how far up they reach. A window that cannot help it may cover them, never the rest.
    const double sy = client.layout.VerticalScale;
    const double first = kFirstDiscardRowTop * sy;
    const double rowTop = std::clamp(static_cast<double>(client.table.Players[0].DiscardY),
                                     first - kDiscardRowsBehind * kDiscardRowRise * sy, first);
    const ScreenBox rowsBehind{corner.left, corner.top - (first - rowTop), corner.right,
                               corner.top};
    const ScreenBox all{corner.left, rowsBehind.top, corner.right, corner.bottom};
    const auto cost = [&](double left, double top) {
        constexpr double kHardWeight = 1000;
        return kHardWeight * Overlap(corner, left, top, window.width, window.height) +
               Overlap(rowsBehind, left, top, window.width, window.height);
    };

    const LayoutState& l = client.layout;
    const auto onScreen = [&](double left, double top) {
        const double maxLeft = std::max(0.0, l.screenWidth - window.width);
        const double maxTop = std::max(0.0, l.screenHeight - window.height);
        return std::array<double, 2>{std::clamp(left, 0.0, maxLeft), std::clamp(top, 0.0, maxTop)};
    };
    const auto here = onScreen(window.left, window.top);
    // In order of preference: where the opener put it, above the corner, beside it (right, then
    // left); the first that covers nothing wins, else the one that covers least.
    const std::array<std::array<double, 2>, 4> places{
        here,
        onScreen(window.left, all.top - window.height - kGap),
        onScreen(all.right + kGap, window.top),
        onScreen(all.left - window.width - kGap, window.top),
    };
    std::array<double, 2> best = here;
    double least = -1;
    for (const auto& place : places) {
        const double covered = cost(place[0], place[1]);
        if (least < 0 || covered < least) {
            least = covered;
            best = place;
        }
        if (covered == 0) break;
    }
    window.left = best[0];
    window.top = best[1];
}

void MoveFloatingWithTable(Client& client, double dx, double dy) {
    if (dx == 0 && dy == 0) return;
    for (SceneWindow& window : client.scene.floating) {
        window.left += dx;
        window.top += dy;
    }
}

}  // namespace tarvex
