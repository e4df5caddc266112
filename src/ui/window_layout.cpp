#include "ui/window_layout.hpp"

#include "app/client.hpp"
#include "ui/window_frame.hpp"

namespace tarvex {
namespace {

constexpr int kDesignWidth = 1024;
constexpr int kDesignHeight = 768;
constexpr int kFramedWidth = 1040;
constexpr int kFramedHeight = 796;
constexpr int kTitleBand = 20;
constexpr int kSideBand = 8;

}  // namespace

void AdaptWindowToScreen(Client& client) {
    LayoutState& layout = client.layout;
    SceneWindow& window = client.scene.table;
    const int screenWidth = layout.screenWidth;
    const int screenHeight = layout.screenHeight;

    // Each axis on its own: up to the design size the table fills the screen; beyond it the
    // window keeps the design size plus the painted frame.
    window.top = 0;
    layout.framedHeight = screenHeight > kDesignHeight;
    if (!layout.framedHeight) {
        window.height = screenHeight;
        layout.tableHeight = window.height;
        layout.tableTop = 0;
    } else {
        window.height = kFramedHeight;
        layout.tableHeight = kDesignHeight;
        layout.tableTop = kTitleBand;
    }
    window.left = 0;
    layout.framedWidth = screenWidth > kDesignWidth;
    if (!layout.framedWidth) {
        window.width = screenWidth;
        layout.tableWidth = window.width;
        layout.tableLeft = 0;
    } else {
        window.width = kFramedWidth;
        layout.tableWidth = kDesignWidth;
        layout.tableLeft = kSideBand;
    }
    if (layout.framedHeight || layout.framedWidth) PaintFrame(client);

    layout.ReducedLayout = screenHeight < kDesignHeight || screenWidth < kDesignWidth;
    if (layout.ReducedLayout) {
        layout.HorizontalScale = layout.VerticalScale = kReducedScale;
        // The small table picture is chosen by the renderer from ReducedLayout; the dealer marks
        // get their fixed places on it.
        Element& host = window.At("Host");
        host.left = 6;
        host.top = 192;
        Element& wind = window.At("Zhuang");
        wind.left = 45;
        wind.top = 192;
        window.At("Sysmsg", 0).fontSize = 8;
        window.At("Sysmsg", 1).fontSize = 8;
    } else {
        layout.HorizontalScale = layout.VerticalScale = 1.0;
    }
}

}  // namespace tarvex
