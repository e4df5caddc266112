// Decoding from memory, the caches by number and by size, and the failure of a number the
// program does not carry.
#include <gtest/gtest.h>

#include "platform/qt/render/picture_store.hpp"
#include "ui/picture_catalogue.hpp"

namespace {

using tarvex::qt::PictureStore;

TEST(PictureStore, ResourcePictureDecodesGifAndJpegFromMemory) {
    PictureStore store;
    // Number 870 is one of the catalogue's JPEG pictures and 349 one of its GIFs, so this test
    // covers both decoders.
    const QImage& frame = store.ResourcePicture(870);
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(frame.size(), QSize(175, 138));
    const QImage& dragon = store.ResourcePicture(349);
    ASSERT_FALSE(dragon.isNull());
    EXPECT_EQ(dragon.size(), QSize(50, 77));
    // A tile's rounded corner is transparent, its face opaque.
    EXPECT_EQ(qAlpha(dragon.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(dragon.pixel(25, 40)), 255);
}

TEST(PictureStore, AMissingNumberFailsAndIsLookedUpOnce) {
    PictureStore store;
    // 865, 0 and 121 have no catalogue entry; -3 and 100000 lie outside its range. Stretched must
    // fail for them too, without first needing a picture.
    for (int missing : {865, 0, -3, 121, 100000}) {
        EXPECT_TRUE(store.ResourcePicture(missing).isNull()) << missing;
        EXPECT_TRUE(store.Stretched(missing, 30, 40).isNull()) << missing;
    }
    // A failed lookup is counted once, so asking again for 865 must leave the count where it is.
    const std::size_t decodes = store.DecodeCount();
    store.ResourcePicture(865);
    EXPECT_EQ(store.DecodeCount(), decodes);
}

TEST(PictureStore, DecodesEachNumberOnceAndStretchesPerSize) {
    PictureStore store;
    const QImage* first = &store.ResourcePicture(250);
    EXPECT_EQ(store.DecodeCount(), 1u);
    // Repeat requests return the cached object itself, which is why the addresses can be compared.
    EXPECT_EQ(&store.ResourcePicture(250), first);
    const QImage& wall = store.Stretched(250, 36, 50);
    EXPECT_EQ(wall.size(), QSize(36, 50));
    const QImage& reduced = store.Stretched(250, 28, 39);
    EXPECT_EQ(reduced.size(), QSize(28, 39));
    // Each width × height is cached on its own, so 36 × 50 and 28 × 39 live side by side.
    EXPECT_EQ(&store.Stretched(250, 36, 50), &wall);
    EXPECT_EQ(store.DecodeCount(), 1u);
    // A zero width gives a null image rather than an empty stretch.
    EXPECT_TRUE(store.Stretched(250, 0, 10).isNull());
}

TEST(PictureStore, PrefetchedPicturesAreTakenOverWithoutDecodingAgain) {
    // A second store decodes independently and serves as the reference.
    PictureStore fresh;
    PictureStore store;
    store.ResourcePicture(250);
    // Repeats and what is decoded already are left out; a number without a picture stays null.
    store.PrefetchPictures({349, 250, 349, 865});
    // 250 decoded earlier counts 1, then 349 and 865 add one each, making 3. The repeated 349 and
    // the 250 already held add nothing.
    EXPECT_EQ(store.DecodeCount(), 3u);
    EXPECT_EQ(store.ResourcePicture(349), fresh.ResourcePicture(349));
    EXPECT_TRUE(store.ResourcePicture(865).isNull());
    EXPECT_EQ(store.Stretched(349, 36, 50), fresh.Stretched(349, 36, 50));
    EXPECT_EQ(store.DecodeCount(), 3u);
}

TEST(PictureStore, NumbersListsTheWholeCatalogue) {
    std::vector<int> designed;
    for (const tarvex::PictureSpec& spec : tarvex::PictureCatalogue())
        designed.push_back(spec.number);
    // The comparison is order-sensitive, so Numbers must keep the catalogue's order.
    EXPECT_EQ(PictureStore::Numbers(), designed);
}

TEST(PictureStore, DesignPictures) {
    PictureStore store;
    // Design pictures are looked up by name, apart from the numbered resources.
    EXPECT_EQ(store.Design("table_1024x768").size(), QSize(1024, 768));
    EXPECT_EQ(store.Design("table_800x600").size(), QSize(800, 600));
    EXPECT_EQ(store.Design("skin").size(), QSize(46, 220));
    EXPECT_TRUE(store.Design("no_such_picture").isNull());
}

}  // namespace
