#pragma once
// Which element the pointer is over: the topmost visible one in painting order, so a click
// always goes to what the player sees on top.
#include <string>

namespace tarvex {

struct Client;
class SceneWindow;

struct ElementHit {
    const std::string* family = nullptr;  // nullptr: nothing hit, the window itself
    int index = 0;
};

// x and y in window pixels; table-area elements lie shifted by (tableLeft, tableTop).
ElementHit TopmostAt(const SceneWindow& window, double x, double y, double tableLeft = 0,
                     double tableTop = 0);

// True over a tile of the local player's own hand, where the pointer becomes a hand.
bool WantsHandCursor(const Client& client, const ElementHit& hit);

}  // namespace tarvex
