// The renderer: text stays plain text, input goes to the element on top, the pointer becomes a
// hand over the local hand.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "fakes.hpp"
#include "platform/qt/qt_ports.hpp"
#include "platform/qt/render/picture_store.hpp"
#include "platform/qt/render/scene_painter.hpp"
#include "platform/qt/render/table_window.hpp"
#include "ui/paint_list.hpp"
#include "ui/picture_tables.hpp"
#include "ui/tile_images.hpp"
#include "ui/window_layout.hpp"

namespace tarvex {
namespace {

QImage Blank() {
    QImage image(300, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    return image;
}

QImage PaintLabel(const std::string& text) {
    SceneWindow window("Probe");
    window.width = 300;
    window.height = 60;
    Element& label = window.AddFamily("Nid", 1).items[0];
    label.left = 10;
    label.top = 10;
    label.width = 280;
    label.height = 30;
    label.visible = true;
    label.colour = 0xFFFFFF;
    label.text = text;
    QImage image = Blank();
    QPainter painter(&image);
    qt::PaintSceneWindow(painter, window);
    return image;
}

TEST(Renderer, MarkupInALabelShowsAsItsCharacters) {
    const std::string name = "<img src=x><b>bold</b>&amp;";
    const QImage painted = PaintLabel(name);
    // The same characters drawn as plain text, on the same background, with the same font.
    QImage expected = PaintLabel("");
    {
        QPainter painter(&expected);
        QFont font = painter.font();
        font.setPointSizeF(9);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(10, 10, 280, 30),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         QString::fromStdString(name));
    }
    EXPECT_EQ(painted, expected);
    EXPECT_NE(painted, PaintLabel(""));
    EXPECT_NE(painted, PaintLabel("bold&"));  // what a rich-text reading would show
}

// The largest difference in any channel between two images of one size.
int LargestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)),
                                std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

TEST(Renderer, AKeptLabelLandsOnThePixelsDrawingItInPlaceCovers) {
    // Labels at whole and fractional places, clipped and not, in Chinese and Latin, over a
    // background with detail, through a painter moved by a fraction of a pixel.
    SceneWindow window("Probe");
    window.width = 300;
    window.height = 120;
    struct Label {
        QRectF rect;
        const char* text;
        std::uint32_t colour;
        double size;
    };
    const Label labels[] = {{{10, 5, 120, 20}, "剩余 78 张", 0xFFFFFF, 9},
                            {{140.5, 5.25, 70, 18}, "时间 6", 0xFFD700, 10.5},
                            {{12.75, 40.5, 60, 14}, "a name too long to fit", 0x202020, 9},
                            {{150, 60, 140, 40}, "东南西北 Tarvex", 0xC41C1C, 14}};
    ElementFamily& family = window.AddFamily("Nid", std::size(labels));
    for (std::size_t i = 0; i < std::size(labels); ++i) {
        Element& e = family.items[i];
        e.left = labels[i].rect.left();
        e.top = labels[i].rect.top();
        e.width = labels[i].rect.width();
        e.height = labels[i].rect.height();
        e.visible = true;
        e.text = labels[i].text;
        e.colour = labels[i].colour;
        e.fontSize = labels[i].size;
    }
    const auto paint = [&](qt::PictureStore* store, QPointF shift) {
        QImage image(300, 120, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        QLinearGradient felt(0, 0, 300, 120);
        felt.setColorAt(0, QColor(22, 92, 58));
        felt.setColorAt(1, QColor(230, 220, 160));
        painter.fillRect(image.rect(), felt);
        painter.translate(shift);
        qt::PaintSceneElements(painter, window, QPointF(), store);
        return image;
    };
    for (const QPointF shift : {QPointF(0, 0), QPointF(3.5, 0.25)}) {
        qt::PictureStore store;
        const QImage inPlace = paint(nullptr, shift);
        const QImage first = paint(&store, shift);
        const std::size_t drawn = store.LabelDraws();
        const QImage again = paint(&store, shift);
        // Each label is drawn once and copied on the next repaint.
        EXPECT_EQ(drawn, std::size(labels));
        EXPECT_EQ(store.LabelDraws(), drawn);
        EXPECT_EQ(again, first);
        // Blending the text over a transparent picture and then over the background rounds once
        // more than blending it over the background: at most a step in a channel.
        EXPECT_LE(LargestDifference(first, inPlace), 1) << shift.x();
        // A label half a pixel aside is told apart by the same measure.
        EXPECT_GT(LargestDifference(first, paint(nullptr, shift + QPointF(0.5, 0))), 1);
    }
}

TEST(Renderer, TooltipsAndTheChatFieldKeepMarkupAsText) {
    const QString tip = "<img src=x> & <b>打开视频</b>";
    QTextDocument document;
    document.setHtml(qt::PlainTooltip(tip));
    EXPECT_EQ(document.toPlainText(), tip);

    testing::Harness h;
    h.c().scene.table.At("Chat").text = "<i>hi</i>";
    qt::CoreLink link;
    link.Attach(&h.c(), nullptr);
    qt::TableWindow window(h.c(), link);
    window.SyncWithScene();
    EXPECT_EQ(window.ChatField()->text(), "<i>hi</i>");
    EXPECT_EQ(window.ChatField()->displayText(), "<i>hi</i>");
}

void Mouse(QWidget& w, QEvent::Type type, QPointF at, Qt::MouseButton button = Qt::LeftButton) {
    QMouseEvent event(
        type, at, w.mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button,
        type == QEvent::MouseButtonRelease || type == QEvent::MouseMove ? Qt::NoButton : button,
        Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}

TEST(Renderer, PointerGoesToTheFrameInWindowPixelsAndToTilesInTablePixels) {
    testing::Harness h;
    Client& c = h.c();
    c.layout.screenWidth = 1280;
    c.layout.screenHeight = 1024;
    AdaptWindowToScreen(c);
    LayOutTable(c);
    LayOutTableControls(c);
    qt::CoreLink link;
    link.Attach(&c, nullptr);
    qt::TableWindow window(c, link);
    window.SyncWithScene();

    const Element& close = c.scene.table.At("ImgClose");
    const QPointF onClose(close.left + 5, close.top + 5);
    Mouse(window, QEvent::MouseMove, onClose);
    EXPECT_EQ(c.frame.closeLook, FrameButtonLook::Hover);
    Mouse(window, QEvent::MouseButtonPress, onClose);
    EXPECT_EQ(c.frame.closeLook, FrameButtonLook::Pressed);
    Mouse(window, QEvent::MouseButtonRelease, onClose);
    EXPECT_EQ(c.frame.closeLook, FrameButtonLook::Hover);

    // A tile of the local hand, drawn at table (100, 500): the window point is shifted by the
    // table area's corner (8, 20). Over it the pointer is the hand, beside it the arrow.
    Element& tile = c.scene.table.At("MJ_Image", 40);
    tile.visible = true;
    tile.left = 100;
    tile.top = 500;
    tile.width = 48;
    tile.height = 78;
    tile.z = 2000;
    c.table.Players[0].Slots[4].Image = 40;
    c.table.Players[0].HandCount = 1;
    Mouse(window, QEvent::MouseMove, QPointF(8 + 110, 20 + 510));
    EXPECT_EQ(window.cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(c.frame.closeLook, FrameButtonLook::Normal);
    Mouse(window, QEvent::MouseMove, QPointF(8 + 99, 20 + 510));
    EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
}

TEST(Renderer, DraggingTheTitleBandMovesTheTableWindowAndTheSceneFollows) {
    testing::Harness h;
    Client& c = h.c();
    c.layout.screenWidth = 1280;
    c.layout.screenHeight = 1024;
    AdaptWindowToScreen(c);
    LayOutTable(c);
    LayOutTableControls(c);
    qt::CoreLink link;
    qt::TableWindow* shown = nullptr;
    link.Attach(&c, [&] {
        if (shown != nullptr) shown->SyncWithScene();
    });
    qt::TableWindow window(c, link);
    shown = &window;
    window.SyncWithScene();
    ASSERT_EQ(window.pos(), QPoint(0, 0));

    const Element& band = c.scene.table.At("LbMove");
    const QPointF at(band.left + 20, band.top + 5);
    Mouse(window, QEvent::MouseButtonPress, at);
    const QPointF pressed = window.mapToGlobal(at);
    for (int step = 1; step <= 3; ++step) {
        const QPointF global = pressed + QPointF(15 * step, 10 * step);
        QMouseEvent move(QEvent::MouseMove, window.mapFromGlobal(global), global, Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &move);
        QCoreApplication::processEvents();
    }
    Mouse(window, QEvent::MouseButtonRelease, window.mapFromGlobal(pressed + QPointF(45, 30)));
    QCoreApplication::processEvents();
    EXPECT_EQ(window.pos(), QPoint(45, 30));
    EXPECT_DOUBLE_EQ(c.scene.table.left, 45);
    EXPECT_DOUBLE_EQ(c.scene.table.top, 30);
    window.SyncWithScene();
    EXPECT_EQ(window.pos(), QPoint(45, 30)) << "the next sync leaves it where it was dragged";
}

// Repainting only the changed rectangles over the last picture gives exactly what a whole
// repaint gives: no stale pixels where something moved, changed or went away.
TEST(Renderer, APartialRepaintOfTheChangesEqualsAWholeRepaint) {
    testing::Harness h;
    Client& c = h.c();
    c.layout.screenWidth = 1280;
    c.layout.screenHeight = 1024;
    AdaptWindowToScreen(c);
    BuildPictureTables(c);
    LayOutTable(c);
    LayOutTableControls(c);
    for (int image = 0; image < 6; ++image) {
        SetRect(c.scene.table.At("MJ_Image", static_cast<std::size_t>(image)), 300 + 40 * image,
                540, 38, 56)
            .z = 2000 + image;
        SetTilePicture(c, image, PictureIndex(static_cast<TileCode>(0x11 + image), 0));
    }
    c.scene.table.At("Nid", 0).text = "玩家一";
    qt::CoreLink link;
    link.Attach(&c, nullptr);
    qt::TableWindow window(c, link);
    window.SyncWithScene();
    QImage shown(window.size(), QImage::Format_ARGB32_Premultiplied);
    window.render(&shown);

    // A discard (a tile moves over another), a tile leaving, a wild badge, a new name, a hover.
    SetRect(c.scene.table.At("MJ_Image", 2), 320, 300, 36, 44);
    c.scene.table.At("MJ_Image", 4).visible = false;
    c.scene.table.At("MJ_Image", 0).wildMark = true;
    c.scene.table.At("Nid", 0).text = "另一个名字";
    c.frame.closeLook = FrameButtonLook::Hover;
    // What the window itself asks to repaint after the event.
    window.SyncWithScene();
    const QRegion region = window.LastRepaint();
    ASSERT_NE(region, QRegion(window.rect())) << "the whole window was asked for";
    {
        QPainter painter(&shown);
        window.render(&painter, region.boundingRect().topLeft(), region);
    }
    QImage whole(window.size(), QImage::Format_ARGB32_Premultiplied);
    window.render(&whole);
    EXPECT_EQ(shown, whole);
    int repainted = 0;
    for (const QRect& r : region) repainted += r.width() * r.height();
    EXPECT_LT(repainted, whole.width() * whole.height() / 20)
        << "the changes asked for most of the window";
}

}  // namespace
}  // namespace tarvex
