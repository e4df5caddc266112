#pragma once
// The table window's own frame: the skin stretched in nine pieces around the table, the caption,
// the minimise and close buttons with their hover looks, and the drag area over the title band.
#include <string>
#include <vector>

#include "model/flags.hpp"
#include "ui/input_event.hpp"

namespace tarvex {

struct Client;

struct Rect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// One region of the skin picture stretched onto the window.
struct SkinPiece {
    Rect source;
    Rect target;
};

inline constexpr int kSkinWidth = 46;
inline constexpr int kSkinHeight = 220;
inline constexpr int kFrameButtonSize = 16;
// The frame buttons' looks: element 0 shows one of them.
enum class FrameButtonLook { Normal = 1, Hover = 2, Pressed = 3 };

struct WindowFrame {
    bool painted = false;
    std::vector<SkinPiece> pieces;  // empty until painted
    // -1: the frame buttons show their normal looks and may switch to hover.
    Flag16 FrameHoverReset = kSet;
    FrameButtonLook closeLook = FrameButtonLook::Normal;
    FrameButtonLook minLook = FrameButtonLook::Normal;
    bool hasIcon = false;
    // Requests to the shell, taken and cleared by the renderer: start a native window move,
    // raise the window once, give the chat line the focus.
    bool moveRequested = false;
    bool exitRequested = false;  // the close button was clicked: the button bar's 退出 follows
    bool raiseRequested = false;
    bool focusChat = false;
};

// Builds the nine skin pieces for the window's current size and places the caption, the frame
// buttons and the drag area. Idempotent.
void PaintFrame(Client& client);

// Frame button and drag-area input (ImgClose, ImgMin, LbMove, the window itself). Returns true
// when the event belonged to the frame.
bool HandleFrameInput(Client& client, const InputEvent& event);

// The window's size events: minimised closes the zoom windows and hides the bubbles; restored
// brings the window up, resets the idle counters and minimises the lobby.
void WindowMinimised(Client& client);
void WindowRestored(Client& client);
// Minimises or restores the table window; its size event runs once per change, whoever asked
// (the lobby, the frame's button, the button bar, boss mode, the window system).
void SetMinimised(Client& client, bool minimised);

}  // namespace tarvex
