/*
 * Takes the client off a table in layers. LeaveSequence sends a seat-status frame while the socket
 * is up, then waits. LeaveTable closes the socket and resets seats, hand, chat, records and
 * journal. ExitToLobby adds the hand and table resets and shows the lobby again. HandleTableClosed
 * shows the server's message in the exit dialog before LeaveSequence, while CloseTableWindow ends
 * the program without either. StopTraffic is shared by the leaving paths: it disarms every tick
 * slot, halts the tick and stops the keep-alive.
 */
#include "net/leaving.hpp"

#include "chat/chat_session.hpp"
#include "core/client.hpp"
#include "core/frame_journal.hpp"
#include "core/lifecycle.hpp"
#include "core/lobby_link.hpp"
#include "core/pacing.hpp"
#include "hand/clear_table.hpp"
#include "hand/hand_records.hpp"
#include "hand/hand_reset.hpp"
#include "net/frame_codec.hpp"
#include "net/leave_dialogs.hpp"
#include "net/login.hpp"
#include "net/main_loop.hpp"
#include "net/seat_display.hpp"
#include "net/seat_profile.hpp"
#include "ui/result_windows.hpp"
#include "ui/scene_names.hpp"
#include "ui/sound/sound_session.hpp"
#include "ui/status_area.hpp"
#include "video/video_session.hpp"

namespace tarvex {
namespace {

// Pause in HandleTableClosed after the hand is cleared and before the server's message is read and
// shown.
constexpr double kTableClosedPauseSeconds = 2.0;
// With the count below, LeaveTable waits at most 20 × 0.05 = 1 second for the socket to report
// itself closed, then goes on either way.
constexpr double kSocketClosePollSeconds = 0.05;
constexpr int kSocketClosePolls = 20;

// The tick is halted, not just stopped, so a tick running when this is called does not plan itself
// again.
void StopTraffic(Client& client) {
    DisarmAllSlots(client);
    HaltTimerBong(client);
    StopKeepAlive(client);
}

// A family the table scene lacks is skipped without error.
void HideIfPresent(Client& client, const char* family) {
    if (ElementFamily* f = client.scene.table.FindFamily(family)) {
        for (Element& e : f->items) e.visible = false;
    }
}

}  // namespace

// Only the command and the local player's seat (Players[0]) are set; every other field keeps what
// FrameHeader holds after default construction.
Frame LeaveFrame(const Client& client) {
    FrameHeader header;
    header.command = cmd::kSeatStatus;
    header.seat = client.table.Players[0].Seat;
    return EncodeHeader(header);
}

void LeaveSequence(Client& client) {
    const Frame frame = LeaveFrame(client);
    ReleaseAllVideo(client);
    // Starts at 1: the local player's name and seat stay, since the leave frame and later frames
    // still use them.
    for (int n = 1; n < kViewCount; ++n)
        client.table.Players[static_cast<std::size_t>(n)].Name.clear();
    // Once traffic stops, no tick drains the send ring; the leave frame goes straight to the
    // socket instead.
    StopTraffic(client);
    // When not connected nothing is sent or journaled, but the wait and bubble closing still run.
    if (client.ports.socket->IsConnected()) {
        client.ports.socket->Send(frame);
        JournalRecordEvent(client, JournalKind::Sent, frame);
    }
    WaitSeconds(client,
                client.net.Reconnected ? kLeaveWaitAfterReconnectSeconds : kLeaveWaitSeconds);
    CloseSpeechBubbles(client);
}

void LeaveTable(Client& client) {
    HandCycle& hand = client.hand;
    hand.HandInProgress = kClear;
    client.buttons.StartLocked = kSet;
    client.buttons.readyOwed = false;
    hand.HandNumber = 0;

    StopTraffic(client);
    SetStatusLine(client, 0, "");
    SetStatusLine(client, 1, "");

    // Clearing the proxy flag and step before the close makes a ProxyConnect still waiting see
    // !toProxy and return.
    client.conn.toProxy = false;
    client.conn.proxy.ProxyStep = 0;
    client.ports.socket->Close();
    client.net.LoginPending = false;
    // WaitSeconds lets other events run between polls.
    for (int i = 0; i < kSocketClosePolls && client.ports.socket->IsConnected(); ++i) {
        WaitSeconds(client, kSocketClosePollSeconds);
    }

    // Runs over every view, the local one at index 0 included, unlike LeaveSequence.
    for (int n = 0; n < kViewCount; ++n) {
        const auto i = static_cast<std::size_t>(n);
        ClearSeatDisplay(client, n);
        client.table.Players[i].Name.clear();
        client.table.Players[i].Seat = 0;
        client.profiles[i] = SeatProfile{};
        ShowReadyMark(client, n, false);
    }
    ClearRecordWindows(client);

    HideWordPictures(client);
    client.table.WildLabelAlt = kClear;

    client.buttons.StartNotPressed = kSet;
    ClearChatHistory(client);

    ResetRings(client);
    client.net.SeatedCount = 0;
    // Cleared a second time because other events may have run during the socket wait above.
    hand.HandInProgress = kClear;

    HideIfPresent(client, names::kWildTileImage);
    hand.TableResetDone = kClear;
    client.scene.table.minimized = true;
    hand.TimeoutCount = 0;
    client.input.BossMode = kClear;

    CloseOtherExitDialog(client);
    DeleteHandRecords(client);
    EndMatchChat(client);
    // The next table is another match, with a journal of its own.
    EndJournal(client);
}

void ExitToLobby(Client& client) {
    LeaveTable(client);
    ResetHandState(client);
    ClearTable(client);
    client.scene.table.minimized = true;
    RestoreLobby(client);
}

void HandleTableClosed(Client& client, const FrameHeader&) {
    DisarmSlot(client, TickSlotId::ConnectionWatch);
    DisarmSlot(client, TickSlotId::RestartCountdown);
    client.hand.HandInProgress = kClear;
    PauseSeconds(client, kTableClosedPauseSeconds);
    // The header is unused; the message is up to 200 bytes of the current frame's payload, decoded
    // as GBK.
    const std::string message =
        GbkField(client.frames.CurrentFrame, kPayloadOffset, 200, client.gbk);
    for (int n = 0; n < kViewCount; ++n) SeatElement(client, names::kTou, n).picture = 0;
    ShowOtherExitDialog(client, message);
    // Only LeaveSequence runs here: the socket stays open and the seat displays are not cleared.
    LeaveSequence(client);
    // Repeated after LeaveSequence's wait and bubble closing, so the tick stays stopped.
    HaltTimerBong(client);
}

// Sound and video close before the windows hide; Terminate gets 0.
void CloseTableWindow(Client& client) {
    StopSoundOutput(client);
    CloseVideoSession(client);
    for (SceneWindow& window : client.scene.floating) window.visible = false;
    client.scene.table.visible = false;
    Terminate(client, 0);
}

}  // namespace tarvex
