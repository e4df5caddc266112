#pragma once
// Fitting the 1024 × 768 table to the screen, and placing the table's furniture.
namespace tarvex {

struct Client;

// Window size and position, table area and scales from client.layout.screenWidth/Height, per
// axis; the reduced layout's background, dealer marks and fonts; the frame where the window is
// larger than the table.
void AdaptWindowToScreen(Client& client);
// Whether a screen of this size gets the reduced (800 × 600) layout.
bool ReducedLayoutFor(int screenWidth, int screenHeight);

}  // namespace tarvex

namespace tarvex {

// Portraits, name labels, video frames and tool strips, the button bar, the ready marks and the
// wild-tile plaque, at their designed places times the scales. Run once after the picture tables.
void LayOutTable(Client& client);
// The countdown, the operation buttons, the tile images' order, the dice frames, the message
// lines, the chat line, the web view and the local preview. Run once after the window is shown.
void LayOutTableControls(Client& client);

}  // namespace tarvex
