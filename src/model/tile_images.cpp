/*
 * Shows a picture on one of the table's MJ_Image elements, and finds which hand slot in player
 * record 0 holds a given image.
 */
#include "app/client.hpp"
#include "model/hand.hpp"
#include "ui/picture_tables.hpp"

namespace tarvex {

void SetTilePicture(Client& client, int image, int picture) {
    // Indices outside 0..kTileImageCount-1 or 0..kTilePictureCount-1 return without touching any
    // element.
    if (image < 0 || image >= kTileImageCount || picture < 0 || picture >= kTilePictureCount)
        return;
    Element& tile = client.scene.table.At("MJ_Image", static_cast<std::size_t>(image));
    // A picture the store cannot produce leaves the image as it was, picture and visibility.
    if (!AssignPicture(client, tile, kTilePictureResourceBase + picture)) return;
    tile.visible = true;
}

int OwnHandSlotOf(const Client& client, int image) {
    const PlayerRecord& local = client.table.Players[0];
    // Scans from HandStart to HandStart+HandCount, stopping at kSlotCount and skipping negative
    // slots. The first match wins, and -1 means none.
    for (int i = local.HandStart; i < local.HandStart + local.HandCount && i < kSlotCount; ++i) {
        if (i >= 0 && local.Slots[i].Image == image) return i;
    }
    return -1;
}

bool IsInOwnHand(const Client& client, int image) {
    return OwnHandSlotOf(client, image) >= 0;
}

}  // namespace tarvex
