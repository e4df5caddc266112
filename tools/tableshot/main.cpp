// tableshot WIDTHxHEIGHT out.png [wall] [offer] [windows] — lays the table out for that screen,
// builds the wall, puts a few tiles into each view's hand, melds and discards, and saves the
// window as the renderer paints it. "wall" leaves the wall whole; "offer" shows the operation
// buttons as an offer of pung and pass shows them; "windows" also fills and shows the result and
// history windows, the exit dialog and the sound settings dialog and saves each beside the table
// (out-Score.png, ...). With TABLESHOT_HOLD=seconds the windows then stay on screen that long, for
// a screen capture. Run with QT_QPA_PLATFORM=offscreen when there is no display.
#include <QApplication>
#include <QPixmap>

#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "core/client.hpp"
#include "hand/button_bar.hpp"
#include "net/leave_dialogs.hpp"
#include "platform/qt/qt_ports.hpp"
#include "platform/qt/render/floating_windows.hpp"
#include "platform/qt/render/table_window.hpp"
#include "ui/layers.hpp"
#include "ui/picture_tables.hpp"
#include "ui/result_windows.hpp"
#include "ui/sound_dialog.hpp"
#include "ui/status_area.hpp"
#include "ui/table_geometry.hpp"
#include "ui/tile_images.hpp"
#include "ui/wild_marks.hpp"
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
    // Two wild tiles (五萬), sorted to the front as the client sorts them.
    const TileCode ownHand[] = {0x45, 0x45, 0x11, 0x15, 0x16, 0x17, 0x21,
                                0x22, 0x23, 0x46, 0x47, 0x81, 0x85};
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
    MarkWildTiles(c);
    t.At("Time_Img").visible = true;
    t.At("Number").visible = true;
    // Moved in whole: GCC 12 at -O3 warns, wrongly, of overlapping copies when a short literal
    // replaces a string in place, and the release build turns warnings into errors.
    t.At("Number").text = std::string("8");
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

// The operation buttons as an offer of pung and pass leaves them: all five shown, two lit.
void ShowOffer(Client& c) {
    for (int b = 0; b < 5; ++b) {
        Element& button = c.scene.table.At("Operation", static_cast<std::size_t>(b));
        const bool offered = b == 1 || b == 4;
        button.visible = true;
        button.enabled = offered;
        button.picture = c.pictures.OperationPictures.at(static_cast<std::size_t>(3 * b + offered));
        button.z = layers::kButtons + 20;
    }
}

// Both record windows with a few hands in them, and a name that spells markup.
void FillRecordWindows(Client& c) {
    const char* names[] = {"本家 <img src=x>", "上家", "对家", "下家"};
    for (int k = 0; k < 4; ++k) ShowSeatInRecordWindows(c, k, 3 * k + 1, names[k]);
    for (int k = 0; k < 4; ++k) {
        ResultList(c, k).lines = {"  自摸",      "  番数：4番",
                                  "  庄家：1番", "  杠开：1番",
                                  "  赖子：2个", "  结算：" + std::to_string(40 - 20 * k) + "金币"};
        ResultList(c, k + 4).lines = {"最终分：" + std::to_string(100 * k) + "金币"};
    }
    ResultList(c, 1).selectedRow = 1;
    for (int hand = 1; hand <= 24; ++hand) {
        HandNumberList(c).lines.push_back("           " + std::to_string(hand));
        for (int k = 0; k < 4; ++k) {
            HistoryList(c, k).lines.push_back(
                "      " + std::to_string((hand * 7 + k * 13) % 50 - 20) + "金币");
        }
    }
    for (int k = 0; k < 4; ++k) HistoryTotal(c, k).text = std::to_string(10 * k - 15) + "金币";
    ShowResultWindow(c);
    ShowHistoryWindow(c);
    BuildLeaveDialogs(c);
    SceneWindow& exit = ExitDialog(c);
    exit.left = c.scene.table.left + 60;
    exit.top = c.scene.table.top + 560;
    exit.visible = true;
    // Side by side over the table, the history window lower.
    ResultWindow(c.scene).left = c.scene.table.left + 20;
    ResultWindow(c.scene).top = c.scene.table.top + 150;
    HistoryWindow(c.scene).left =
        c.scene.table.left + c.scene.table.width - HistoryWindow(c.scene).width - 20;
    HistoryWindow(c.scene).top = c.scene.table.top + 250;
    // The sound settings dialog in its corner, its music switched off (the switch offers 开启).
    BuildSoundDialog(c);
    PressSwitch(c, sound_row::kMusic);
    ToggleSettingsWindow(c);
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
    tarvex::SetAvailablePictures(client, tarvex::qt::PictureStore::Numbers());
    tarvex::AdaptWindowToScreen(client);
    tarvex::BuildPictureTables(client);
    tarvex::LayOutTable(client);
    tarvex::LayOutTableControls(client);
    BuildWall(client);
    const std::set<std::string> options(argv + 3, argv + argc);
    // "wall" leaves the full wall alone; otherwise tiles leave it for the rows.
    if (!options.count("wall")) PlaceFixture(client);
    if (options.count("offer")) ShowOffer(client);
    if (options.count("windows")) FillRecordWindows(client);

    tarvex::qt::TableWindow window(client, link);
    tarvex::qt::FloatingWindows floating(client, link);
    link.Attach(&client, [&] {
        window.SyncWithScene();
        floating.Sync();
    });
    window.SyncWithScene();
    floating.Sync();
    const QString out = QString::fromLocal8Bit(argv[2]);
    const auto save = [](QWidget& widget, const QString& path) {
        const QPixmap shot = widget.grab();
        if (!shot.save(path)) {
            std::fprintf(stderr, "tableshot: cannot write %s\n", qPrintable(path));
            return false;
        }
        std::printf("%s: %dx%d\n", qPrintable(path), shot.width(), shot.height());
        return true;
    };
    if (!save(window, out)) return 1;
    for (const char* name : {"Score", "Hero", "frmExit", "VosSet"}) {
        tarvex::qt::FloatingWindow* shown = floating.Find(name);
        if (shown == nullptr) continue;
        QString path = out;
        path.replace(".png", QString("-%1.png").arg(name));
        if (!save(*shown, path)) return 1;
    }
    if (const char* hold = std::getenv("TABLESHOT_HOLD")) {
        window.show();
        QTimer::singleShot(static_cast<int>(std::atof(hold) * 1000), &app, &QApplication::quit);
        const int code = app.exec();
        link.Attach(nullptr, {});
        return code;
    }
    link.Attach(nullptr, {});
    return 0;
}
