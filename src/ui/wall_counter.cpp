/*
 * Keeps a single label that shows how many tiles remain in the wall. The label is created the
 * first time it is updated, and each update rewrites its text and shows it. Hiding leaves the
 * label in place.
 */
#include "ui/wall_counter.hpp"

#include <string>

#include "core/client.hpp"
#include "ui/layers.hpp"
#include "ui/scene_names.hpp"

namespace tarvex {
namespace {

// Left of the opposite seat's row and above the left seat's column: nothing else is drawn
// there in either layout.
constexpr double kLeft = 40;
constexpr double kTop = 166;
constexpr double kWidth = 120;
constexpr double kHeight = 20;

Element& Label(Client& client) {
    SceneWindow& table = client.scene.table;
    if (ElementFamily* family = table.FindFamily(names::kShengPai)) return family->items.at(0);
    // Position, size and font come from the scales at the moment the label is created; with
    // HorizontalScale 0.8 its left is 32 and its width 96.
    Element& label = table.AddFamily(names::kShengPai, 1, layers::kFurniture + 85).items.at(0);
    const LayoutState& layout = client.layout;
    label.left = kLeft * layout.HorizontalScale;
    label.top = kTop * layout.VerticalScale;
    label.width = kWidth * layout.HorizontalScale;
    label.height = kHeight * layout.VerticalScale;
    label.fontSize = layout.ReducedLayout ? 10 : 12;
    label.colour = 0xFFFFFF;
    label.tooltip = "牌墙剩余张数";
    return label;
}

}  // namespace

void UpdateWallCounter(Client& client) {
    Element& label = Label(client);
    // With 83 tiles left, the text reads 剩余 83 张.
    label.text = "剩余 " + std::to_string(WallTilesLeft(client.table)) + " 张";
    label.visible = true;
}

void HideWallCounter(Client& client) {
    // Before the first update there is no label, so hiding does nothing and does not create one.
    if (ElementFamily* family = client.scene.table.FindFamily(names::kShengPai))
        family->items.at(0).visible = false;
}

}  // namespace tarvex
