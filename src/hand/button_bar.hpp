#pragma once
// The bar of nine picture buttons under the table (AnNiu 0..8): send, chat window, Start,
// settings, minimise, result window, history window, rules page and exit, with their tooltips
// and hover pictures.
#include <string>
#include <string_view>

#include "ui/input_event.hpp"

namespace tarvex {

struct Client;

namespace button {
inline constexpr int kSend = 0;
inline constexpr int kChat = 1;
inline constexpr int kStart = 2;
inline constexpr int kSettings = 3;
inline constexpr int kMinimise = 4;
inline constexpr int kResults = 5;
inline constexpr int kHistory = 6;
inline constexpr int kRules = 7;
inline constexpr int kExit = 8;
inline constexpr int kCount = 9;
}  // namespace button

inline constexpr std::string_view kRulesPagePath = "/gameinfo/mj/index.php";

// What each button says when the pointer rests on it.
std::string_view ButtonTooltip(int button);
// Entries of the button picture table: the normal look of a button and its hover look (the
// entry after it). Start shows 开始 until it is first pressed at this table, 继续 after.
int ButtonNormalEntry(const Client& client, int button);
// Gives button its normal or hover picture through the picture tables.
void ShowButtonLook(Client& client, int button, bool hover);

// Start: leaves the table when the player chose to stay after the others left; otherwise, unless
// locked, stops the restart countdown, prepares the table once and sends one ready frame.
void PressStart(Client& client);

// The result and history windows: raised, centred over the table window, then shown or hidden.
void ToggleResultWindow(Client& client);
void ToggleHistoryWindow(Client& client);
// The chat window (Talk) and the settings window (VosSet), placed over the table; a window the
// client does not have yet is left alone.
void ToggleChatWindow(Client& client);
void ToggleSettingsWindow(Client& client);
// Shows and places the chat window as its button does, without hiding an open one.
void ShowChatWindow(Client& client);
// Minimises the table window and hides the floating windows; boss mode and the lobby stay as
// they are.
void MinimiseTable(Client& client);

// The rules page on the operator's web host: "http://<host>/gameinfo/mj/index.php", or under the
// base address when the host option already names a scheme. Empty when no host is known or the
// host is not a plain host name.
std::string RulesPageAddress(const Client& client);
void OpenRulesPage(Client& client);

// Clicks and pointer moves on the bar, and the pointer over the table area (which puts every
// button back to its normal look and still belongs to the table's own input too). True when the
// event was the bar's alone.
bool HandleButtonBarInput(Client& client, const InputEvent& event);

}  // namespace tarvex
