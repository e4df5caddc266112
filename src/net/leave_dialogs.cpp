/*
 * Builds and drives three floating windows over the table: an exit confirmation, a second exit
 * dialog with text from the caller, and a reconnect notice. Build fills each window once and every
 * accessor calls it first, so the dialogs exist whatever the call order. HandleLeaveDialogInput
 * routes clicks on the two exit dialogs to the private Press handlers. Confirming the exit leaves
 * the table, resets the hand, and either restores the lobby or ends the client.
 */
#include "net/leave_dialogs.hpp"

#include "core/client.hpp"
#include "core/lifecycle.hpp"
#include "core/lobby_link.hpp"
#include "hand/clear_table.hpp"
#include "hand/hand_records.hpp"
#include "hand/hand_reset.hpp"
#include "net/leaving.hpp"
#include "net/main_loop.hpp"
#include "net/reconnect.hpp"
#include "ui/picture_tables.hpp"
#include "ui/result_windows.hpp"
#include "ui/scene_names.hpp"
#include "ui/window_placement.hpp"

namespace tarvex {
namespace {

Element& Put(SceneWindow& w, const char* name, double left, double top, double width, double height,
             int z = 0) {
    // Each name becomes a one-item family, and that item gets its rectangle and is made visible at
    // once.
    Element& e = SetRect(w.AddFamily(name, 1, z).items.at(0), left, top, width, height);
    e.visible = true;
    return e;
}

void Build(Client& client) {
    SceneWindow& exit = client.scene.Floating(names::kFrmExit);
    // The first label marks a window as built, so repeated calls add no second set of elements.
    if (exit.FindFamily(names::kLabel1) == nullptr) {
        exit.width = 300;
        exit.height = 150;
        Put(exit, names::kLabel1, 20, 20, 260, 24).text = "您真的要退出吗？";
        Element& warning = Put(exit, names::kLabel2, 20, 54, 260, 24);
        warning.text = kRunningHandWarning;
        warning.colour = 0xC00000;
        Put(exit, names::kPbCloseMe, 50, 100, 70, 29).picture = kConfirmButtonPicture;
        Put(exit, names::kPbCancel, 180, 100, 70, 29).picture = kCancelButtonPicture;
    }
    SceneWindow& other = client.scene.Floating(names::kFrmOtherExit);
    if (other.FindFamily(names::kLabel1) == nullptr) {
        other.width = 320;
        other.height = 160;
        other.onTop = true;
        Put(other, names::kLabel1, 20, 20, 280, 60);
        Put(other, names::kImgOK, 60, 110, 70, 29).picture = kConfirmButtonPicture;
        Put(other, names::kImgCancel, 190, 110, 70, 29).picture = kCancelButtonPicture;
    }
    SceneWindow& reconnect = client.scene.Floating(names::kFrmReconnect);
    if (reconnect.FindFamily(names::kLabel1) == nullptr) {
        reconnect.width = 280;
        reconnect.height = 120;
        Put(reconnect, names::kLabel1, 20, 20, 240, 24).text = "网络断开，需要重连吗？";
        Put(reconnect, names::kLabel2, 20, 54, 240, 24).text = "1 秒后自动重连";
    }
}

void PressCloseMe(Client& client) {
    // The ConnectionWatch slot is disarmed and LeaveSequence runs only while the socket is
    // connected. The local cleanup below runs either way.
    if (client.ports.socket->IsConnected()) {
        DisarmSlot(client, TickSlotId::ConnectionWatch);
        LeaveSequence(client);
    }
    client.hand.TableResetDone = kClear;
    LeaveTable(client);
    ResetHandState(client);
    ClearTable(client);
    SceneWindow& exit = ExitDialog(client);
    exit.At(names::kLabel2).visible = false;
    exit.visible = false;
    // This also stops the reconnect controller, even if the reconnect window was never created.
    CloseReconnectDialog(client);
    // With a lobby, the table window is minimized and the lobby restored. Without one, the client
    // ends.
    if (FindLobby(client)) {
        client.scene.table.minimized = true;
        RestoreLobby(client);
    } else {
        EndWithoutLobby(client);
    }
}

void PressOtherExitOk(Client& client) {
    client.hand.HandNumber = 0;
    client.hand.TableResetDone = kClear;
    ExitToLobby(client);
}

void PressOtherExitCancel(Client& client) {
    client.hand.MustLeave = kSet;
    // Cancel only sets MustLeave and zeroes the hand count. Nothing leaves the table here.
    client.hand.HandNumber = 0;
    CloseOtherExitDialog(client);
}

}  // namespace

void BuildLeaveDialogs(Client& client) {
    Build(client);
}

SceneWindow& ExitDialog(Client& client) {
    Build(client);
    // Build runs first, so the window has been requested through Floating before FindFloating's
    // result is dereferenced.
    return *client.scene.FindFloating(names::kFrmExit);
}

SceneWindow& OtherExitDialog(Client& client) {
    Build(client);
    return *client.scene.FindFloating(names::kFrmOtherExit);
}

void CentreOverTable(Client& client, SceneWindow& window) {
    const SceneWindow& table = client.scene.table;
    // Example: a table at left 100 and 800 wide puts a 300-wide window at left 350.
    // PlaceClearOfHand then receives the centred window.
    window.left = table.left + (table.width - window.width) / 2;
    window.top = table.top + (table.height - window.height) / 2;
    PlaceClearOfHand(client, window);
}

void ToggleExitDialog(Client& client) {
    SceneWindow& exit = ExitDialog(client);
    if (exit.visible) {
        exit.visible = false;
        return;
    }
    CentreOverTable(client, exit);
    Element& warning = exit.At(names::kLabel2);
    HandCycle& hand = client.hand;
    // A running hand shows its warning unless the client is observing. Otherwise the
    // unfinished-round warning shows only for a nonzero HandNumber while RoundComplete is false.
    if (hand.HandInProgress && !client.table.ObserverMode) {
        warning.text = kRunningHandWarning;
        warning.visible = true;
    } else {
        warning.visible = false;
        // A negative HandNumber is reset to 0, e.g. -3 becomes 0 and shows no warning.
        if (hand.HandNumber < 1) hand.HandNumber = 0;
        if (!client.buttons.RoundComplete && hand.HandNumber != 0) {
            warning.text = kUnfinishedRoundWarning;
            warning.visible = true;
        }
    }
    HideRecordWindows(client);
    exit.visible = true;
}

void ShowOtherExitDialog(Client& client, const std::string& text) {
    SceneWindow& other = OtherExitDialog(client);
    other.At(names::kLabel1).text = text;
    CentreOverTable(client, other);
    other.onTop = true;
    other.visible = true;
}

void CloseOtherExitDialog(Client& client) {
    if (SceneWindow* other = client.scene.FindFloating(names::kFrmOtherExit))
        other->visible = false;
}

void CloseReconnectDialog(Client& client) {
    StopReconnectController(client);
    if (SceneWindow* reconnect = client.scene.FindFloating(names::kFrmReconnect))
        reconnect->visible = false;
}

bool HandleLeaveDialogInput(Client& client, const InputEvent& event) {
    if (event.window != names::kFrmExit && event.window != names::kFrmOtherExit) return false;
    // Non-click events on the two exit dialogs are consumed without effect, as are clicks on other
    // elements. The reconnect dialog's events are not handled here.
    if (event.kind != InputKind::Click) return true;
    if (event.window == names::kFrmExit) {
        if (event.element == names::kPbCloseMe)
            PressCloseMe(client);
        else if (event.element == names::kPbCancel)
            ExitDialog(client).visible = false;
    } else {
        if (event.element == names::kImgOK)
            PressOtherExitOk(client);
        else if (event.element == names::kImgCancel)
            PressOtherExitCancel(client);
    }
    return true;
}

}  // namespace tarvex
