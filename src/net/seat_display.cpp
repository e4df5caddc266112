/*
 * Builds and gives access to the per-seat element families of the table scene: a portrait, three
 * text labels and a ready mark, each family holding four items indexed by view. EnsureSeatElements
 * creates the families once and places each item at its 1024 × 768 design place, scaled by the
 * layout factors, unless it already has a size. Every accessor calls it first, so callers reach a
 * family that exists.
 */
#include "net/seat_display.hpp"

#include <array>

#include "core/client.hpp"
#include "ui/layers.hpp"
#include "ui/scene_names.hpp"

namespace tarvex {
namespace {

// A rectangle in design units, scaled when placed.
struct Place {
    double left, top, width, height;
};

// Designed places (1024 × 768) of the seat furniture, used until the layout places them.
constexpr std::array<Place, 4> kPortraits{
    {{10, 668, 85, 90}, {7, 15, 70, 62}, {350, 15, 70, 62}, {693, 15, 70, 62}}};
// Label column x per view; each view's name, money and level labels stack at the three tops in
// kLabelTop.
constexpr std::array<double, 4> kLabelLeft{181, 165, 509, 852};
constexpr std::array<std::array<double, 3>, 4> kLabelTop{
    {{700, 724, 744}, {15, 40, 64}, {15, 40, 64}, {15, 40, 64}}};
constexpr std::array<Place, 4> kReadyMarks{
    {{460, 630, 40, 30}, {60, 280, 40, 30}, {460, 108, 40, 30}, {900, 280, 40, 30}}};
constexpr double kLabelWidth = 160;
constexpr double kLabelHeight = 20;

// Only an item with zero width and zero height is placed, so a size the layout set is kept.
// Example: with hs 1.25, the view 0 portrait's left 10 becomes 12.5 and its width 85 becomes
// 106.25.
void PlaceIfNew(Element& e, const Place& p, double hs, double vs) {
    if (e.width != 0 || e.height != 0) return;
    e.left = p.left * hs;
    e.top = p.top * vs;
    e.width = p.width * hs;
    e.height = p.height * vs;
}

}  // namespace

void EnsureSeatElements(Client& client) {
    SceneWindow& table = client.scene.table;
    // The presence of both kOK and kTou counts as built; the label families are not checked.
    if (table.FindFamily(names::kOK) != nullptr && table.FindFamily(names::kTou) != nullptr) return;
    const double hs = client.layout.HorizontalScale;
    const double vs = client.layout.VerticalScale;
    // Families first: adding one may move the others.
    table.AddFamily(names::kTou, 4, layers::kFurniture);
    const char* labels[] = {names::kNid, names::kCash, names::kLevel};
    for (int k = 0; k < 3; ++k) table.AddFamily(labels[k], 4, layers::kFurniture);
    table.AddFamily(names::kOK, 4, layers::kRaised);
    for (std::size_t n = 0; n < 4; ++n) {
        Element& portrait = table.At(names::kTou, n);
        portrait.visible = true;
        PlaceIfNew(portrait, kPortraits[n], hs, vs);
        for (int k = 0; k < 3; ++k) {
            Element& label = table.At(labels[k], n);
            label.visible = true;
            label.colour = 0xFFFFFF;
            PlaceIfNew(label,
                       Place{kLabelLeft[n], kLabelTop[n][static_cast<std::size_t>(k)], kLabelWidth,
                             kLabelHeight},
                       hs, vs);
        }
        Element& mark = table.At(names::kOK, n);
        // The ready mark is a yellow OK text at font size 14, hidden or shown later by
        // ShowReadyMark.
        mark.text = "OK";
        mark.colour = 0xFFFF00;
        mark.fontSize = 14;
        PlaceIfNew(mark, kReadyMarks[n], hs, vs);
    }
}

// The view is cast straight to the item index, so it must be 0..3, one of the four items created.
Element& SeatElement(Client& client, const char* family, int view) {
    EnsureSeatElements(client);
    return client.scene.table.At(family, static_cast<std::size_t>(view));
}

void ClearSeatDisplay(Client& client, int view) {
    SeatElement(client, names::kTou, view).picture = 0;
    SeatElement(client, names::kNid, view).text.clear();
    SeatElement(client, names::kCash, view).text.clear();
    SeatElement(client, names::kLevel, view).text.clear();
}

void ShowReadyMark(Client& client, int view, bool shown) {
    Element& mark = SeatElement(client, names::kOK, view);
    mark.visible = shown;
    // Hiding leaves z unchanged; only showing lifts the mark.
    if (shown) mark.z = layers::kRaised + 1;  // above the other pictures
}

bool ReadyMarkShown(Client& client, int view) {
    return SeatElement(client, names::kOK, view).visible;
}

// Avatars 0..9 map to 191..200 and 10..19 to 401..410; for example, avatar 12 gives 403.
int AvatarPicture(int avatar) {
    return avatar < 10 ? 191 + avatar : 391 + avatar;
}

}  // namespace tarvex
