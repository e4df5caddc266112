/*
 * Keeps the 136 tile images in a z band between the furniture and the buttons, and places them on
 * the table. Bringing to front and sending to back scan every image for the current extreme and
 * step one past it. When that step would leave the band, Renumber first packs all images into
 * consecutive values from the wall layer, keeping their order. Lookups throw std::out_of_range for
 * a missing family or a bad index.
 */
#include "ui/tile_stacking.hpp"

#include <algorithm>
#include <array>
#include <numeric>
#include <stdexcept>
#include <string>

#include "core/client.hpp"
#include "ui/layers.hpp"
#include "ui/scene_names.hpp"

namespace tarvex {
namespace {

// Tiles stack between the furniture and the buttons; when a tile would leave that band the
// order of all 136 is kept and renumbered from the wall layer.
constexpr int kLowestTileZ = layers::kFurniture + 100;
constexpr int kHighestTileZ = layers::kButtons - 1;

ElementFamily& Images(Client& client) {
    ElementFamily* images = client.scene.table.FindFamily(names::kMJImage);
    if (images == nullptr) throw std::out_of_range("no tile images");
    return *images;
}

void Renumber(ElementFamily& images) {
    std::array<std::size_t, kTileImageCount> order{};
    std::iota(order.begin(), order.end(), std::size_t{0});
    // The stable sort keeps images with equal z in index order, so ties resolve the same way each
    // time; ranks 0..135 become kWall..kWall+135.
    std::stable_sort(order.begin(), order.end(), [&images](std::size_t a, std::size_t b) {
        return images.items[a].z < images.items[b].z;
    });
    for (std::size_t rank = 0; rank < order.size(); ++rank)
        images.items[order[rank]].z = layers::kWall + static_cast<int>(rank);
}

}  // namespace

Element& TileImage(Client& client, int image) {
    if (image < 0 || image >= kTileImageCount)
        throw std::out_of_range("tile image " + std::to_string(image));
    return Images(client).items.at(static_cast<std::size_t>(image));
}

void BringTileToFront(Client& client, int image) {
    ElementFamily& images = Images(client);
    Element& tile = TileImage(client, image);
    // Because the scan starts at kLowestTileZ, a tile brought forward lands at least one above the
    // floor of the band.
    int top = kLowestTileZ;
    for (const Element& e : images.items) top = std::max(top, e.z);
    if (top >= kHighestTileZ) {
        Renumber(images);
        // After packing, the highest value is kWall+135, so this tile gets kWall+136.
        top = layers::kWall + kTileImageCount - 1;
    }
    tile.z = top + 1;
}

void SendTileToBack(Client& client, int image) {
    ElementFamily& images = Images(client);
    Element& tile = TileImage(client, image);
    int bottom = kHighestTileZ;
    for (const Element& e : images.items) bottom = std::min(bottom, e.z);
    if (bottom <= kLowestTileZ) {
        Renumber(images);
        // After packing, the lowest value is kWall, so this tile gets kWall-1.
        bottom = layers::kWall;
    }
    tile.z = bottom - 1;
}

void PlaceTile(Client& client, int image, Point at, TileSize size) {
    SetRect(TileImage(client, image), at.left, at.top, size.w, size.h);
}

void CentreTile(Client& client, int image, TileSize size) {
    const LayoutState& l = client.layout;
    // For example, a 48-pixel-wide tile on a 1024-pixel table gets left (1024 - 48) / 2 = 488.
    PlaceTile(client, image, Point{(l.tableWidth - size.w) / 2, (l.tableHeight - size.h) / 2},
              size);
}

}  // namespace tarvex
