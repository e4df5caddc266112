/*
 * Runs the client's start-up in one fixed order. It claims the single instance, fits the window to
 * the screen, starts sound, and builds the picture tables, table, seats, leave dialogs, chat and
 * sound dialog. Then it reads the launch command line, builds the login frame, connects, and lays
 * out and shows the table. Every failure logs a reason, ends the client with code 1 and returns
 * false. Once a lobby title is known, Fail first asks the lobby to restore its window.
 */
#include "app/start_up.hpp"

#include "app/command_line.hpp"
#include "chat/chat_session.hpp"
#include "core/client.hpp"
#include "core/lifecycle.hpp"
#include "core/lobby_link.hpp"
#include "hand/hand_reset.hpp"
#include "net/frame_codec.hpp"
#include "net/leave_dialogs.hpp"
#include "net/login.hpp"
#include "net/main_loop.hpp"
#include "net/seat_display.hpp"
#include "ui/layers.hpp"
#include "ui/picture_tables.hpp"
#include "ui/scene_names.hpp"
#include "ui/sound/sound_session.hpp"
#include "ui/sound_dialog.hpp"
#include "ui/status_area.hpp"
#include "ui/window_layout.hpp"
#include "video/video_session.hpp"

namespace tarvex {
namespace {

// A location of more than this many characters gets a font two points smaller. For example, the
// reduced layout's base of 10 becomes 8.
constexpr std::size_t kLongLocation = 10;

void ShowLocation(Client& client) {
    Element& label =
        client.scene.table.AddFamily(names::kLocation, 1, layers::kFurniture).items.at(0);
    label.text = client.launch.location;
    label.visible = true;
    label.colour = 0xFFFFFF;
    const double base = client.layout.ReducedLayout ? 10 : 12;
    label.fontSize = CountCharacters(client.launch.location) > kLongLocation ? base - 2 : base;
    // A width of 0 means the label was never placed, so it gets a default rectangle scaled to the
    // window. With HorizontalScale 1.5 the left edge is 1305.
    if (label.width == 0) {
        label.left = 870 * client.layout.HorizontalScale;
        label.top = 700 * client.layout.VerticalScale;
        label.width = 150 * client.layout.HorizontalScale;
        label.height = 20 * client.layout.VerticalScale;
    }
}

// Ends the client with code 1 and returns false, so callers can write `return Fail(client)`.
bool Fail(Client& client) {
    // The lobby gets its window back when we already know its title.
    if (!client.lobbyTitle.empty()) PostToLobby(client, kSysCommand, kScRestore);
    Terminate(client, 1);
    return false;
}

}  // namespace

bool StartUp(Client& client, const std::string& commandLine) {
    client.commandLine = commandLine;
    client.lobbyTitle.clear();  // not known until the command line has been read

    // This is checked before anything is built, so a second copy touches no window or sound state.
    if (!client.ports.process->ClaimSingleInstance()) {
        client.ports.process->Log("another table client is already running for this user");
        ShowMessageBox(client, "警告", "Tarvex游戏已经运行！");
        Terminate(client, 1);
        return false;
    }
    client.hand.TurnSeconds = 8;
    client.conn.captionMode = false;
    AdaptWindowToScreen(client);

    DisarmAllSlots(client);
    client.net.LoginPending = false;
    StartSoundOutput(client);

    BuildPictureTables(client);
    LayOutTable(client);
    BuildTable(client);
    EnsureSeatElements(client);
    BuildLeaveDialogs(client);
    StartChat(client);
    BuildSoundDialog(client);
    client.hand.HandNumber = -1;
    client.table.LastDiscardImage = -1;

    // Used only to tell an empty or all-space command line apart; the parser still receives the
    // untrimmed text.
    const std::string trimmed = [&] {
        const auto first = commandLine.find_first_not_of(' ');
        return first == std::string::npos ? std::string() : commandLine.substr(first);
    }();
    if (trimmed.empty()) {
        client.ports.process->Log(
            "no command line: the lobby starts this program with one argument of 13 fields "
            "closed by '$' (see --help)");
        ShowMessageBox(client, "警告", "本游戏需从游戏大厅中启动！");
        Terminate(client, 1);
        return false;
    }
    std::string problem;
    auto launch = ParseCommandLine(commandLine, &problem);
    if (!launch) {
        client.ports.process->Log("bad command line: " + problem + " (see --help)");
        return Fail(client);
    }
    client.launch = *launch;
    client.table.ObserverMode = ToFlag(client.launch.observer);
    const bool captionMode = client.launch.captionMode == 1;
    // Only caption mode takes the lobby's title from the command line; otherwise the default title
    // is used.
    client.lobbyTitle = captionMode ? client.launch.lobbyTitle : kDefaultLobbyTitle;
    client.table.Players[0].Name = client.launch.userName;

    StartVideoSession(client);
    SetStatusLine(client, 0, "正在连接服务器...");

    StopTimerBong(client);
    client.conn.toProxy = false;
    // Per the log below, this fails when the user name cannot be written in single bytes.
    if (!BuildLoginFrame(client)) {
        client.ports.process->Log(
            "bad command line: the user name (field 1) must be written in "
            "single bytes: '" +
            client.launch.userName + "'");
        return Fail(client);
    }
    ShowLocation(client);
    ConnectToServer(client);
    // ConnectToServer can end the client itself; that has already been handled, so this returns
    // without calling Fail.
    if (client.terminated) return false;

    client.scene.table.visible = true;
    LayOutTableControls(client);
    if (captionMode) {
        client.scene.table.title = client.launch.windowCaption;
        client.conn.captionMode = true;
    } else {
        client.lobbyTitle = kDefaultLobbyTitle;
    }
    SetUpTableState(client);
    client.table.Players[0].Seat = 0;
    // An observer starts at hand 0 instead of the -1 set above.
    if (client.table.ObserverMode) client.hand.HandNumber = 0;
    return true;
}

}  // namespace tarvex
