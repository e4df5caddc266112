#pragma once
// What a window showed when it was last painted, element by element, so that the renderer
// repaints only where something changed: an element's old place and its new one.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/scene.hpp"

namespace tarvex {

struct WindowFrame;

// A rectangle in the window's pixels.
struct PaintRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;

    bool operator==(const PaintRect&) const = default;
};

// One element as painted: everything that decides its pixels.
struct PaintedElement {
    bool visible = false;
    PaintRect rect;  // in window pixels, grown by what the element paints outside its box
    int z = 0;
    int picture = 0;
    // Hashes rather than copies: the list is built after every event, and copying every text
    // would cost more than the diff saves.
    std::size_t designPictureHash = 0;
    std::size_t textHash = 0;
    std::size_t linesHash = 0;
    int selectedRow = -1;
    int topRow = 0;
    double fontSize = 0;
    std::uint32_t colour = 0;
    bool wildMark = false;
    int look = 0;  // a frame button's look: normal, hover or pressed

    bool operator==(const PaintedElement&) const = default;
};

// Every element of a window, families in creation order and items by index.
struct PaintList {
    std::vector<std::size_t> familySizes;
    std::vector<PaintedElement> elements;
};

// The window as it would be painted now. Table elements are shifted by the table area's corner
// (the frame's own elements stay in window pixels); with a frame, its buttons' looks count as
// part of their elements.
PaintList PaintListOf(const SceneWindow& window, double tableLeft = 0, double tableTop = 0,
                      const WindowFrame* frame = nullptr);
// The same, written over `list`, whose storage is reused: the windows build one after every event.
void FillPaintList(PaintList& list, const SceneWindow& window, double tableLeft = 0,
                   double tableTop = 0, const WindowFrame* frame = nullptr);

// What to repaint between two paint lists: the old and the new rectangle of each element that
// changed. Nothing when nothing changed. A window whose families changed in number or size is
// repainted whole (`whole` set).
struct PaintChanges {
    bool whole = false;
    std::vector<PaintRect> rects;
    bool Empty() const { return !whole && rects.empty(); }
};
PaintChanges ChangesBetween(const PaintList& before, const PaintList& after);

}  // namespace tarvex
