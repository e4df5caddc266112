/*
 * Builds and sends the login frame and handles the server's answer. ConnectToServer either
 * connects directly and arms the login slot, or hands over to the SOCKS5 proxy, whose completion
 * sends the same frame. On a direct connect, LoginStep sends the frame once the socket is up and
 * passes over to the connection watch. SendLoginFrame sends whatever BuildLoginFrame last left in
 * the frame. HandleLoginReply starts the keep-alive, then either takes the session settings or
 * returns to the lobby and ends.
 */
#include "net/login.hpp"

#include "core/client.hpp"
#include "core/frame_journal.hpp"
#include "core/lifecycle.hpp"
#include "core/lobby_link.hpp"
#include "net/lobby_messages.hpp"
#include "net/main_loop.hpp"
#include "net/proxy.hpp"
#include "net/seat_profile.hpp"
#include "ui/status_area.hpp"
#include "ui/web_panel.hpp"

namespace tarvex {
namespace {

// Keep-alive period, from the login reply until StopKeepAlive.
constexpr int kKeepAliveIntervalMs = 5000;
// The web panel address in the login reply: up to 100 ASCII bytes from byte 16 of the current
// frame.
constexpr std::size_t kWebAddressOffset = 16;
constexpr std::size_t kWebAddressLength = 100;

// Writes single-byte characters from offset on, never into the echo pair at 260.
bool WriteSingleBytes(Frame& frame, std::size_t offset, const std::string& text) {
    // The whole text is checked before any byte is written, so a refused text leaves the frame
    // unchanged.
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    // Bytes that would reach kEchoOffset are dropped: a long text is cut, not refused.
    for (std::size_t i = 0; i < text.size() && offset + i < kEchoOffset; ++i) {
        frame[offset + i] = static_cast<std::uint8_t>(text[i]);
    }
    return true;
}

// The operator's site, named in the welcome line.
std::string OperatorAddress(const Client& client) {
    return "http://" + client.launch.serverHost;
}

}  // namespace

bool BuildLoginFrame(Client& client) {
    Frame& frame = client.conn.LoginFrame;
    // Zeroed first, so every byte past each text and every unset field is 0.
    frame.fill(0);
    frame[3] = cmd::kLogin;
    // A name longer than 16 characters runs into the key, which is written after it.
    if (!WriteSingleBytes(frame, kLoginNameOffset, client.launch.userName)) return false;
    std::string key = client.launch.loginKey;  // the working copy is cleared once written
    const bool ok = WriteSingleBytes(frame, kLoginKeyOffset, key);
    // The copy is overwritten with NUL bytes whatever the result; launch.loginKey itself is left
    // as it is.
    key.assign(key.size(), '\0');
    return ok;
}

void SendLoginFrame(Client& client) {
    // Sent whatever the connection state; only the journal entry depends on it.
    client.ports.socket->Send(client.conn.LoginFrame);
    if (!client.ports.socket->IsConnected()) return;
    // The journal keeps the login without its key.
    Frame kept = client.conn.LoginFrame;
    // Bytes from 32 up to the echo pair are zeroed in the journal copy only, never in the frame
    // sent.
    for (std::size_t i = kLoginKeyOffset; i < kEchoOffset; ++i) kept[i] = 0;
    JournalRecordEvent(client, JournalKind::Sent, kept);
}

void ConnectToServer(Client& client) {
    const LaunchParameters& launch = client.launch;
    if (launch.proxyType == kProxyNone) {
        client.ports.socket->Connect(launch.serverHost,
                                     static_cast<std::uint16_t>(launch.serverPort));
        StartTimerBong(client);
        ArmSlot(client, TickSlotId::Login);
    } else if (launch.proxyType == kProxySocks5) {
        // The proxy path sends the login and starts the tick itself once its handshake completes.
        DisarmSlot(client, TickSlotId::Login);
        ProxyConnect(client);
    }
    // Any other proxy type: no connection is made; the table waits for the lobby.
}

void LoginStep(Client& client) {
    PostToLobby(client, lobby::kRelogin);
    if (!client.ports.socket->IsConnected()) return;
    // Stays set until the reply or leaving clears it; meanwhile a lobby leave request is answered
    // with kLoginPending.
    client.net.LoginPending = true;
    PostToLobby(client, lobby::kLeaveRequest);
    SendLoginFrame(client);
    ArmSlot(client, TickSlotId::ConnectionWatch);
    // Disarming here means the login frame is sent once per connect.
    DisarmSlot(client, TickSlotId::Login);
}

void HandleLoginReply(Client& client, const FrameHeader& header) {
    StartKeepAlive(client);
    client.hand.HandNumber = 0;
    client.buttons.StartNotPressed = kSet;
    client.net.LoginPending = false;

    // Only 1 logs in; any other value is a refusal, with 2 getting its own message.
    if (header.value[3] == 1) {
        client.net.LoggedIn = true;
        SetStatusLine(client, 0, "连接服务器成功！");
        SetStatusLine(client, 1, "欢迎进入Tarvex " + OperatorAddress(client));
        // Limits, turn time and web panel are taken only while no hand has been dealt this run; a
        // later login only sets the status lines.
        if (!client.hand.handDealtThisRun) {
            PostToLobby(client, lobby::kLeaveRequest);
            client.hand.TimeoutLimit = header.value[0];
            // In caption mode a turn is 2 seconds; otherwise the low four bits of value[1], so 0
            // to 15.
            client.hand.TurnSeconds =
                client.conn.captionMode ? 2 : static_cast<std::int16_t>(header.value[1] & 0x0F);
            const std::string address =
                AsciiField(client.frames.CurrentFrame, kWebAddressOffset, kWebAddressLength);
            if (!address.empty()) {
                OpenWebPanel(client, address);
            }
        }
        return;
    }
    PostToLobby(client, lobby::kRelogin);
    SetStatusLine(client, 1, "");
    SetStatusLine(client, 0,
                  header.value[3] == 2 ? "启动游戏失败，请重新在大厅就座后进入游戏！"
                                       : "验证错误，请重新登陆游戏！");
    // A refused login hands back to the lobby and ends the program.
    RestoreLobby(client);
    Terminate(client, 0);
}

void StartKeepAlive(Client& client) {
    client.ports.timers->Start(TimerId::KeepAlive, kKeepAliveIntervalMs);
}

void StopKeepAlive(Client& client) {
    client.ports.timers->Stop(TimerId::KeepAlive);
}

void KeepAliveTick(Client& client) {
    FrameHeader header;
    header.command = cmd::kKeepAlive;
    header.seat = client.table.Players[0].Seat;
    // Goes through SendFrame into the send ring, unlike the login frame, with only the command and
    // local seat set.
    SendFrame(client, header);
}

}  // namespace tarvex
