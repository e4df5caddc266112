#pragma once
// Real widgets (text fields, scrolling lists) and the window system change some things before
// the core hears of them: typed text, a list's scroll position, a window's place. These keep the
// scene in step, so that what the core computes from it (hit rows, positions) matches the screen.
namespace tarvex {

struct Client;
struct InputEvent;

// TextChanged: an editable element takes the typed text. ListScrolled: a list takes its new top
// row (as far as it scrolls). WindowMoved: the window takes its new place. Other events and
// events for elements or windows that do not exist change nothing.
void MirrorWidgetInput(Client& client, const InputEvent& event);

}  // namespace tarvex
