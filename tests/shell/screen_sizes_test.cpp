// The table window on the screens players have: it fits the screen, shows every element whole
// and lays no band of its frame over the table. TARVEX_SHOT_DIR=<folder> keeps a picture of each
// size there for looking at.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRect>

#include <string>

#include "fakes.hpp"
#include "platform/qt/qt_ports.hpp"
#include "platform/qt/render/table_window.hpp"
#include "ui/picture_tables.hpp"
#include "ui/window_layout.hpp"

namespace tarvex {
namespace {

struct ScreenSize {
    int width, height;
};

class ScreenSizes : public ::testing::TestWithParam<ScreenSize> {};

QRectF InWindow(const Client& c, const Element& e) {
    const double x = e.inWindowFrame ? 0 : c.layout.tableLeft;
    const double y = e.inWindowFrame ? 0 : c.layout.tableTop;
    return QRectF(e.left + x, e.top + y, e.width, e.height);
}

TEST_P(ScreenSizes, TheTableFitsAndNothingIsCutOffOrCovered) {
    const ScreenSize screen = GetParam();
    testing::Harness h;
    Client& c = h.c();
    c.layout.screenWidth = screen.width;
    c.layout.screenHeight = screen.height;
    AdaptWindowToScreen(c);
    BuildPictureTables(c);
    LayOutTable(c);
    LayOutTableControls(c);
    c.scene.table.visible = true;
    qt::CoreLink link;
    link.Attach(&c, nullptr);
    qt::TableWindow window(c, link);
    window.SyncWithScene();

    const QRectF whole(0, 0, c.scene.table.width, c.scene.table.height);
    EXPECT_LE(whole.width(), screen.width);
    EXPECT_LE(whole.height(), screen.height);
    const QImage shot = window.grab().toImage();
    EXPECT_EQ(shot.size(), whole.size().toSize());
    if (const QByteArray dir = qgetenv("TARVEX_SHOT_DIR"); !dir.isEmpty()) {
        shot.save(QString::fromLocal8Bit(dir) +
                  QStringLiteral("/table-%1x%2.png").arg(screen.width).arg(screen.height));
    }

    const QRectF table(c.layout.tableLeft, c.layout.tableTop, c.layout.tableWidth,
                       c.layout.tableHeight);
    for (const ElementFamily& family : c.scene.table.Families()) {
        for (std::size_t i = 0; i < family.items.size(); ++i) {
            const Element& e = family.items[i];
            if (!e.visible || e.width <= 0 || e.height <= 0) continue;
            const QRectF r = InWindow(c, e);
            const std::string name = family.name + "(" + std::to_string(i) + ")";
            // Whole on the window, to the pixel's rounding.
            EXPECT_TRUE(whole.adjusted(-0.5, -0.5, 0.5, 0.5).contains(r)) << name << " is cut off";
            // The table's own elements stay on the table; the frame's stay off it.
            if (!e.inWindowFrame)
                EXPECT_TRUE(table.adjusted(-0.5, -0.5, 0.5, 0.5).contains(r)) << name;
            else
                EXPECT_FALSE(table.intersects(r.adjusted(0.5, 0.5, -0.5, -0.5)))
                    << name << " over the table";
        }
    }
    for (const SkinPiece& piece : c.frame.pieces) {
        const QRectF band(piece.target.left, piece.target.top, piece.target.width,
                          piece.target.height);
        EXPECT_FALSE(table.intersects(band)) << "a band of the frame over the table";
    }
    // The real chat field lies whole inside the window.
    ASSERT_NE(window.ChatField(), nullptr);
    EXPECT_TRUE(QRect(QPoint(0, 0), window.size()).contains(window.ChatField()->geometry()));
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenSizes,
                         ::testing::Values(ScreenSize{800, 600}, ScreenSize{1024, 768},
                                           ScreenSize{1280, 720}, ScreenSize{1366, 768},
                                           ScreenSize{1280, 1024}, ScreenSize{1920, 1080}),
                         [](const ::testing::TestParamInfo<ScreenSize>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace tarvex
