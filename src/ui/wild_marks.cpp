#include "ui/wild_marks.hpp"

#include <array>

#include "core/client.hpp"
#include "model/table_state.hpp"
#include "model/tile.hpp"
#include "ui/scene_names.hpp"

namespace tarvex {
namespace {

// A tile lying face down shows a back, whatever its record says.
bool ShowsBack(const Element& image) {
    const int index = image.picture - kTilePictureResourceBase;
    if (index < 0 || index >= kTilePictureCount) return true;
    return index % 36 == kUprightBackIndex || index % 36 == kLyingBackIndex;
}

}  // namespace

void MarkWildTiles(Client& client) {
    ElementFamily* images = client.scene.table.FindFamily(names::kMJImage);
    if (images == nullptr) return;
    std::array<bool, 256> wild{};  // by image; the table has 136
    const TileCode wildTile = client.table.WildTile;
    if (wildTile >= 0) {
        // Tile codes travel in 16-bit words of which the low byte counts; a hidden tile (an
        // observer's view of the watched hand) is 0 and never matches.
        for (const Slot& slot : client.table.Players[0].Slots) {
            const bool held = slot.State != slot_state::kEmpty;
            if (held && (slot.Tile & 0xFF) == (wildTile & 0xFF) && slot.Image >= 0 &&
                static_cast<std::size_t>(slot.Image) < wild.size()) {
                wild[static_cast<std::size_t>(slot.Image)] = true;
            }
        }
    }
    for (std::size_t i = 0; i < images->items.size() && i < wild.size(); ++i) {
        Element& image = images->items[i];
        image.wildMark = wild[i] && !ShowsBack(image);
    }
}

}  // namespace tarvex
