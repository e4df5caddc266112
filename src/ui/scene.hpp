#pragma once

#include "ui/scene_names.hpp"
// What the windows show, owned by the core and painted by the renderer. Elements are named as
// the design names them and indexed from 0; geometry is in pixels of their window's client area.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tarvex {

// Pixels per line of a list: the renderer paints rows at this height and the core's hit tests
// count rows by it, so both must use this one value.
inline constexpr double kListRowHeight = 16;

struct Element {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool visible = false;
    bool enabled = true;
    int picture = 0;  // resource number, 0 for none
    // A window-design picture by name ("wild_plaque", "countdown", "bird", "ready", "dealer"),
    // drawn stretched when the element has no resource picture; empty for none.
    std::string designPicture;
    std::string text;
    double fontSize = 9;
    std::uint32_t colour = 0x000000;  // 0xRRGGBB
    std::string tooltip;
    int z = 0;  // stacking order within the window: higher covers lower
    // Table elements lie in the table area; the painted frame's own elements (caption, frame
    // buttons, drag area) lie in the window's coordinates.
    bool inWindowFrame = false;
    // Text the player types (the chat line): the renderer puts a real text field there and
    // reports its changes; the core may still set the text.
    bool editable = false;
    // Lists (result, history, chat and phrase lists) hold lines instead of text.
    bool isList = false;
    // A tile image showing the wild tile in the local hand or melds: the renderer draws the
    // wild badge in its corner.
    bool wildMark = false;
    std::vector<std::string> lines;
    int selectedRow = -1;
    int topRow = 0;
};

// The rows a list shows whole (at least one: a list lower than a row still shows its top row).
int VisibleListRows(const Element& list);
// Scrolls the list so that row is its top row, as far as the list goes: like a list box, it
// stops once the last line is in sight, so the last page stays full.
void ScrollListTo(Element& list, int row);

// Gives the element its place and size, in its window's pixels.
inline Element& SetRect(Element& e, double left, double top, double width, double height) {
    e.left = left;
    e.top = top;
    e.width = width;
    e.height = height;
    return e;
}

struct ElementFamily {
    std::string name;
    std::vector<Element> items;
};

class SceneWindow {
  public:
    explicit SceneWindow(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    // Creates the family with count elements, or grows it to count.
    ElementFamily& AddFamily(std::string_view name, std::size_t count, int z = 0);
    ElementFamily* FindFamily(std::string_view name);
    const ElementFamily* FindFamily(std::string_view name) const;
    // Checked access: an unknown name or an index outside the family is a fault of the caller.
    Element& At(std::string_view name, std::size_t index = 0);
    const Element& At(std::string_view name, std::size_t index = 0) const;
    // Families in creation order (the renderer's tie-break for equal z).
    const std::deque<ElementFamily>& Families() const { return families_; }
    std::deque<ElementFamily>& Families() { return families_; }

    std::string title;  // the caption of a top-level window
    bool visible = false;
    bool minimized = false;
    bool onTop = false;  // kept above the other windows
    // The core asks the renderer to let the window system drag this window from the press that
    // is being handled; the renderer clears it once it has started the move.
    bool moveRequested = false;
    // The core asks the renderer to bring the window in front of the others once (a window
    // shown again, or asked for while it lies under another); the renderer clears it.
    bool raiseRequested = false;
    // Opacity 0..255 where the window system supports it; dialogs are drawn 200/255 opaque.
    int opacity = 200;
    // A window shaped by a window-design picture ("bubble_0"): the picture is its background and
    // the pixels of its top-left pixel's colour are cut out of the window. Empty: a dialog.
    std::string shapePicture;
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;

  private:
    // Looks a name up as it is given: the ticks ask by name many times a second.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const noexcept {
            return std::hash<std::string_view>{}(name);
        }
    };

    std::string name_;
    // A deque, so the family AddFamily returned stays valid while more families are added.
    std::deque<ElementFamily> families_;
    std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> byName_;
};

struct Scene {
    Scene();
    SceneWindow table{names::kTable};
    std::deque<SceneWindow> floating;              // Score, Hero, Talk, huifu, frmExit, zhahu, ...
    SceneWindow& Floating(std::string_view name);  // created hidden on first use
    SceneWindow* FindFloating(std::string_view name);
    // Hides the floating window if it was ever made; a window never made stays unmade.
    void HideFloating(std::string_view name);
};

}  // namespace tarvex
