#include "ui/table_furniture.hpp"

#include <string_view>

#include "ui/layers.hpp"
#include "ui/scene.hpp"

namespace tarvex {
namespace {

struct Design {
    std::string_view name;
    int count;
    int z;
    double left, top, width, height;
    bool visible;
};

// Design places of the elements; the numbered copies that start-up creates start where their
// first element stands and are placed by the layout. Sizes the layout does not set are the
// design's own.
constexpr Design kFurniture[] = {
    {"Tou", 4, layers::kFurniture, 10, 668, 85, 90, true},
    {"ImgKuang", 4, layers::kFurniture + 10, 0, 3, 126, 105, false},
    {"vshow", 4, layers::kFurniture + 20, 5, 8, 116, 95, false},
    {"vcap1", 1, layers::kFurniture + 20, 10, 668, 85, 83, false},
    {"PicLocal", 4, layers::kFurniture + 30, 9, 742, 87, 17, false},
    {"ImCmd", 16, layers::kFurniture + 40, 9, 742, 16, 14, false},
    {"ImgShow", 4, layers::kFurniture + 40, 32, 80, 16, 14, false},
    {"Nid", 4, layers::kFurniture + 50, 181, 700, 150, 18, true},
    {"Cash", 4, layers::kFurniture + 50, 181, 724, 150, 18, true},
    {"Level", 4, layers::kFurniture + 50, 181, 744, 150, 18, true},
    {"OK", 4, layers::kFurniture + 60, 460, 630, 48, 32, false},
    {"Host", 1, layers::kFurniture + 60, 8, 246, 34, 34, false},
    {"Zhuang", 1, layers::kFurniture + 60, 58, 246, 30, 20, false},
    {"ZhiNan", 1, layers::kFurniture + 70, 474, 296, 77, 77, false},
    {"WildPlaque", 1, layers::kFurniture + 80, 932, 108, 76, 125, true},
    {"WildTileImage", 1, layers::kFurniture + 90, 952, 167, 36, 56, false},
    {"Time_Img", 1, layers::kFurniture + 80, 922, 253, 81, 38, false},
    {"Number", 1, layers::kFurniture + 90, 970, 258, 24, 24, false},
    {"SZ_Image", 16, layers::kRaised, 483, 306, 58, 56, false},
    {"Operation", 5, layers::kButtons, 358, 461, 50, 71, false},
    {"Chi", 6, layers::kButtons + 30, 618, 340, 38, 62, false},
    {"Gang", 10, layers::kButtons + 30, 618, 470, 38, 62, false},
    {"Speak", 4, layers::kRaised + 950, 0, 0, 100, 48, false},
    {"Words", 1, layers::kRaised + 960, 0, 0, 60, 30, false},
    {"AnNiu", 9, layers::kButtons, 573, 730, 50, 30, true},
    {"Lbchat", 1, layers::kButtons, 594, 694, 25, 33, true},
    {"Chat", 1, layers::kButtons, 312, 732, 250, 33, true},
    {"Bird", 1, layers::kButtons + 10, 936, 680, 82, 80, true},
    {"WebBrowser1", 1, layers::kButtons + 20, 938, 682, 82, 80, false},
};

// The painted frame's elements, in window pixels; placed when the frame is painted.
constexpr Design kFrame[] = {
    {"Icon", 1, layers::kDialogs + 100, 2, 2, 16, 16, false},
    {"lcaption", 1, layers::kDialogs + 100, 20, 1.6667, 120, 16, false},
    {"LbMove", 1, layers::kDialogs + 110, 19.3333, 0, 0, 0, false},
    {"ImgMin", 4, layers::kDialogs + 120, 0, 0, 16, 16, false},
    {"ImgClose", 4, layers::kDialogs + 120, 0, 0, 16, 16, false},
};

void Add(SceneWindow& table, const Design& d, bool inFrame) {
    ElementFamily& family = table.AddFamily(d.name, static_cast<std::size_t>(d.count), d.z);
    for (Element& e : family.items) {
        e.left = d.left;
        e.top = d.top;
        e.width = d.width;
        e.height = d.height;
        e.visible = d.visible;
        e.inWindowFrame = inFrame;
    }
}

}  // namespace

void AddTableFurniture(SceneWindow& table) {
    for (const Design& d : kFurniture) Add(table, d, false);
    for (const Design& d : kFrame) Add(table, d, true);

    for (std::size_t line = 0; line < 2; ++line) {
        Element& e = table.At("Sysmsg", line);
        e.left = 312;
        e.top = 696 + 13.0 * static_cast<double>(line);
        e.width = 281;
        e.height = 13;
    }
    // Text colours on the green cloth.
    for (std::string_view name : {"Nid", "Cash", "Level"}) {
        for (Element& e : table.FindFamily(name)->items) e.colour = 0xFFFFFF;
    }
    for (Element& e : table.FindFamily("Cash")->items) e.colour = 0xFFE27A;
    table.At("Number").colour = 0x00C000;
    table.At("Number").fontSize = 14;
    table.At("Zhuang").colour = 0xFFFFFF;
    table.At("Zhuang").fontSize = 12;
    table.At("lcaption").colour = 0xFFFFFF;
    table.At("lcaption").text = "Tarvex";
    for (Element& e : table.FindFamily("ImgShow")->items) e.tooltip = "打开视频";
    for (Element& e : table.FindFamily("Operation")->items) e.enabled = false;
    // Pictures of the window design (not numbered resources).
    table.At("WildPlaque").designPicture = "wild_plaque";
    table.At("Time_Img").designPicture = "countdown";
    table.At("Bird").designPicture = "bird";
    table.At("Host").designPicture = "dealer";
    for (Element& e : table.FindFamily("OK")->items) e.designPicture = "ready";
    table.At("Chat").editable = true;
    table.At("Chat").fontSize = 10;
}

}  // namespace tarvex
