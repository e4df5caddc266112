/*
 * Finds the element under a point by scanning every family and keeping the hit with the highest
 * rank of z, then creation order, and decides whether that hit is a tile of the local player's
 * hand.
 */
#include "ui/hit_test.hpp"

#include <tuple>

#include "core/client.hpp"
#include "ui/scene_names.hpp"
#include "ui/tile_images.hpp"

namespace tarvex {

ElementHit TopmostAt(const SceneWindow& window, double x, double y, double tableLeft,
                     double tableTop) {
    ElementHit best;
    // The painter draws by z, then in creation order; the last one drawn is on top.
    std::tuple<int, std::size_t> bestRank{0, 0};
    std::size_t order = 0;
    for (const ElementFamily& family : window.Families()) {
        for (std::size_t i = 0; i < family.items.size(); ++i, ++order) {
            const Element& e = family.items[i];
            if (!e.visible || e.width <= 0 || e.height <= 0) continue;
            const double left = e.inWindowFrame ? e.left : e.left + tableLeft;
            const double top = e.inWindowFrame ? e.top : e.top + tableTop;
            // The box is half-open, so a point on the right or bottom edge falls outside it.
            if (x < left || y < top || x >= left + e.width || y >= top + e.height) continue;
            const std::tuple<int, std::size_t> rank{e.z, order};
            // The first hit is taken whatever its rank, even below z 0. When z ties, the later
            // element wins because its order is larger.
            if (best.family == nullptr || rank > bestRank) {
                best = ElementHit{&family.name, static_cast<int>(i)};
                bestRank = rank;
            }
        }
    }
    return best;
}

bool WantsHandCursor(const Client& client, const ElementHit& hit) {
    return hit.family != nullptr && *hit.family == names::kMJImage &&
           IsInOwnHand(client, hit.index);
}

}  // namespace tarvex
