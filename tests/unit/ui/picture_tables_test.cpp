// The picture tables in both layouts, and what happens when a picture cannot be produced.
#include <gtest/gtest.h>

#include <set>

#include "core/client.hpp"
#include "fakes.hpp"
#include "model/tile.hpp"
#include "ui/picture_catalogue.hpp"
#include "ui/picture_tables.hpp"
#include "ui/tile_images.hpp"

namespace tarvex {
namespace {

using testing::Harness;

PictureTables Built(bool reduced) {
    Harness h;
    h.c().layout.ReducedLayout = reduced;
    BuildPictureTables(h.c());
    return h.c().pictures;
}

TEST(PictureTables, DesignedEntries) {
    const PictureTables full = Built(false);
    const PictureTables small = Built(true);
    EXPECT_EQ(full.TilePictures[148], 349);  // the large red dragon of set 4
    EXPECT_EQ(full.TilePictures[7], 208);    // the upright back of set 0
    EXPECT_EQ(full.TilePictures[0], 201);
    EXPECT_EQ(full.TilePictures[179], 380);
    EXPECT_EQ(full.ButtonPictures[2], 103);
    EXPECT_EQ(small.ButtonPictures[2], 381);
    EXPECT_EQ(full.ButtonPictures[19], 120);
    EXPECT_EQ(small.ButtonPictures[19], 398);
    for (const PictureTables* t : {&full, &small}) {
        EXPECT_EQ(t->ButtonPictures[0], 101);
        EXPECT_EQ(t->ButtonPictures[1], 102);
    }
    EXPECT_EQ(full.AvatarPictures[9], 200);
    EXPECT_EQ(full.AvatarPictures[10], 401);
    EXPECT_EQ(full.AvatarPictures[19], 410);
    EXPECT_EQ(full.OperationPictures[0], 141);
    EXPECT_EQ(full.OperationPictures[17], 158);
    EXPECT_EQ(full.DicePictures[15], 176);
    EXPECT_EQ(full.ActionCaptionPictures[7], 190);
    EXPECT_EQ(full.DialogPictures[7], 137);
    EXPECT_EQ(full.CompassPictures[3], 129);
    EXPECT_EQ(full.VideoToolPictures[15], 865);
    EXPECT_EQ(full.VideoFramePictures[0], 870);
    EXPECT_EQ(full.VideoFramePictures[5], 875);
}

// Every entry of every table but the one deliberate gap names a picture the program carries,
// and the tables differ between the layouts only in the bar buttons 2..19.
TEST(PictureTables, EveryEntryNamesACarriedPictureExceptVideoToolFifteen) {
    for (bool reduced : {false, true}) {
        const PictureTables t = Built(reduced);
        std::vector<int> all;
        auto add = [&all](const auto& table) { all.insert(all.end(), table.begin(), table.end()); };
        add(t.ButtonPictures);
        add(t.TilePictures);
        add(t.OperationPictures);
        add(t.DicePictures);
        add(t.ActionCaptionPictures);
        add(t.AvatarPictures);
        add(t.DialogPictures);
        add(t.CompassPictures);
        add(t.VideoToolPictures);
        add(t.VideoFramePictures);
        std::set<int> missing;
        for (int n : all) {
            if (FindPictureSpec(n) == nullptr) missing.insert(n);
        }
        EXPECT_EQ(missing, std::set<int>{865}) << "reduced " << reduced;
    }
}

TEST(PictureTables, TilePicturesFollowThePictureIndexOfEveryCode) {
    const PictureTables t = Built(false);
    for (int set = 0; set <= 4; ++set) {
        for (int code : {0x11, 0x17, 0x21, 0x29, 0x41, 0x49, 0x81, 0x89}) {
            EXPECT_EQ(t.TilePictures[static_cast<std::size_t>(
                          PictureIndex(static_cast<TileCode>(code), set))],
                      201 + 36 * set + 9 * SuitIndex(static_cast<std::uint8_t>(code >> 4)) +
                          (code & 15) - 1);
        }
    }
}

TEST(PictureAvailability, StartsAsTheCatalogueAndFollowsTheStore) {
    Harness h;
    Client& c = h.c();
    EXPECT_TRUE(PictureAvailable(c, 201));
    EXPECT_TRUE(PictureAvailable(c, 875));
    EXPECT_FALSE(PictureAvailable(c, 865));
    for (int n : {-1, 0, 121, 876, 100000}) EXPECT_FALSE(PictureAvailable(c, n)) << n;
    const std::vector<int> store{101, 201, 875, 999999, -4};
    SetAvailablePictures(c, store);
    EXPECT_TRUE(PictureAvailable(c, 101));
    EXPECT_TRUE(PictureAvailable(c, 875));
    EXPECT_FALSE(PictureAvailable(c, 202));
}

TEST(PictureAvailability, AMissingNumberLeavesTheElementAsItWas) {
    Harness h;
    Client& c = h.c();
    Element tool;
    tool.picture = 850;
    EXPECT_FALSE(AssignPicture(c, tool, 865));
    EXPECT_EQ(tool.picture, 850);
    EXPECT_TRUE(AssignPicture(c, tool, 864));
    EXPECT_EQ(tool.picture, 864);
}

TEST(PictureAvailability, SetTilePictureKeepsPictureAndVisibilityWhenThePictureIsMissing) {
    Harness h;
    Client& c = h.c();
    Element& tile = c.scene.table.At("MJ_Image", 12);
    SetTilePicture(c, 12, 40);
    ASSERT_EQ(tile.picture, 241);
    tile.visible = false;  // hidden since
    std::vector<int> store;
    for (const PictureSpec& spec : PictureCatalogue()) {
        if (spec.number != 201 + 41) store.push_back(spec.number);
    }
    SetAvailablePictures(c, store);
    SetTilePicture(c, 12, 41);
    EXPECT_EQ(tile.picture, 241);
    EXPECT_FALSE(tile.visible);
    SetTilePicture(c, 12, 42);
    EXPECT_EQ(tile.picture, 243);
    EXPECT_TRUE(tile.visible);
}

}  // namespace
}  // namespace tarvex
