/*
 * Creates the table window's element families from two fixed design tables, then sets the
 * properties those tables do not carry. Each Design row becomes one family of count elements at
 * stacking layer z, and all its elements share the row's rectangle and visibility. The kFrame rows
 * are also marked as lying in the window frame. Once both tables are added, AddTableFurniture
 * places the two status lines and sets colours, font sizes, a tooltip, disabled buttons, design
 * pictures and the editable chat box. Those later lookups depend on the families that were just
 * created.
 */
#include "ui/table_furniture.hpp"

#include <string_view>

#include "ui/layers.hpp"
#include "ui/scene.hpp"
#include "ui/scene_names.hpp"

namespace tarvex {
namespace {

// One design row: the family name, how many numbered elements it has, its stacking layer, the
// rectangle every element starts with, and whether the elements start shown.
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
    {names::kTou, 4, layers::kFurniture, 10, 668, 85, 90, true},
    {names::kImgKuang, 4, layers::kFurniture + 10, 0, 3, 126, 105, false},
    {names::kVshow, 4, layers::kFurniture + 20, 5, 8, 116, 95, false},
    {names::kVcap1, 1, layers::kFurniture + 20, 10, 668, 85, 83, false},
    {names::kPicLocal, 4, layers::kFurniture + 30, 9, 751, 87, 17, false},
    {names::kImCmd, 16, layers::kFurniture + 40, 9, 742, 16, 14, false},
    {names::kImgShow, 4, layers::kFurniture + 40, 32, 80, 16, 14, false},
    {names::kTiplbl, 1, layers::kFurniture + 45, 9, 742, 28, 14, false},
    {names::kNid, 4, layers::kFurniture + 50, 181, 700, 150, 18, true},
    {names::kCash, 4, layers::kFurniture + 50, 181, 724, 150, 18, true},
    {names::kLevel, 4, layers::kFurniture + 50, 181, 744, 150, 18, true},
    {names::kOK, 4, layers::kFurniture + 60, 460, 630, 48, 32, false},
    {names::kHost, 1, layers::kFurniture + 60, 8, 246, 34, 34, false},
    {names::kZhuang, 1, layers::kFurniture + 60, 58, 246, 30, 20, false},
    {names::kZhiNan, 1, layers::kFurniture + 70, 474, 296, 77, 77, false},
    {names::kWildPlaque, 1, layers::kFurniture + 80, 932, 108, 76, 125, true},
    {names::kWildTileImage, 1, layers::kFurniture + 90, 952, 167, 36, 56, false},
    {names::kTimeImg, 1, layers::kFurniture + 80, 922, 253, 81, 38, false},
    {names::kNumber, 1, layers::kFurniture + 90, 970, 258, 24, 24, false},
    {names::kSZImage, 16, layers::kRaised, 483, 306, 58, 56, false},
    {names::kOperation, 5, layers::kButtons, 358, 461, 50, 71, false},
    {names::kChi, 6, layers::kButtons + 30, 618, 340, 38, 62, false},
    {names::kGang, 10, layers::kButtons + 30, 618, 470, 38, 62, false},
    {names::kSpeak, 4, layers::kRaised + 950, 0, 0, 100, 48, false},
    {names::kWords, 1, layers::kRaised + 960, 0, 0, 60, 30, false},
    {names::kAnNiu, 9, layers::kButtons, 573, 730, 50, 30, true},
    {names::kLbchat, 1, layers::kButtons, 594, 694, 25, 33, true},
    {names::kChat, 1, layers::kButtons, 312, 732, 250, 33, true},
    {names::kBird, 1, layers::kButtons + 10, 936, 680, 82, 80, true},
    {names::kWebBrowser1, 1, layers::kButtons + 20, 938, 682, 82, 80, false},
};

// The painted frame's elements, in window pixels; placed when the frame is painted.
constexpr Design kFrame[] = {
    {names::kIcon, 1, layers::kDialogs + 100, 2, 2, 16, 16, false},
    {names::kLcaption, 1, layers::kDialogs + 100, 20, 1.6667, 120, 16, false},
    {names::kLbMove, 1, layers::kDialogs + 110, 19.3333, 0, 0, 0, false},
    {names::kImgMin, 4, layers::kDialogs + 120, 0, 0, 16, 16, false},
    {names::kImgClose, 4, layers::kDialogs + 120, 0, 0, 16, 16, false},
};

// Copies the single rectangle onto each element, so a count-4 row gives four elements on top of
// one another until they are moved.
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
    // Both tables are added before the lookups below, which find families by these names.
    for (const Design& d : kFurniture) Add(table, d, false);
    for (const Design& d : kFrame) Add(table, d, true);

    for (std::size_t line = 0; line < 2; ++line) {
        Element& e = table.At(names::kSysmsg, line);
        e.left = 312;
        e.top = 696 + 13.0 * static_cast<double>(line);
        e.width = 281;
        e.height = 13;
    }
    // Text colours on the green cloth.
    for (std::string_view name : {names::kNid, names::kCash, names::kLevel}) {
        // FindFamily's result is dereferenced without a check, so each name used this way must be
        // one of the table rows added above.
        for (Element& e : table.FindFamily(name)->items) e.colour = 0xFFFFFF;
    }
    // Runs after the loop above, so kCash ends with 0xFFE27A and only kNid and kLevel keep
    // 0xFFFFFF.
    for (Element& e : table.FindFamily(names::kCash)->items) e.colour = 0xFFE27A;
    table.At(names::kNumber).colour = 0x00C000;
    table.At(names::kNumber).fontSize = 14;
    table.At(names::kZhuang).colour = 0xFFFFFF;
    table.At(names::kZhuang).fontSize = 12;
    table.At(names::kLcaption).colour = 0xFFFFFF;
    table.At(names::kLcaption).text = "Tarvex";
    for (Element& e : table.FindFamily(names::kImgShow)->items) e.tooltip = "打开视频";
    // The operation buttons start disabled as well as hidden.
    for (Element& e : table.FindFamily(names::kOperation)->items) e.enabled = false;
    // Pictures of the window design (not numbered resources).
    table.At(names::kWildPlaque).designPicture = "wild_plaque";
    table.At(names::kTimeImg).designPicture = "countdown";
    table.At(names::kBird).designPicture = "bird";
    table.At(names::kHost).designPicture = "dealer";
    for (Element& e : table.FindFamily(names::kOK)->items) e.designPicture = "ready";
    // The chat box is the only element here made editable.
    table.At(names::kChat).editable = true;
    table.At(names::kChat).fontSize = 10;
}

}  // namespace tarvex
