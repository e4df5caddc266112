/*
 * Passes each input event along an ordered chain of handlers and stops at the first one that
 * claims it: the leave dialogs, the sound dialog, closing and exit keys on the table window, the
 * button bar, and last the table itself. Because the dialogs come first, a key or click they claim
 * never reaches the table behind them.
 */
#include "app/input_router.hpp"

#include "core/client.hpp"
#include "hand/button_bar.hpp"
#include "hand/table_input.hpp"
#include "net/leave_dialogs.hpp"
#include "net/leaving.hpp"
#include "ui/button_pictures.hpp"
#include "ui/scene_names.hpp"
#include "ui/sound_dialog.hpp"

namespace tarvex {

void HandleInput(Client& client, const InputEvent& event) {
    if (HandleLeaveDialogInput(client, event)) return;
    if (HandleSoundDialogInput(client, event)) return;
    if (event.window == names::kTable) {
        if (event.kind == InputKind::WindowClose) {
            CloseTableWindow(client);
            return;
        }
        const bool escape = event.kind == InputKind::KeyDown &&
                            (event.key == kKeyEscape || event.key == kVirtualKeyEscape);
        const bool exitButton = event.kind == InputKind::Click && event.element == names::kAnNiu &&
                                event.index == kExitButton;
        if (escape || exitButton) {
            ToggleExitDialog(client);
            return;
        }
    }
    if (HandleButtonBarInput(client, event)) return;
    HandleTableInput(client, event);
}

}  // namespace tarvex
