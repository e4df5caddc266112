#include "ui/window_layout.hpp"

#include <algorithm>

#include "core/client.hpp"
#include "ui/scene_names.hpp"
#include "ui/window_frame.hpp"

namespace tarvex {
namespace {

constexpr int kDesignWidth = 1024;
constexpr int kDesignHeight = 768;
constexpr int kTitleBand = 20;
constexpr int kSideBand = 8;

}  // namespace

bool ReducedLayoutFor(int screenWidth, int screenHeight) {
    return screenHeight < kDesignHeight || screenWidth < kDesignWidth;
}

void AdaptWindowToScreen(Client& client) {
    LayoutState& layout = client.layout;
    SceneWindow& window = client.scene.table;
    const int screenWidth = layout.screenWidth;
    const int screenHeight = layout.screenHeight;
    const bool reduced = ReducedLayoutFor(screenWidth, screenHeight);
    // What the table needs: the design, or the reduced design on a small screen.
    const double scale = reduced ? kReducedScale : 1.0;
    const double contentWidth = kDesignWidth * scale;
    const double contentHeight = kDesignHeight * scale;

    // Each axis on its own: where the screen has room for the table and the painted frame's
    // bands, the window is the table plus the bands; elsewhere the table fills the screen
    // along that axis and no band covers it (a title band over the top players or a bottom
    // band over the chat line would hide what the table shows there).
    window.top = 0;
    layout.framedHeight = screenHeight >= contentHeight + kTitleBand + kSideBand;
    if (!layout.framedHeight) {
        window.height = std::min<double>(screenHeight, contentHeight);
        layout.tableHeight = window.height;
        layout.tableTop = 0;
    } else {
        window.height = contentHeight + kTitleBand + kSideBand;
        layout.tableHeight = contentHeight;
        layout.tableTop = kTitleBand;
    }
    window.left = 0;
    layout.framedWidth = screenWidth >= contentWidth + 2 * kSideBand;
    if (!layout.framedWidth) {
        window.width = std::min<double>(screenWidth, contentWidth);
        layout.tableWidth = window.width;
        layout.tableLeft = 0;
    } else {
        window.width = contentWidth + 2 * kSideBand;
        layout.tableWidth = contentWidth;
        layout.tableLeft = kSideBand;
    }
    if (layout.framedHeight || layout.framedWidth) PaintFrame(client);

    layout.ReducedLayout = reduced;
    if (layout.ReducedLayout) {
        layout.HorizontalScale = layout.VerticalScale = kReducedScale;
        // The small table picture is chosen by the renderer from ReducedLayout; the dealer marks
        // get their fixed places on it.
        Element& host = window.At(names::kHost);
        host.left = 6;
        host.top = 192;
        Element& wind = window.At(names::kZhuang);
        wind.left = 45;
        wind.top = 192;
        window.At(names::kSysmsg, 0).fontSize = 8;
        window.At(names::kSysmsg, 1).fontSize = 8;
    } else {
        layout.HorizontalScale = layout.VerticalScale = 1.0;
    }
}

}  // namespace tarvex
