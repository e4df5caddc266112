#pragma once
// The local player's mouse and keys on the table: raising the hand tile under the pointer,
// discarding by a click, passing by the right button, the keys, and turning tiles over once a
// hand has been won.
#include "ui/input_event.hpp"

namespace tarvex {

struct Client;

// Key codes as the shell reports them (its own codes) and as plain virtual keys.
inline constexpr int kKeyF1 = 0x01000030;
inline constexpr int kVirtualKeyF1 = 112;
inline constexpr int kKeyAlt = 0x01000023;
inline constexpr int kVirtualKeyAlt = 18;
inline constexpr int kKeyC = 67;
inline constexpr int kRaiseBy = 10;  // a hovered hand tile stands this much higher

// The table's share of input: operation buttons, choices, the confirmation dialog, tile images
// and the table area. Events of other elements pass through untouched.
void HandleTableInput(Client& client, const InputEvent& event);

void HoverTile(Client& client, int image);
void MoveOverTable(Client& client, double x, double y);
// Mouse down on a tile image, either button.
void TileClicked(Client& client, int image, bool rightButton);
void TableKeyDown(Client& client, int key);

}  // namespace tarvex
