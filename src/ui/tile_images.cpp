/*
 * Keeps the tile images in step with the model. SetTilePicture checks both indices and shows an
 * image only once its picture is set. SortHand sorts a player's hand slots and repaints them
 * through SetTilePicture. The two lookups map an image back to a slot of the local hand.
 */
#include "ui/tile_images.hpp"

#include "core/client.hpp"
#include "ui/picture_tables.hpp"
#include "ui/scene_names.hpp"

namespace tarvex {

void SetTilePicture(Client& client, int image, int picture) {
    if (image < 0 || image >= kTileImageCount || picture < 0 || picture >= kTilePictureCount)
        return;
    Element& tile = client.scene.table.At(names::kMJImage, static_cast<std::size_t>(image));
    // A picture the store cannot produce leaves the image as it was, picture and visibility.
    if (!AssignPicture(client, tile, kTilePictureResourceBase + picture)) return;
    tile.visible = true;
}

// Players.at throws for a view outside the players. `before` is indexed by absolute slot index,
// starting at HandStart.
void SortHand(Client& client, int view, int count) {
    PlayerRecord& record = client.table.Players.at(static_cast<std::size_t>(view));
    const TileCode wild = client.table.WildTile;
    const auto before = SortHandTiles(record, wild, count);
    const bool onlyChanged = view == 0 && wild > 0;
    for (int i = record.HandStart; i < record.HandStart + count; ++i) {
        const Slot& slot = record.Slots[i];
        // Only the local view with a wild tile above zero skips a slot whose tile is the same as
        // before the sort; every other call repaints all count slots.
        if (onlyChanged && slot.Tile == before[i]) continue;
        int picture = PictureIndex(slot.Tile, view);
        // The local hand takes its pictures from its own set, not from the set for view 0.
        if (view == 0) picture = PictureIndex(slot.Tile, kLocalHandSet);
        SetTilePicture(client, slot.Image, picture);
    }
}

int OwnHandSlotOf(const Client& client, int image) {
    return HandSlotOf(client.table.Players[0], image);
}

bool IsInOwnHand(const Client& client, int image) {
    return OwnHandSlotOf(client, image) >= 0;
}

}  // namespace tarvex
