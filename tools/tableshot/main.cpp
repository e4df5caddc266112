// tableshot WIDTHxHEIGHT out.png [wall] — lays the table out for that screen, builds the wall, puts
// a few tiles into each view's hand, melds and discards, and saves the window as the renderer
// paints it. Run with QT_QPA_PLATFORM=offscreen when there is no display.
#include <QApplication>
#include <QPixmap>

#include <cstdio>
#include <string>

#include "app/client.hpp"
#include "model/hand.hpp"
#include "platform/qt/qt_ports.hpp"
#include "platform/qt/render/table_window.hpp"
#include "ui/layers.hpp"
#include "ui/status_area.hpp"
#include "ui/table_geometry.hpp"
#include "ui/window_layout.hpp"

namespace {

using namespace tarvex;

Element& Image(Client& c, int image) {
    return c.scene.table.At("MJ_Image", static_cast<std::size_t>(image));
}

void Put(Client& c, int image, Point p, TileSize size, int picture, int z) {
    Element& e = Image(c, image);
    SetTilePicture(c, image, picture);
    e.left = p.left;
    e.top = p.top;
    e.width = size.w;
    e.height = size.h;
    e.z = z;
}

// The discard rows as the turn handlers lay them: rows of 8 for views 0 and 2, columns for 1, 3.
Point NextDiscard(Client& c, int view) {
    PlayerRecord& r = c.table.Players[static_cast<std::size_t>(view)];
    const TileSize s = c.layout.TileStep[static_cast<std::size_t>(view)];
    const double sx = c.layout.HorizontalScale;
    const double sy = c.layout.VerticalScale;
    const Point here{static_cast<double>(r.DiscardX), static_cast<double>(r.DiscardY)};
    switch (view) {
        case 0:
            r.DiscardX = static_cast<std::int16_t>(r.DiscardX + s.w);
            break;
        case 1:
            r.DiscardY = static_cast<std::int16_t>(r.DiscardY + s.h - 17 * sy);
            r.DiscardX = static_cast<std::int16_t>(r.DiscardX - 5);
            break;
        case 2:
            r.DiscardX = static_cast<std::int16_t>(r.DiscardX - s.w);
            break;
        default:
            r.DiscardY = static_cast<std::int16_t>(r.DiscardY - (s.h - 17 * sy));
            r.DiscardX = static_cast<std::int16_t>(r.DiscardX - 5);
            break;
    }
    (void)sx;
    return here;
}

void BuildWall(Client& c) {
    ResetTileSteps(c);
    ResetRowOrigins(c);
    LayOutWall(c);
    for (int image = 0; image < kTileImageCount; ++image)
        SetTilePicture(c, image, LyingBack(image / kTilesPerSide));
}

void PlaceFixture(Client& c) {
    // Tiles leave the wall from the front of side 0 and on.
    int next = 0;
    const TileCode ownHand[] = {0x11, 0x15, 0x16, 0x17, 0x21, 0x22, 0x23,
                                0x45, 0x46, 0x47, 0x81, 0x85, 0x89};
    const TileCode meldTiles[] = {0x44, 0x44, 0x44};
    const TileCode discards[] = {0x12, 0x29, 0x88, 0x41, 0x13, 0x25, 0x87, 0x14, 0x28, 0x42};

    for (int view = 0; view < 4; ++view) {
        const auto v = static_cast<std::size_t>(view);
        PlayerRecord& r = c.table.Players[v];
        ResetPlayerRecord(r, view);
        // One pung in the first meld slots.
        SetTileStep(c, view, kMeldTileSize[v]);
        const int firstMeld = view == 0 ? 1 : 2;
        for (int k = 0; k < 3; ++k) {
            const int slot = firstMeld + k;
            const int image = next++;
            r.Slots[static_cast<std::size_t>(slot)] =
                Slot{3, meldTiles[k], static_cast<std::int16_t>(image)};
            Put(c, image, MeldPosition(c, view, slot), c.layout.TileStep[v],
                PictureIndex(meldTiles[k], view), layers::kMelds + slot);
        }
        r.HandStart = static_cast<std::int16_t>(firstMeld + 3);
        // The hand: faces for the local seat, upright backs for the others.
        SetTileStep(c, view, kHandTileSize[v]);
        const int handTiles = view == 0 ? 10 : 10;
        for (int k = 0; k < handTiles; ++k) {
            const int slot = r.HandStart + k;
            const int image = next++;
            r.Slots[static_cast<std::size_t>(slot)] =
                Slot{1, ownHand[k], static_cast<std::int16_t>(image)};
            const int picture =
                view == 0 ? PictureIndex(ownHand[k], kLocalHandSet) : UprightBack(view);
            const int z = view == 3 ? layers::kHands + 20 - slot : layers::kHands + slot;
            Put(c, image, HandPosition(c, view, slot), c.layout.TileStep[v], picture, z);
        }
        // A fresh draw standing apart.
        const int drawnSlot = r.HandStart + handTiles;
        const int drawn = next++;
        r.Slots[static_cast<std::size_t>(drawnSlot)] =
            Slot{1, 0x49, static_cast<std::int16_t>(drawn)};
        Put(c, drawn, DrawnTilePosition(c, view, drawnSlot), c.layout.TileStep[v],
            view == 0 ? PictureIndex(0x49, kLocalHandSet) : UprightBack(view), layers::kHands + 30);
        r.HandCount = static_cast<std::int16_t>(handTiles + 1);
        // Discards.
        SetTileStep(c, view, kDiscardTileSize[v]);
        const int count = view == 0 ? 10 : 6;
        for (int k = 0; k < count; ++k) {
            const int image = next++;
            Point p;
            if (k == 8 && (view == 0 || view == 2)) {
                r.DiscardX = r.DiscardRowX;
                const TileSize s = c.layout.TileStep[v];
                r.DiscardY = static_cast<std::int16_t>(
                    view == 0 ? r.DiscardY - s.h + 18 * c.layout.VerticalScale
                              : r.DiscardY + s.h - 14 * c.layout.VerticalScale);
            }
            p = NextDiscard(c, view);
            const int z =
                view == 0 ? layers::kDiscards - k : layers::kDiscards + (view == 3 ? 20 - k : k);
            Put(c, image, p, c.layout.TileStep[v], PictureIndex(discards[k], view), z);
        }
    }
    c.table.WildTile = 0x45;
    SceneWindow& t = c.scene.table;
    t.At("WildTileImage").picture = kTilePictureResourceBase + PictureIndex(0x45, 0);
    t.At("WildTileImage").visible = true;
    t.At("Time_Img").visible = true;
    t.At("Number").visible = true;
    t.At("Number").text = "8";
    const char* names[] = {"本家 <img src=x>", "上家", "对家", "下家"};
    for (std::size_t k = 0; k < 4; ++k) {
        t.At("Nid", k).text = names[k];
        t.At("Cash", k).text = "1000";
        t.At("Level", k).text = "新手";
        t.At("Tou", k).picture = 191 + static_cast<int>(k);
    }
    AddSystemMessage(c, "连接服务器成功！");
    AddSystemMessage(c, "欢迎进入Tarvex");
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    int width = 0, height = 0;
    if (argc < 3 || std::sscanf(argv[1], "%dx%d", &width, &height) != 2 || width <= 0 ||
        height <= 0) {
        std::fprintf(stderr, "usage: tableshot WIDTHxHEIGHT out.png [wall]\n");
        return 2;
    }
    tarvex::qt::CoreLink link;
    tarvex::Ports ports;
    tarvex::Client client(ports);
    client.layout.screenWidth = width;
    client.layout.screenHeight = height;
    tarvex::AdaptWindowToScreen(client);
    tarvex::LayOutTable(client);
    tarvex::LayOutTableControls(client);
    BuildWall(client);
    // A third argument "wall" leaves the full wall alone; otherwise tiles leave it for the rows.
    if (argc < 4 || std::string(argv[3]) != "wall") PlaceFixture(client);

    tarvex::qt::TableWindow window(client, link);
    window.SyncWithScene();
    const QPixmap shot = window.grab();
    if (!shot.save(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "tableshot: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("%s: %dx%d\n", argv[2], shot.width(), shot.height());
    return 0;
}
