// The compiled picture store holds exactly the designed pictures, each in its designed format
// and natural size, and nothing under a number the design leaves out.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QResource>

#include <set>

#include "platform/qt/render/picture_store.hpp"
#include "ui/picture_catalogue.hpp"

namespace {

using namespace tarvex;

QByteArray Bytes(const QString& path) {
    QResource resource(path);
    if (!resource.isValid()) return {};
    return resource.uncompressedData();
}

QSize NaturalSize(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    return reader.size();
}

TEST(PictureResources, EveryNumberIsThereInItsFormatAndSize) {
    qt::InitPictureResources();
    int gifs = 0, jpegs = 0;
    for (const PictureSpec& spec : PictureCatalogue()) {
        SCOPED_TRACE(spec.number);
        const QByteArray bytes = Bytes(QString(":/pictures/%1").arg(spec.number));
        ASSERT_FALSE(bytes.isEmpty());
        if (spec.format == PictureFormat::Gif) {
            EXPECT_TRUE(bytes.startsWith("GIF89a"));
            ++gifs;
        } else {
            EXPECT_TRUE(bytes.startsWith("\xFF\xD8\xFF"));
            ++jpegs;
        }
        EXPECT_EQ(NaturalSize(bytes), QSize(spec.width, spec.height));
        QImage image;
        EXPECT_TRUE(image.loadFromData(bytes)) << "does not decode";
    }
    EXPECT_EQ(gifs, 310);
    EXPECT_EQ(jpegs, 6);
}

TEST(PictureResources, TheStoreHoldsNothingBeyondTheCatalogue) {
    qt::InitPictureResources();
    std::set<int> designed;
    for (const PictureSpec& spec : PictureCatalogue()) designed.insert(spec.number);
    std::set<int> stored;
    for (const QString& name : QDir(":/pictures").entryList(QDir::Files)) {
        bool ok = false;
        const int number = name.toInt(&ok);
        EXPECT_TRUE(ok) << name.toStdString();
        stored.insert(number);
    }
    EXPECT_EQ(stored, designed);
    EXPECT_EQ(stored.size(), 316u);
    EXPECT_EQ(stored.count(865), 0u);
    EXPECT_FALSE(QResource(":/pictures/865").isValid());
    EXPECT_EQ(FindPictureSpec(865), nullptr);
}

TEST(PictureResources, DesignedSpotChecks) {
    struct Case {
        int number, width, height;
        PictureFormat format;
    };
    const Case cases[] = {
        {870, 175, 138, PictureFormat::Jpeg},  // the small video frame
        {875, 339, 266, PictureFormat::Jpeg},
        {349, 50, 77, PictureFormat::Gif},  // the large red dragon of the hand
        {208, 50, 77, PictureFormat::Gif},  // upright back of set 0
        {209, 38, 56, PictureFormat::Gif},  // lying back of set 0
        {280, 34, 50, PictureFormat::Gif},  // upright back of set 2
        {237, 59, 46, PictureFormat::Gif},  // a face of set 1
        {101, 48, 30, PictureFormat::Gif},
        {381, 43, 24, PictureFormat::Gif},
        {156, 70, 28, PictureFormat::Gif},
        {134, 64, 26, PictureFormat::Gif},
        {860, 17, 16, PictureFormat::Gif},
        {401, 85, 90, PictureFormat::Gif},
    };
    for (const Case& c : cases) {
        const PictureSpec* spec = FindPictureSpec(c.number);
        ASSERT_NE(spec, nullptr) << c.number;
        EXPECT_EQ(spec->width, c.width) << c.number;
        EXPECT_EQ(spec->height, c.height) << c.number;
        EXPECT_EQ(spec->format, c.format) << c.number;
    }
    for (int missing : {0, 100, 121, 138, 159, 177, 399, 411, 849, 865, 869, 876}) {
        EXPECT_EQ(FindPictureSpec(missing), nullptr) << missing;
    }
}

// Mean saturation and brightness over a picture's opaque pixels.
struct Vividness {
    double saturation = 0;
    double value = 0;
};

Vividness VividnessOf(const QImage& image) {
    Vividness v;
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() < 128) continue;
            v.saturation += c.hsvSaturationF();
            v.value += c.valueF();
            ++n;
        }
    }
    if (n > 0) {
        v.saturation /= n;
        v.value /= n;
    }
    return v;
}

TEST(PictureResources, IdleOperationButtonsLookOffAgainstOfferedOnes) {
    // The table shows the normal look (141 + 3b) on a button the offer does not list and the
    // hover look (142 + 3b) on one it lists: a player must tell them apart at a glance.
    qt::PictureStore store;
    for (int b = 0; b < 5; ++b) {
        SCOPED_TRACE(b);
        const Vividness idle = VividnessOf(store.ResourcePicture(141 + 3 * b));
        const Vividness offered = VividnessOf(store.ResourcePicture(142 + 3 * b));
        EXPECT_LT(idle.saturation, offered.saturation * 0.5);
        EXPECT_LT(idle.value, offered.value * 0.8);
    }
}

TEST(PictureResources, WindowDesignPictures) {
    qt::InitPictureResources();
    struct Case {
        const char* name;
        int width, height;
    };
    const Case cases[] = {
        {"table_1024x768", 1024, 768}, {"table_800x600", 800, 600}, {"skin", 46, 220},
        {"close_normal", 16, 16},      {"close_hover", 16, 16},     {"close_pressed", 16, 16},
        {"min_normal", 16, 16},        {"min_hover", 16, 16},       {"min_pressed", 16, 16}};
    for (const Case& c : cases) {
        QImage image;
        ASSERT_TRUE(image.loadFromData(Bytes(QString(":/design/") + c.name))) << c.name;
        EXPECT_EQ(image.size(), QSize(c.width, c.height)) << c.name;
    }
    // A bubble's shape leaves out the pixels of its corner colour: the corner must differ from
    // the body, or the window would vanish.
    for (int seat = 0; seat < 4; ++seat) {
        QImage bubble;
        ASSERT_TRUE(bubble.loadFromData(Bytes(QString(":/design/bubble_%1").arg(seat))));
        EXPECT_NE(bubble.pixel(0, 0), bubble.pixel(bubble.width() / 2, bubble.height() / 2))
            << seat;
    }
}

}  // namespace
