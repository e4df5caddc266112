/*
 * Runs the bar of picture buttons under the table. HandleButtonBarInput takes pointer moves and
 * clicks: a move lights one button and sets its tooltip, and a click goes to the window toggles
 * and actions below. Each button's look is a pair of entries in the picture table, chosen by
 * ButtonNormalEntry. The hover array in client.buttons records which buttons show their hover
 * entry. Start shares StartLocked, readyOwed and TableResetDone with the match handlers, so
 * PressStart prepares the table only when it is not prepared yet.
 */
#include "hand/button_bar.hpp"

#include <array>
#include <cstddef>

#include "chat/chat_line.hpp"
#include "chat/chat_windows.hpp"
#include "core/client.hpp"
#include "hand/hand_reset.hpp"
#include "hand/restart_countdown.hpp"
#include "hand/table_elements.hpp"
#include "net/leaving.hpp"
#include "ui/layers.hpp"
#include "ui/picture_tables.hpp"
#include "ui/result_windows.hpp"
#include "ui/scene_names.hpp"
#include "ui/sound_dialog.hpp"
#include "ui/status_area.hpp"
#include "ui/window_frame.hpp"
#include "ui/window_placement.hpp"

namespace tarvex {
namespace {

// Indexed by the button constants, so these strings must keep the order kSend through kExit.
constexpr std::array<std::string_view, button::kCount> kTooltips{
    "发送信息，快捷键为回车键",
    "点击打开聊天窗口",
    "点击开始新一局游戏",
    "游戏的基本设置",
    "最小化窗口，快捷键为F1",
    "可以查看当前牌局详细结果",
    "可以查看本次游戏的所有牌局详细结果",
    "点击这里了解游戏规则",
    "退出游戏",
};

// Start's normal picture entries before and after its first press; the hover look is always the
// entry after.
constexpr int kStartEntry = 4;     // 开始
constexpr int kContinueEntry = 6;  // 继续
// The local ready mark stands over the tiles, under the bar.
constexpr int kReadyMarkZ = layers::kButtons - 10;

Element& Button(Client& client, int button) {
    return TableElement(client.scene.table, names::kAnNiu, static_cast<std::size_t>(button));
}

bool ValidButton(int button) {
    return button >= 0 && button < button::kCount;
}

// Integer halving of the size difference: a table at left 100, 800 wide, and a window 400 wide
// give left 100 + 200 = 300.
void CentreOverTable(const Client& client, SceneWindow& window) {
    const SceneWindow& table = client.scene.table;
    window.left = table.left + (table.width - window.width) / 2;
    window.top = table.top + (table.height - window.height) / 2;
}

// The window is centred and moved clear of the hand before its visibility flips, so a window being
// hidden is moved too.
void ToggleCentred(Client& client, SceneWindow& window) {
    window.onTop = true;
    CentreOverTable(client, window);
    PlaceClearOfHand(client, window);
    window.visible = !window.visible;
    window.raiseRequested = window.visible;
}

// Host names, IP addresses with or without a port, bracketed IPv6: nothing that could end the
// authority part of the address or smuggle in a query.
bool PlainHost(std::string_view host) {
    if (host.empty()) return false;
    for (const char ch : host) {
        const bool alnum =
            (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
        // Each character must be an ASCII letter, digit, dot, hyphen, colon or bracket; a slash,
        // at-sign, question mark or hash rejects the whole host.
        if (!alnum && ch != '.' && ch != '-' && ch != ':' && ch != '[' && ch != ']') return false;
    }
    return true;
}

std::string_view ServerHost(const Client&) {
    return {};
}

// Clears any other lit button first; the hover flag keeps the picture from being assigned again
// while the pointer stays, but the tooltip is set on every move.
void HoverOver(Client& client, int button) {
    ButtonBarState& bar = client.buttons;
    for (int other = 0; other < button::kCount; ++other) {
        // Buttons lie apart, but a jump straight from one to another must not leave two lit.
        if (other != button && bar.hover[static_cast<std::size_t>(other)])
            ShowButtonLook(client, other, false);
    }
    if (!bar.hover[static_cast<std::size_t>(button)]) ShowButtonLook(client, button, true);
    Button(client, button).tooltip = std::string(ButtonTooltip(button));
}

// Only buttons flagged as hovered get their normal picture back, so a move across the table with
// nothing lit assigns no picture.
void LeaveButtons(Client& client) {
    for (int b = 0; b < button::kCount; ++b) {
        if (client.buttons.hover[static_cast<std::size_t>(b)]) ShowButtonLook(client, b, false);
    }
}

void ClickButton(Client& client, int button) {
    switch (button) {
        case button::kSend:
            SendChatLine(client);
            break;
        case button::kChat:
            ToggleChatWindow(client);
            break;
        case button::kStart:
            PressStart(client);
            break;
        case button::kSettings:
            ToggleSettingsWindow(client);
            break;
        case button::kMinimise:
            MinimiseTable(client);
            break;
        case button::kResults:
            ToggleResultWindow(client);
            break;
        case button::kHistory:
            ToggleHistoryWindow(client);
            break;
        case button::kRules:
            OpenRulesPage(client);
            break;
        default:
            break;
    }
}

}  // namespace

std::string_view ButtonTooltip(int button) {
    return ValidButton(button) ? kTooltips[static_cast<std::size_t>(button)] : std::string_view{};
}

// Send and chat take entries 0 and 2, Start 4 or 6, and every later button skips both Start pairs:
// settings (3) maps to 8, exit (8) to 18. Adding one gives the hover look, e.g. a hovered settings
// button uses 9.
int ButtonNormalEntry(const Client& client, int button) {
    if (button < button::kStart) return 2 * button;
    if (button == button::kStart) {
        // The first entry holds only while HandNumber is below 1 and Start has not been pressed;
        // either change switches to the continue entry.
        const bool fresh = client.hand.HandNumber < 1 && client.buttons.StartNotPressed;
        return fresh ? kStartEntry : kContinueEntry;
    }
    return 2 * button + 2;  // past the two Start pairs
}

void ShowButtonLook(Client& client, int button, bool hover) {
    if (!ValidButton(button)) return;
    client.buttons.hover[static_cast<std::size_t>(button)] = hover;
    const int entry = ButtonNormalEntry(client, button) + (hover ? 1 : 0);
    AssignPicture(client, Button(client, button),
                  client.pictures.ButtonPictures.at(static_cast<std::size_t>(entry)));
}

void PressStart(Client& client) {
    HideRecordWindows(client);
    if (client.hand.MustLeave) {
        // The player chose to stay at a table the others left: Start takes him back to the lobby
        // and sends nothing.
        client.hand.TableResetDone = kClear;
        ExitToLobby(client);
        return;
    }
    ButtonBarState& bar = client.buttons;
    // A locked Start still goes through when our ready frame is owed because the other seats
    // locked it first; otherwise the click is ignored.
    if (bar.StartLocked && !bar.readyOwed) return;
    bar.StartNotPressed = kClear;
    bar.hover[button::kStart] = false;  // the next move over it lights it again
    AssignPicture(client, Button(client, button::kStart),
                  client.pictures.ButtonPictures.at(kContinueEntry));
    Element& ready = TableElement(client.scene.table, names::kOK, 0);
    ready.visible = true;
    ready.z = kReadyMarkZ;
    StopRestartCountdown(client);
    // Locked before the table is prepared and the frame sent, so a later click returns at the
    // check above unless readyOwed is set.
    bar.StartLocked = kSet;
    // The other seats' ready marks may have prepared the table already; it is prepared once.
    if (!client.hand.TableResetDone) PrepareNextHand(client, true);
    SendReadyFrame(client);
}

void ToggleResultWindow(Client& client) {
    ToggleCentred(client, ResultWindow(client.scene));
}

void ToggleHistoryWindow(Client& client) {
    ToggleCentred(client, HistoryWindow(client.scene));
}

void ToggleChatWindow(Client& client) {
    SceneWindow* talk = client.scene.FindFloating(names::kTalk);
    if (talk == nullptr) return;
    if (talk->visible) {
        talk->visible = false;
        return;
    }
    PlaceAtChatWindow(client, *talk);
    talk->visible = true;
}

void ShowChatWindow(Client& client) {
    SceneWindow* talk = client.scene.FindFloating(names::kTalk);
    if (talk == nullptr) return;
    PlaceAtChatWindow(client, *talk);
    talk->visible = true;
}

void ToggleSettingsWindow(Client& client) {
    SceneWindow* settings = client.scene.FindFloating(names::kVosSet);
    if (settings == nullptr) return;
    if (settings->visible) {
        settings->visible = false;
        return;
    }
    // Its lower right corner sits just inside the table's.
    const SceneWindow& table = client.scene.table;
    const LayoutState& l = client.layout;
    // With table.top 0, tableTop 20, tableHeight 600 and a window 100 high, top is 620 − 135 =
    // 485: the window's corner sits 35% of its height and 10% of its width inside the table's.
    settings->top = table.top + l.tableTop + l.tableHeight - 1.35 * settings->height;
    settings->left = table.left + l.tableLeft + l.tableWidth - 1.1 * settings->width;
    PlaceClearOfHand(client, *settings);
    ShowSoundSettings(client);
    settings->visible = true;
}

void MinimiseTable(Client& client) {
    SetMinimised(client, true);
    for (std::string_view name : {names::kHero, names::kScore, names::kTalk, names::kVosSet})
        client.scene.HideFloating(name);
}

std::string RulesPageAddress(const Client& client) {
    std::string_view host = client.buttons.webHost;
    if (host.empty()) host = ServerHost(client);
    std::string base;
    for (std::string_view scheme : {"http://", "https://"}) {
        if (host.starts_with(scheme)) {
            base = std::string(scheme);
            host.remove_prefix(scheme.size());
            break;
        }
    }
    if (base.empty()) base = "http://";
    while (host.ends_with('/')) host.remove_suffix(1);
    if (!PlainHost(host)) return {};
    return base + std::string(host) + std::string(kRulesPagePath);
}

void OpenRulesPage(Client& client) {
    const std::string address = RulesPageAddress(client);
    if (address.empty() || client.ports.shell == nullptr) {
        client.ports.process->Log("rules page: no web host known");
        SetStatusLine(client, 0, "无法打开规则页面：不知道网站的地址");
        return;
    }
    if (!client.ports.shell->OpenAddress(address)) {
        // The player asked for something: the table says why nothing came, not only the log.
        client.ports.process->Log("rules page: not opened: " + address);
        SetStatusLine(client, 0, "无法打开规则页面：本机没有可用的浏览器");
        // The second status line shows the address that could not be opened.
        SetStatusLine(client, 1, address);
    }
}

// Only table-window events are looked at; every AnNiu event is claimed, even one with an index out
// of range or a click on a disabled button.
bool HandleButtonBarInput(Client& client, const InputEvent& event) {
    if (event.window != names::kTable) return false;
    if (event.element == names::kAnNiu) {
        if (!ValidButton(event.index)) return true;
        if (event.kind == InputKind::MouseMove) {
            HoverOver(client, event.index);
        } else if (event.kind == InputKind::Click && Button(client, event.index).enabled) {
            ClickButton(client, event.index);
        }
        return true;
    }
    // Anywhere else on the table the buttons go back to normal; the table still sees the move.
    if (event.kind == InputKind::MouseMove || event.kind == InputKind::MouseLeave)
        LeaveButtons(client);
    return false;
}

}  // namespace tarvex
