#include "ui/window_frame.hpp"

#include "chat/speech_bubbles.hpp"
#include "core/client.hpp"
#include "core/lobby_link.hpp"
#include "hand/turn_countdown.hpp"
#include "ui/result_windows.hpp"
#include "ui/scene_names.hpp"

namespace tarvex {
namespace {

constexpr double kTwip = 1.0 / 15.0;

int PictureOf(FrameButtonLook look) {
    return static_cast<int>(look);
}

// The frame buttons' pictures are design pictures, not resources: element 0 shows the look held
// by element 1 (normal), 2 (hover) or 3 (pressed); the renderer draws them by look.
void ShowLooks(Client& client) {
    SceneWindow& t = client.scene.table;
    t.At(names::kImgClose, 0).picture = PictureOf(client.frame.closeLook);
    t.At(names::kImgMin, 0).picture = PictureOf(client.frame.minLook);
}

void BothNormal(Client& client) {
    client.frame.closeLook = FrameButtonLook::Normal;
    client.frame.minLook = FrameButtonLook::Normal;
    ShowLooks(client);
}

FrameButtonLook& LookOf(Client& client, const std::string& element) {
    return element == names::kImgClose ? client.frame.closeLook : client.frame.minLook;
}

}  // namespace

void PaintFrame(Client& client) {
    SceneWindow& t = client.scene.table;
    const double w = t.width;
    const double h = t.height;
    WindowFrame& frame = client.frame;
    const LayoutState& layout = client.layout;
    // Corners keep their size, bands stretch: top 20 high, sides and bottom 8. A band is painted
    // only along an axis the screen had room for, so no band ever lies over the table.
    const bool titled = layout.framedHeight;
    const double top = titled ? 20 : 0;
    const double sideHeight = h - top - (titled ? 8 : 0);
    frame.pieces.clear();
    const auto piece = [&frame](Rect source, Rect target) {
        frame.pieces.push_back(SkinPiece{source, target});
    };
    if (titled) {
        piece({0, 0, 8, 20}, {0, 0, 8, 20});
        piece({8, 0, 8, 20}, {8, 0, w - 16, 20});
        piece({38, 0, 8, 20}, {w - 8, 0, 8, 20});
    }
    if (layout.framedWidth) {
        piece({0, 20, 8, 192}, {0, top, 8, sideHeight});
        piece({38, 20, 8, 192}, {w - 8, top, 8, sideHeight});
    }
    if (titled) {
        piece({0, 212, 8, 8}, {0, h - 8, 8, 8});
        piece({8, 212, 8, 8}, {8, h - 8, w - 16, 8});
        piece({38, 212, 8, 8}, {w - 8, h - 8, 8, 8});
    }
    frame.painted = true;

    // The caption, its buttons and the drag area live in the title band; without one the
    // button bar's 隐藏 and 退出 still minimise and close the window.
    Element& icon = t.At(names::kIcon);
    icon.visible = titled && frame.hasIcon;
    if (frame.hasIcon) {
        icon.left = 2;
        icon.top = 2;
        icon.width = icon.height = 16;
    }

    Element& close = t.At(names::kImgClose, 0);
    close.width = close.height = kFrameButtonSize;
    close.left = w - close.width - 70 * kTwip;
    close.top = 25 * kTwip;
    close.visible = titled;
    Element& minimise = t.At(names::kImgMin, 0);
    minimise.width = minimise.height = kFrameButtonSize;
    minimise.left = close.left - minimise.width - 30 * kTwip;
    minimise.top = close.top;
    minimise.visible = titled;
    BothNormal(client);

    Element& drag = t.At(names::kLbMove);
    drag.left = 290 * kTwip;
    drag.top = 0;
    drag.width = minimise.left - 290 * kTwip;
    drag.height = close.height + 50 * kTwip;
    drag.visible = titled;  // transparent: the renderer draws nothing for it

    Element& caption = t.At(names::kLcaption);
    caption.left = 300 * kTwip;
    caption.top = 25 * kTwip;
    caption.colour = 0xFFFFFF;
    caption.visible = titled;
}

bool HandleFrameInput(Client& client, const InputEvent& event) {
    if (event.window != names::kTable) return false;
    WindowFrame& frame = client.frame;
    const bool onButton =
        (event.element == names::kImgClose || event.element == names::kImgMin) && event.index == 0;
    if (onButton) {
        FrameButtonLook& look = LookOf(client, event.element);
        switch (event.kind) {
            case InputKind::MouseDown:
                look = FrameButtonLook::Pressed;
                break;
            case InputKind::MouseUp:
                look = FrameButtonLook::Hover;
                break;
            case InputKind::MouseMove:
                if (frame.FrameHoverReset == kSet) {
                    look = FrameButtonLook::Hover;
                    frame.FrameHoverReset = kClear;
                }
                break;
            case InputKind::Click:
                if (event.element == names::kImgClose) {
                    // The same as the button bar's 退出; the input router sends that click on.
                    frame.exitRequested = true;
                } else {
                    SetMinimised(client, true);
                }
                break;
            default:
                break;
        }
        ShowLooks(client);
        return true;
    }
    if (event.element == names::kLbMove) {
        if (event.kind == InputKind::MouseMove && frame.FrameHoverReset == kClear) {
            frame.FrameHoverReset = kSet;
            BothNormal(client);
        } else if (event.kind == InputKind::MouseDown && event.button == kLeftButton) {
            // Dragging the title band moves the window natively; the floating chat and phrase
            // windows would be left behind, so they close first.
            client.scene.HideFloating(names::kTalk);
            client.scene.HideFloating(names::kHuifu);
            frame.moveRequested = true;
        }
        return true;
    }
    // Anywhere else on the window (or off it): the buttons go back to normal and may hover
    // again, so leaving a button by any route never leaves it lit.
    if (event.kind == InputKind::MouseMove || event.kind == InputKind::MouseLeave) {
        if (frame.FrameHoverReset != kSet || frame.closeLook != FrameButtonLook::Normal ||
            frame.minLook != FrameButtonLook::Normal) {
            frame.FrameHoverReset = kSet;
            BothNormal(client);
        }
    }
    return false;
}

void WindowMinimised(Client& client) {
    for (std::string_view zoom :
         {names::kFrmLocal, names::kFrmRemote1, names::kFrmRemote2, names::kFrmRemote3})
        client.scene.HideFloating(zoom);
    CloseSpeechBubbles(client);
}

void WindowRestored(Client& client) {
    LeaveBossMode(client);
    client.frame.raiseRequested = true;
    // Back from hiding with F1: the turn clock gets its normal length again.
    if (client.input.BossMode != kClear) {
        client.hand.TurnSeconds = 8;
        client.input.BossMode = kClear;
    }
    client.frame.focusChat = true;
    MinimizeLobby(client);
    client.hand.TimeoutCount = 0;
    CloseSpeechBubbles(client);
    // A result that came while the table was away is shown now that it is back.
    if (client.results.resultOwed) ShowResultWhenTableShows(client);
}

void SetMinimised(Client& client, bool minimised) {
    if (client.scene.table.minimized == minimised) return;
    client.scene.table.minimized = minimised;
    if (minimised)
        WindowMinimised(client);
    else
        WindowRestored(client);
}

}  // namespace tarvex
