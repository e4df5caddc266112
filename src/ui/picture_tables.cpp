/*
 * Fills the client's picture tables from fixed resource number ranges and keeps a bitmap of which
 * resource numbers exist. The constructor seeds the bitmap from the catalogue,
 * SetAvailablePictures replaces it, and AssignPicture checks it before it changes an element.
 */
#include "ui/picture_tables.hpp"

#include "core/client.hpp"
#include "model/tile.hpp"
#include "ui/picture_catalogue.hpp"
#include "ui/scene.hpp"

namespace tarvex {

PictureTables::PictureTables() : available(kHighestPictureNumber + 1, false) {
    for (const PictureSpec& spec : PictureCatalogue())
        available[static_cast<std::size_t>(spec.number)] = true;
}

void BuildPictureTables(Client& client) {
    PictureTables& t = client.pictures;
    const bool reduced = client.layout.ReducedLayout;
    for (int i = 0; i < 20; ++i) {
        // The reduced layout keeps 发送 and takes the small versions of the other buttons.
        t.ButtonPictures[static_cast<std::size_t>(i)] = reduced && i >= 2 ? 379 + i : 101 + i;
    }
    for (int set = 0; set <= 4; ++set) {
        for (int group = 0; group <= 3; ++group) {
            for (int rank = 1; rank <= 9; ++rank) {
                // Groups 0 to 3 with ranks 1 to 9 cover indices 0 to 35 of each set. For example,
                // set 1, group 2, rank 3 gives p = 36 + 18 + 2 = 56.
                const int p = 36 * set + 9 * group + rank - 1;
                t.TilePictures[static_cast<std::size_t>(p)] = kTilePictureResourceBase + p;
            }
        }
    }
    for (int i = 0; i < 18; ++i)
        t.OperationPictures[static_cast<std::size_t>(i)] = kOperationPictureFirst + i;
    for (int i = 0; i < 16; ++i)
        t.DicePictures[static_cast<std::size_t>(i)] = kDicePictureFirst + i;
    for (int i = 0; i < 8; ++i) t.ActionCaptionPictures[static_cast<std::size_t>(i)] = 183 + i;
    // Avatars 0..9 are male (191..200), 10..19 female (401..410).
    for (int i = 0; i < 20; ++i)
        t.AvatarPictures[static_cast<std::size_t>(i)] = i < 10 ? 191 + i : 391 + i;
    for (int i = 0; i < 8; ++i)
        t.DialogPictures[static_cast<std::size_t>(i)] = kDialogPictureFirst + i;
    for (int i = 0; i < 4; ++i) t.CompassPictures[static_cast<std::size_t>(i)] = 126 + i;
    for (int i = 0; i < 16; ++i) t.VideoToolPictures[static_cast<std::size_t>(i)] = 850 + i;
    for (int i = 0; i < 6; ++i) t.VideoFramePictures[static_cast<std::size_t>(i)] = 870 + i;
}

void SetAvailablePictures(Client& client, std::span<const int> numbers) {
    std::vector<bool>& available = client.pictures.available;
    available.assign(kHighestPictureNumber + 1, false);
    for (int n : numbers) {
        // Numbers outside 1 to kHighestPictureNumber are dropped without error, and a duplicate
        // just sets the same bit again.
        if (n > 0 && n <= kHighestPictureNumber) available[static_cast<std::size_t>(n)] = true;
    }
}

bool PictureAvailable(const Client& client, int number) {
    const std::vector<bool>& available = client.pictures.available;
    // The size check guards against numbers beyond the reach of the bitmap.
    return number > 0 && static_cast<std::size_t>(number) < available.size() &&
           available[static_cast<std::size_t>(number)];
}

bool AssignPicture(const Client& client, Element& element, int number) {
    if (!PictureAvailable(client, number)) return false;
    element.picture = number;
    return true;
}

}  // namespace tarvex
