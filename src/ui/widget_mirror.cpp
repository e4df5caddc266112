/*
 * Keeps the scene in step with changes native widgets and the window system make on their own.
 * MirrorWidgetInput keeps only text, scroll and move events and finds the target window: the table
 * by name, else a floating window. A move writes the window's place. Text and scroll events also
 * need the indexed item of a named element family, which takes the new value.
 */
#include "ui/widget_mirror.hpp"

#include "core/client.hpp"
#include "ui/input_event.hpp"
#include "ui/scene.hpp"
#include "ui/scene_names.hpp"
#include "ui/window_placement.hpp"

namespace tarvex {
namespace {

SceneWindow* WindowOf(Client& client, const InputEvent& event) {
    return event.window == names::kTable ? &client.scene.table
                                         : client.scene.FindFloating(event.window);
}

// Returns null for an unknown family or an index outside its items, so a stray event writes
// nothing.
Element* ElementOf(SceneWindow& window, const InputEvent& event) {
    ElementFamily* family = window.FindFamily(event.element);
    if (family == nullptr || event.index < 0 ||
        static_cast<std::size_t>(event.index) >= family->items.size())
        return nullptr;
    return &family->items[static_cast<std::size_t>(event.index)];
}

}  // namespace

void MirrorWidgetInput(Client& client, const InputEvent& event) {
    if (event.kind != InputKind::TextChanged && event.kind != InputKind::ListScrolled &&
        event.kind != InputKind::WindowMoved)
        return;
    SceneWindow* window = WindowOf(client, event);
    if (window == nullptr) return;
    // The table's offset is taken from its old place before left and top are overwritten: a table
    // at 0,0 dragged to 40,10 shifts every floating window by 40,10.
    if (event.kind == InputKind::WindowMoved) {
        // The table's dialogs keep their place beside it when the player drags it.
        if (window == &client.scene.table)
            MoveFloatingWithTable(client, event.x - window->left, event.y - window->top);
        window->left = event.x;
        window->top = event.y;
        return;
    }
    // Only moves need no element; any other event without one has nothing to write.
    if (event.element.empty()) return;
    Element* e = ElementOf(*window, event);
    if (e == nullptr) return;
    if (event.kind == InputKind::TextChanged && e->editable) e->text = event.text;
    if (event.kind == InputKind::ListScrolled && e->isList) ScrollListTo(*e, event.row);
}

}  // namespace tarvex
