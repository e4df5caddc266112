/*
 * Watches the game socket and, when it drops during a hand, drives a timed reconnect; between
 * hands it sends the player back to the lobby instead. StartReconnectController arms a 1000 ms
 * countdown timer, and its tick hands over to a 3000 ms retry timer. Each retry tick calls
 * ReconnectAttempt, which reuses the stored login frame with the reconnect command and echo pair,
 * then connects either directly or through SOCKS5. HandleReconnectReply reads byte 15 of the reply
 * to mark the session logged in again or to give up. Relogin uses the same two connect paths for a
 * plain login.
 */
#include "net/reconnect.hpp"

#include "core/client.hpp"
#include "core/frame_journal.hpp"
#include "core/lifecycle.hpp"
#include "core/lobby_link.hpp"
#include "hand/clear_table.hpp"
#include "hand/hand_records.hpp"
#include "hand/hand_reset.hpp"
#include "net/leaving.hpp"
#include "net/login.hpp"
#include "net/main_loop.hpp"
#include "net/proxy.hpp"
#include "ui/button_pictures.hpp"
#include "ui/result_windows.hpp"
#include "ui/scene_names.hpp"
#include "ui/status_area.hpp"

namespace tarvex {
namespace {

// Countdown period; since the countdown starts at 1, the first tick already hands over to the
// retry timer.
constexpr int kCountdownIntervalMs = 1000;
constexpr int kAttemptIntervalMs = 3000;

// Hides every item of the countdown picture and number families; a family the table lacks is
// skipped.
void HideCountdown(Client& client) {
    for (const char* name : {names::kTimeImg, names::kNumber}) {
        if (ElementFamily* family = client.scene.table.FindFamily(name)) {
            for (Element& e : family->items) e.visible = false;
        }
    }
}

}  // namespace

// A lost connection is journaled first. Without a lobby the run ends. During a hand, login state
// and the watch slot are cleared before the reconnect starts. Between hands the table is minimized
// and, if the lobby comes back, left and reset.
bool WatchStep(Client& client) {
    if (client.ports.socket->IsConnected()) return false;
    JournalRecordEvent(client, JournalKind::ConnectionLost, {});
    if (!FindLobby(client)) {
        EndWithoutLobby(client);
        return true;
    }
    if (client.hand.HandInProgress) {
        client.net.LoggedIn = false;
        // Disarmed and its counter zeroed so the watch slot stays quiet while the reconnect timers
        // run.
        DisarmSlot(client, TickSlotId::ConnectionWatch);
        SlotOf(client, TickSlotId::ConnectionWatch).counter = 0;
        StartReconnectController(client);
        return true;
    }
    client.scene.table.minimized = true;
    // If the lobby cannot be restored, the table is neither left nor reset.
    if (!RestoreLobby(client)) return true;
    client.hand.TableResetDone = kClear;
    LeaveTable(client);
    ResetHandState(client);
    ClearTable(client);
    return true;
}

// Attempts start at 0 and the countdown at 1, and any running retry timer is stopped. Trace: the
// tick 1 s later drops the countdown to 0 and starts the 3 s retry timer, so the first attempt
// comes 4 s after the start.
void StartReconnectController(Client& client) {
    client.conn.reconnect.ReconnectAttempts = 0;
    client.conn.reconnect.ReconnectCountdown = 1;
    client.ports.timers->Stop(TimerId::ReconnectRetry);
    client.ports.timers->Start(TimerId::ReconnectWatch, kCountdownIntervalMs);
}

void StopReconnectController(Client& client) {
    client.ports.timers->Stop(TimerId::ReconnectWatch);
    client.ports.timers->Stop(TimerId::ReconnectRetry);
}

void ReconnectCountdownTick(Client& client) {
    // Pre-decrement: a countdown of 1 gives 0 and falls through; it is reset to 1 for the next
    // start.
    if (--client.conn.reconnect.ReconnectCountdown >= 1) return;
    client.ports.timers->Stop(TimerId::ReconnectWatch);
    client.conn.reconnect.ReconnectCountdown = 1;
    client.ports.timers->Start(TimerId::ReconnectRetry, kAttemptIntervalMs);
}

// Stops once the socket is connected again. After kReconnectAttemptLimit (16) attempts it reports
// failure, restores the lobby and terminates. It retries only while a hand is in progress;
// otherwise the timer just stops.
void ReconnectAttemptTick(Client& client) {
    if (client.ports.socket->IsConnected()) {
        client.ports.timers->Stop(TimerId::ReconnectRetry);
        return;
    }
    if (client.conn.reconnect.ReconnectAttempts >= kReconnectAttemptLimit) {
        client.ports.timers->Stop(TimerId::ReconnectRetry);
        ShowMessageBox(client, "Tarvex", "重连失败，请检查您的网络！");
        RestoreLobby(client);
        Terminate(client, 0);
        return;
    }
    if (client.hand.HandInProgress) {
        ++client.conn.reconnect.ReconnectAttempts;
        ReconnectAttempt(client);
        return;
    }
    client.ports.timers->Stop(TimerId::ReconnectRetry);
}

void ReconnectAttempt(Client& client) {
    SetStatusLine(client, 1, "");
    SetStatusLine(client, 0, "正在重新连接服务器...");
    Frame& login = client.conn.LoginFrame;
    // The saved login frame is reused: byte 3 becomes the reconnect command and the echo pair is
    // copied in at kEchoOffset.
    login[3] = cmd::kReconnectLogin;
    login[kEchoOffset] = client.frames.EchoPair[0];
    login[kEchoOffset + 1] = client.frames.EchoPair[1];
    client.conn.toProxy = false;
    // A connection still being set up from the last attempt is dropped and started again.
    client.ports.socket->Close();
    // The direct path arms the login tick slot, while SOCKS5 disarms it and leaves the work to
    // ProxyConnect. Any other proxy type only closes the socket.
    if (client.launch.proxyType == kProxyNone) {
        client.ports.socket->Connect(client.launch.serverHost,
                                     static_cast<std::uint16_t>(client.launch.serverPort));
        ArmSlot(client, TickSlotId::Login);
    } else if (client.launch.proxyType == kProxySocks5) {
        DisarmSlot(client, TickSlotId::Login);
        ProxyConnect(client);
    }
}

void HandleReconnectReply(Client& client, const FrameHeader&) {
    // A byte 15 of 1 means accepted; any other value shows a message, restores the lobby and ends
    // the run.
    if (client.frames.CurrentFrame.at(15) == 1) {
        SetStatusLine(client, 1, "");
        SetStatusLine(client, 0, "正在重连服务器，请等待...！");
        client.net.LoggedIn = true;
        client.net.Reconnected = true;
        return;
    }
    ShowMessageBox(client, "Tarvex", "重连服务器失败，退出后请重新入座！");
    RestoreLobby(client);
    Terminate(client, 0);
}

// Follows the same two connect paths as ReconnectAttempt, with LoginPending set; the direct path
// also starts the timer bong. Afterwards the start button is unlocked with picture 4 and the
// countdown is hidden.
void Relogin(Client& client) {
    client.conn.toProxy = false;
    client.net.LoginPending = true;
    // A fresh login, whichever way it travels; only the automatic reconnect sends 28.
    client.conn.LoginFrame[3] = cmd::kLogin;
    if (client.launch.proxyType == kProxyNone) {
        client.ports.socket->Close();
        client.ports.socket->Connect(client.launch.serverHost,
                                     static_cast<std::uint16_t>(client.launch.serverPort));
        StartTimerBong(client);
        ArmSlot(client, TickSlotId::Login);
    } else if (client.launch.proxyType == kProxySocks5) {
        DisarmSlot(client, TickSlotId::Login);
        ProxyConnect(client);
    }
    client.buttons.StartLocked = kClear;
    SetButtonPicture(client, kStartButton, 4);
    HideCountdown(client);
}

}  // namespace tarvex
