#pragma once
// The whole state of one client: the tables every module owns, the ports it acts through and
// the event gate. Built fresh for each run (and each test); nothing lives outside it.
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <variant>
#include <vector>

#include "chat/chat_state.hpp"
#include "core/event_gate.hpp"
#include "core/frame_journal.hpp"
#include "core/launch_parameters.hpp"
#include "hand/hand_state.hpp"
#include "hand/match_start.hpp"
#include "hand/offer_state.hpp"
#include "model/flags.hpp"
#include "model/table_state.hpp"
#include "net/connection_state.hpp"
#include "net/dispatch.hpp"
#include "net/frame_codec.hpp"
#include "net/gbk_codec.hpp"
#include "net/main_loop.hpp"
#include "net/seat_profile.hpp"
#include "platform/ports/ports.hpp"
#include "turn/claims.hpp"
#include "turn/mirror_audit.hpp"
#include "turn/turn_state.hpp"
#include "ui/input_event.hpp"
#include "ui/layout_state.hpp"
#include "ui/picture_tables.hpp"
#include "ui/scene.hpp"
#include "ui/sound/sound_state.hpp"
#include "ui/sound_dialog.hpp"
#include "ui/web_panel.hpp"
#include "ui/window_frame.hpp"
#include "video/video_state.hpp"

namespace tarvex {

struct Client {
    explicit Client(Ports ports);

    Ports ports;
    GbkCodec gbk;
    TableState table;
    FrameState frames;
    LoopState loop;
    DispatchTable dispatch;
    NetState net;
    HandCycle hand;
    InputState input;
    ButtonBarState buttons;
    ResultState results;
    std::array<SeatProfile, kViewCount> profiles{};  // by view
    LaunchParameters launch;
    ConnectionState conn;
    SeatingState seating;
    TurnState turn;
    RestoredHandHeader restoredHeader;  // kept from command 41 for the observer's set-up
    ChatState chat;
    SoundState sound;
    SoundDialogState soundDialog;
    OfferState offer;
    ClaimState claims;
    LayoutState layout;
    PictureTables pictures;
    Scene scene;
    WindowFrame frame;
    WebPanelState web;
    VideoState video;
    EventGate gate;
    JournalState journal;
    AuditState audit;

    std::string commandLine;  // the one argument the lobby starts us with
    std::string lobbyTitle = "Dalmoor";
    std::string snapshotPath;  // empty: no state snapshot
    std::uint64_t snapshotSeq = 0;
    std::vector<std::pair<std::string, std::string>> dialogsShown;  // title, text
    bool terminated = false;
    int exitCode = 0;
};

}  // namespace tarvex
