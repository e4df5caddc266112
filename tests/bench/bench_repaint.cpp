// Repaints of the table window offscreen, with all 136 tiles and their pictures (wall, four
// hands, discards) and every other element of the table shown: the whole window (as at start or
// after a resize), and what a typical discard repaints (one tile moved from the hand to the
// discards: its old and new place). The pictures are decoded and stretched once; a repaint only
// copies them.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>

#include <string>

#include "core/client.hpp"
#include "fakes.hpp"
#include "model/tile.hpp"
#include "platform/qt/qt_ports.hpp"
#include "platform/qt/render/table_window.hpp"
#include "ui/layers.hpp"
#include "ui/paint_list.hpp"
#include "ui/picture_tables.hpp"
#include "ui/table_geometry.hpp"
#include "ui/tile_images.hpp"
#include "ui/window_layout.hpp"

namespace {

using namespace tarvex;

// The widgets need an application; one for the whole benchmark run, on the offscreen platform.
void EnsureApplication() {
    if (QApplication::instance() != nullptr) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "tarvex-bench";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
}

// The wall built, then 14 tiles of each view taken into its hand (faces for the local seat,
// upright backs for the others) and 24 tiles laid as discards; the rest stays on the wall.
void BuildTable(Client& c) {
    c.layout.screenWidth = 1280;
    c.layout.screenHeight = 1024;
    AdaptWindowToScreen(c);
    BuildPictureTables(c);
    LayOutTable(c);
    LayOutTableControls(c);
    ResetTileSteps(c);
    ResetRowOrigins(c);
    LayOutWall(c);
    for (int image = 0; image < kTileImageCount; ++image) {
        SetTilePicture(c, image, LyingBack(image / kTilesPerSide));
    }
    const TileCode faces[] = {0x11, 0x15, 0x16, 0x17, 0x21, 0x25, 0x29,
                              0x41, 0x45, 0x49, 0x81, 0x85, 0x89, 0x13};
    int next = 0;
    for (int view = 0; view < 4; ++view) {
        SetTileStep(c, view, kHandTileSize[static_cast<std::size_t>(view)]);
        const TileSize step = c.layout.TileStep[static_cast<std::size_t>(view)];
        for (int slot = 4; slot < 18; ++slot) {
            const int image = next++;
            Element& e = c.scene.table.At("MJ_Image", static_cast<std::size_t>(image));
            const Point p = HandPosition(c, view, slot);
            e.left = p.left;
            e.top = p.top;
            e.width = step.w;
            e.height = step.h;
            e.z = layers::kHands + slot;
            SetTilePicture(
                c, image,
                view == 0 ? PictureIndex(faces[slot - 4], kLocalHandSet) : UprightBack(view));
        }
    }
    for (int k = 0; k < 24; ++k) {
        const int image = next++;
        Element& e = c.scene.table.At("MJ_Image", static_cast<std::size_t>(image));
        e.left = 330 + 38 * (k % 8);
        e.top = 250 + 46 * (k / 8);
        e.width = 36;
        e.height = 44;
        e.z = layers::kDiscards;
        SetTilePicture(c, image, PictureIndex(faces[k % 14], 0));
    }
    // Portraits, names and the wild tile carry their pictures and texts as in play.
    for (std::size_t k = 0; k < 4; ++k) {
        Element& portrait = c.scene.table.At("Tou", k);
        AssignPicture(c, portrait, c.pictures.AvatarPictures[k * 3]);
        c.scene.table.At("Nid", k).text = "玩家" + std::to_string(k);
        c.scene.table.At("Cash", k).text = "1000金币";
    }
    AssignPicture(c, c.scene.table.At("WildTileImage"),
                  c.pictures.TilePictures[PictureIndex(0x45, 0)]);
    // Everything else the table holds is shown too.
    for (ElementFamily& family : c.scene.table.Families()) {
        for (Element& e : family.items) {
            if (e.width > 0 && e.height > 0) e.visible = true;
        }
    }
}

// The built table in its window, painted once: the first paint decodes and stretches the
// pictures, so every measured paint only copies them.
struct PaintedTable {
    PaintedTable() { window.render(&target); }
    bool applicationReady = (EnsureApplication(), true);
    testing::Harness h;
    Client& c = h.c();
    bool tableBuilt = (BuildTable(c), true);  // before the window, which takes its size
    qt::CoreLink link;
    qt::TableWindow window{c, link};
    QImage target{window.size(), QImage::Format_ARGB32_Premultiplied};
};

void BM_Repaint(benchmark::State& state) {
    PaintedTable t;
    Client& c = t.c;
    qt::TableWindow& window = t.window;
    QImage& target = t.target;
    for (auto _ : state) {
        window.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    int visible = 0;
    for (const Element& e : c.scene.table.FindFamily("MJ_Image")->items)
        visible += e.visible ? 1 : 0;
    state.counters["tiles"] = visible;
}
BENCHMARK(BM_Repaint)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_RepaintAfterDiscard(benchmark::State& state) {
    PaintedTable t;
    Client& c = t.c;
    qt::TableWindow& window = t.window;
    QImage& target = t.target;
    // The local hand's last tile goes to the discards and back, a discard each way.
    Element& tile = c.scene.table.At("MJ_Image", 13);
    const double handLeft = tile.left, handTop = tile.top;
    std::int64_t pixels = 0;
    bool discarded = false;
    for (auto _ : state) {
        discarded = !discarded;
        tile.left = discarded ? 330 + 38 * 3 : handLeft;
        tile.top = discarded ? 250 + 46 * 3 : handTop;
        // What the window does after the event: find what changed, then paint just that.
        window.SyncWithScene();
        const QRegion& region = window.LastRepaint();
        window.render(&target, region.boundingRect().topLeft(), region);
        for (const QRect& r : region) pixels += static_cast<std::int64_t>(r.width()) * r.height();
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["pixels_per_repaint"] =
        benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kAvgIterations);
    state.counters["window_pixels"] = window.width() * window.height();
}
BENCHMARK(BM_RepaintAfterDiscard)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
