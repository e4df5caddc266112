#pragma once
// The exit dialog (frmExit), the other-exit dialog (frmOtherExit) and the hidden reconnect
// dialog (frmReconnect), as scene windows.
#include <string>

#include "ui/input_event.hpp"
#include "ui/scene_names.hpp"

namespace tarvex {

struct Client;
class SceneWindow;

inline constexpr const char* kRunningHandWarning = "游戏正在进行，逃跑会扣分！";
inline constexpr const char* kUnfinishedRoundWarning = "您未打完一圈，逃跑会扣分！";

// Creates the three dialogs (hidden) with their labels and buttons.
void BuildLeaveDialogs(Client& client);
SceneWindow& ExitDialog(Client& client);
SceneWindow& OtherExitDialog(Client& client);
// Centres a window over the table window.
void CentreOverTable(Client& client, SceneWindow& window);

// The exit button and the Escape key: shows the exit dialog with the warning that fits, or
// hides it when it is open.
void ToggleExitDialog(Client& client);
// Puts the text into the other-exit dialog and shows it centred, above the other windows.
void ShowOtherExitDialog(Client& client, const std::string& text);
void CloseOtherExitDialog(Client& client);
// Closes the reconnect dialog, which stops its two timers.
void CloseReconnectDialog(Client& client);

// Clicks on the dialogs' buttons; false when the event is not theirs.
bool HandleLeaveDialogInput(Client& client, const InputEvent& event);

}  // namespace tarvex
