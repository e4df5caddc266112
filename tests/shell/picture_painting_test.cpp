// The renderer draws an element's picture stretched to the element, the table picture under
// everything, and nothing for a number the store does not hold.
#include <gtest/gtest.h>

#include <QPainter>

#include "platform/qt/render/picture_store.hpp"
#include "platform/qt/render/scene_painter.hpp"
#include "ui/scene.hpp"

namespace tarvex {
namespace {

SceneWindow Window() {
    SceneWindow window("Probe");
    window.width = 200;
    window.height = 150;
    return window;
}

Element& AddImage(SceneWindow& window, const char* family, int picture, QRectF r, int z = 0) {
    Element& e = window.AddFamily(family, 1, z).items[0];
    e.picture = picture;
    e.left = r.left();
    e.top = r.top();
    e.width = r.width();
    e.height = r.height();
    e.visible = true;
    return e;
}

QImage Paint(const SceneWindow& window, qt::PictureStore& store, const QImage* background,
             QRectF area = {}) {
    QImage image(200, 150, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    qt::PaintSceneWindow(painter, window, area, &store, background);
    return image;
}

TEST(PicturePainting, APictureIsStretchedToItsElement) {
    qt::PictureStore store;
    SceneWindow window = Window();
    // The large red dragon (50 × 77) drawn at a wall tile's reduced size.
    AddImage(window, "MJ_Image", 349, QRectF(20.4, 10.2, 28.1, 39));
    const QImage painted = Paint(window, store, nullptr);
    // Snapped to whole pixels: left 20, top 10, right round(48.5) = 49, bottom round(49.2) = 49,
    // so the picture is stretched to 29 × 39. Compare the opaque middle of the face.
    const QImage& cached = store.Stretched(349, 29, 39);
    ASSERT_FALSE(cached.isNull());
    for (int y = 5; y < 35; y += 6) {
        for (int x = 5; x < 24; x += 6) {
            EXPECT_EQ(painted.pixel(20 + x, 10 + y), cached.pixel(x, y)) << x << "," << y;
        }
    }
    EXPECT_EQ(cached.size(), QSize(29, 39));
    // Outside the element the felt colour stays.
    EXPECT_EQ(painted.pixel(150, 120), QColor(22, 92, 58).rgb());
}

TEST(PicturePainting, AMissingNumberDrawsNothing) {
    qt::PictureStore store;
    SceneWindow window = Window();
    AddImage(window, "ImCmd", 865, QRectF(10, 10, 16, 14));
    EXPECT_EQ(Paint(window, store, nullptr), Paint(Window(), store, nullptr));
}

TEST(PicturePainting, TheTablePictureLiesUnderTheElementsAtTheTableCorner) {
    qt::PictureStore store;
    QImage background(100, 80, QImage::Format_ARGB32_Premultiplied);
    background.fill(QColor(200, 10, 10));
    SceneWindow window = Window();
    AddImage(window, "Tou", 191, QRectF(0, 0, 30, 30));
    // Table area at (8, 20), as on a framed window; the background covers 100 × 80 of it.
    const QImage painted = Paint(window, store, &background, QRectF(8, 20, 150, 120));
    EXPECT_EQ(painted.pixel(8 + 60, 20 + 60), QColor(200, 10, 10).rgb());
    EXPECT_EQ(painted.pixel(8 + 120, 20 + 100), QColor(22, 92, 58).rgb());  // beyond the picture
    EXPECT_EQ(painted.pixel(2, 2), QColor(Qt::black).rgb());                // outside the area
    // The avatar covers the background at its place in the table area.
    EXPECT_EQ(painted.pixel(8 + 15, 20 + 15), store.Stretched(191, 30, 30).pixel(15, 15));
}

TEST(PicturePainting, AnElementWithoutAResourceShowsItsDesignPicture) {
    qt::PictureStore store;
    SceneWindow window = Window();
    Element& plaque = AddImage(window, "WildPlaque", 0, QRectF(100, 10, 38, 62));
    plaque.designPicture = "wild_plaque";
    Element& unknown = AddImage(window, "Bird", 0, QRectF(10, 80, 40, 40));
    unknown.designPicture = "no_such_picture";
    const QImage painted = Paint(window, store, nullptr);
    const QImage& stretched = store.StretchedDesign("wild_plaque", 38, 62);
    ASSERT_EQ(stretched.size(), QSize(38, 62));
    EXPECT_EQ(painted.pixel(100 + 19, 10 + 30), stretched.pixel(19, 30));
    EXPECT_EQ(painted.pixel(100 + 19, 10 + 5), stretched.pixel(19, 5));
    EXPECT_EQ(painted.pixel(30, 100), QColor(22, 92, 58).rgb());  // a missing name draws nothing
}

TEST(PicturePainting, AWildTileCarriesItsBadgeAtTheTopRightCornerOnly) {
    qt::PictureStore store;
    SceneWindow plain = Window();
    AddImage(plain, "MJ_Image", 349, QRectF(60, 40, 48, 78));
    SceneWindow wild = Window();
    AddImage(wild, "MJ_Image", 349, QRectF(60, 40, 48, 78)).wildMark = true;
    const QImage without = Paint(plain, store, nullptr);
    const QImage with = Paint(wild, store, nullptr);
    // The badge's red disc stands astride the tile's top right corner; the rest of the face is
    // untouched.
    int red = 0;
    for (int y = 40 - 8; y < 40 + 12; ++y) {
        for (int x = 60 + 48 - 20; x < 60 + 48; ++x) {
            const QColor px(with.pixel(x, y));
            red += px.red() > 150 && px.green() < 90 && px.blue() < 90 ? 1 : 0;
        }
    }
    EXPECT_GT(red, 80) << "a red disc at the corner";
    EXPECT_NE(with.pixel(60 + 48 - 4, 40 + 4), without.pixel(60 + 48 - 4, 40 + 4));
    for (int y = 30; y < 78; y += 6) {
        for (int x = 2; x < 46; x += 6) {
            EXPECT_EQ(with.pixel(60 + x, 40 + y), without.pixel(60 + x, 40 + y)) << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace tarvex
