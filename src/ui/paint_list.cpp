#include "ui/paint_list.hpp"

#include <functional>

#include "ui/scene_names.hpp"
#include "ui/window_frame.hpp"

namespace tarvex {
namespace {

// The wild badge sits astride the tile's top edge: up to 10 pixels above it.
constexpr double kWildBadgeRise = 10;

std::size_t HashOfLines(const std::vector<std::string>& lines) {
    std::size_t h = lines.size();
    for (const std::string& line : lines) {
        h = h * 1000003u ^ std::hash<std::string>{}(line);
    }
    return h;
}

int LookOf(const WindowFrame* frame, const ElementFamily& family, std::size_t index) {
    if (frame == nullptr || index != 0) return 0;
    if (family.name == names::kImgClose) return 1 + static_cast<int>(frame->closeLook);
    if (family.name == names::kImgMin) return 1 + static_cast<int>(frame->minLook);
    return 0;
}

}  // namespace

PaintList PaintListOf(const SceneWindow& window, double tableLeft, double tableTop,
                      const WindowFrame* frame) {
    PaintList list;
    FillPaintList(list, window, tableLeft, tableTop, frame);
    return list;
}

void FillPaintList(PaintList& list, const SceneWindow& window, double tableLeft, double tableTop,
                   const WindowFrame* frame) {
    list.familySizes.clear();
    list.elements.clear();
    // Most elements carry no text and no design picture: an empty one hashes to 0 without a call.
    const auto hashOf = [](const std::string& s) {
        return s.empty() ? std::size_t{0} : std::hash<std::string>{}(s);
    };
    for (const ElementFamily& family : window.Families()) {
        list.familySizes.push_back(family.items.size());
        for (std::size_t i = 0; i < family.items.size(); ++i) {
            const Element& e = family.items[i];
            PaintedElement& p = list.elements.emplace_back();
            p.visible = e.visible;
            if (e.visible) {
                const double dx = e.inWindowFrame ? 0 : tableLeft;
                const double dy = e.inWindowFrame ? 0 : tableTop;
                p.rect = {e.left + dx, e.top + dy, e.width, e.height};
                if (e.wildMark) {
                    p.rect.top -= kWildBadgeRise;
                    p.rect.height += kWildBadgeRise;
                }
                p.z = e.z;
                p.picture = e.picture;
                p.designPictureHash = hashOf(e.designPicture);
                p.textHash = hashOf(e.text);
                p.linesHash = e.isList ? HashOfLines(e.lines) : 0;
                p.selectedRow = e.selectedRow;
                p.topRow = e.topRow;
                p.fontSize = e.fontSize;
                p.colour = e.colour;
                p.wildMark = e.wildMark;
                // The frame buttons' looks live in the frame, not in their elements.
                p.look = LookOf(frame, family, i);
            }
        }
    }
}

PaintChanges ChangesBetween(const PaintList& before, const PaintList& after) {
    PaintChanges changes;
    if (before.familySizes != after.familySizes) {
        changes.whole = true;
        return changes;
    }
    for (std::size_t k = 0; k < after.elements.size(); ++k) {
        const PaintedElement& was = before.elements[k];
        const PaintedElement& now = after.elements[k];
        if (was == now) continue;
        // A covering element that changed z changes what shows where it lies, so both places
        // are repainted whatever changed.
        if (was.visible) changes.rects.push_back(was.rect);
        if (now.visible && !(was.visible && was.rect == now.rect)) {
            changes.rects.push_back(now.rect);
        }
    }
    return changes;
}

}  // namespace tarvex
