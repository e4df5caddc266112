#pragma once
// The scales between the 1024 × 768 design and the screen, where the table area lies, and the
// current tile sizes of the four views.
#include <array>
#include <cstdint>

namespace tarvex {

inline constexpr double kReducedScale = 0.78125;  // 800 / 1024 and 600 / 768

// A tile size as the handlers keep it: whole pixels, already scaled.
struct TileSize {
    std::int16_t w = 0;
    std::int16_t h = 0;
};

struct LayoutState {
    // The screen as the platform reports it (or as TARVEX_SCREEN says), set before start-up.
    int screenWidth = 1024;
    int screenHeight = 768;

    double HorizontalScale = 1.0;
    double VerticalScale = 1.0;
    bool ReducedLayout = false;
    // The table area inside the window, in window pixels.
    double tableLeft = 0;
    double tableTop = 0;
    double tableWidth = 1024;
    double tableHeight = 768;
    // Which axes got the painted frame (the window is larger than the table on that axis).
    bool framedWidth = false;
    bool framedHeight = false;

    // The size each view places its tile images with; the turn handlers switch it between the
    // wall, hand, meld and discard sizes.
    std::array<TileSize, 4> TileStep{};
};

}  // namespace tarvex
