#pragma once

#include "ui/scene_names.hpp"
// Player input as the renderer reports it: what was hit, where, and with which key.
#include <cstdint>
#include <string>

namespace tarvex {

enum class InputKind : std::uint8_t {
    Click,
    DoubleClick,
    RightClick,
    MouseDown,
    MouseUp,
    MouseMove,
    MouseLeave,
    KeyDown,
    KeyUp,
    TextChanged,
    WindowClose,
    WindowMinimised,  // the window system minimised or restored the window
    WindowRestored,
    WebPageComplete,  // the web panel's page loaded, or could not be loaded
    WebNavigationError,
    ListScrolled,  // the player scrolled a list (wheel or scroll bar): row is its new top row
    WindowMoved    // the window system moved the window: x, y is its new place on the screen
};

inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;
inline constexpr int kMiddleButton = 4;

struct InputEvent {
    InputKind kind = InputKind::Click;
    std::string window = names::kTable;  // the scene window the event belongs to
    std::string element{};               // empty: the window itself, no element hit
    int index = 0;
    double x = 0;  // in the window's client pixels
    double y = 0;
    int button = 0;      // mouse button of presses and releases: kLeftButton, ...
    int key = 0;         // key code for key events
    int modifiers = 0;   // 1 shift, 2 control, 4 alt
    std::string text{};  // for TextChanged
    int row = 0;         // for ListScrolled
    int cursor = 0;      // for KeyDown in a text field: the caret's place, in characters
};

}  // namespace tarvex
