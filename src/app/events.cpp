#include "app/events.hpp"

#include <algorithm>

#include "app/input_router.hpp"
#include "app/state_snapshot.hpp"
#include "chat/chat_line.hpp"
#include "chat/chat_session.hpp"
#include "core/client.hpp"
#include "core/lifecycle.hpp"
#include "net/frame_codec.hpp"
#include "net/lobby_messages.hpp"
#include "net/login.hpp"
#include "net/main_loop.hpp"
#include "net/proxy.hpp"
#include "net/reconnect.hpp"
#include "ui/button_pictures.hpp"
#include "ui/player_card.hpp"
#include "ui/result_windows.hpp"
#include "ui/scene_names.hpp"
#include "ui/sound/sound_channels.hpp"
#include "ui/web_panel.hpp"
#include "ui/widget_mirror.hpp"
#include "ui/wild_marks.hpp"
#include "ui/window_frame.hpp"
#include "video/video_session.hpp"
#include "video/video_tools.hpp"

namespace tarvex {
namespace {

void RunTimer(Client& client, TimerId id) {
    switch (id) {
        case TimerId::Bong:
            client.gate.quietEvent = !Tick(client);
            if (client.loop.snapshotDue && !client.terminated) WriteStateSnapshot(client);
            client.loop.snapshotDue = false;
            break;
        case TimerId::KeepAlive:
            KeepAliveTick(client);
            client.gate.quietEvent = true;  // a frame queued; nothing shown changed
            break;
        case TimerId::ReconnectWatch:
            ReconnectCountdownTick(client);
            break;
        case TimerId::ReconnectRetry:
            ReconnectAttemptTick(client);
            if (!client.terminated) WriteStateSnapshot(client);
            break;
        case TimerId::Chat:
            ChatTimerFired(client);
            break;
        case TimerId::BubbleFade:
            BubbleFadeStep(client);
            // A snapshot at most ten times a second, and the last one once the fade is over.
            if (!client.terminated &&
                (!client.ports.timers->IsActive(TimerId::BubbleFade) ||
                 client.ports.timers->Now() - client.chat.lastFadeSnapshot >= 0.1)) {
                client.chat.lastFadeSnapshot = client.ports.timers->Now();
                WriteStateSnapshot(client);
            }
            break;
        case TimerId::Redisplay1:
            RedisplayView(client, 1);
            break;
        case TimerId::Redisplay2:
            RedisplayView(client, 2);
            break;
        case TimerId::Redisplay3:
            RedisplayView(client, 3);
            break;
        case TimerId::Zoom:
            ZoomTimerFired(client);
            break;
        // No default: a timer without a route does not compile.
        case TimerId::Count:
            break;
    }
}

void RunWindowMessage(Client& client, const WindowMessage& message) {
    if (message.message == kSysCommand && message.wParam == kScRestore) {
        SetMinimised(client, false);
    } else if (message.message == kSysCommand && message.wParam == kScMinimize) {
        SetMinimised(client, true);
    } else {
        HandleLobbyMessage(client, message);
    }
    if (!client.terminated) WriteStateSnapshot(client);
}

void RunInput(Client& client, const InputEvent& event) {
    MirrorWidgetInput(client, event);
    if (event.kind == InputKind::WindowMoved) {
        // Only a report: the window is already where the player dragged it.
    } else if (event.kind == InputKind::WindowMinimised ||
               event.kind == InputKind::WindowRestored) {
        SetMinimised(client, event.kind == InputKind::WindowMinimised);
    } else if (HandleFrameInput(client, event)) {
        if (client.frame.exitRequested) {
            client.frame.exitRequested = false;
            InputEvent exit;
            exit.kind = InputKind::Click;
            exit.element = names::kAnNiu;
            exit.index = kExitButton;
            HandleInput(client, exit);
        }
    } else if (!HandleChatInput(client, event) && !HandleWebPanelInput(client, event) &&
               !HandlePlayerCardInput(client, event) && !HandleResultWindowsInput(client, event) &&
               !HandleVideoToolInput(client, event)) {
        HandleInput(client, event);
    }
    if (!client.terminated) WriteStateSnapshot(client);
}

bool Paused(const Client& client) {
    return client.gate.pauseDepth > 0;
}

// Held events run once the pause is over and the event that paused has returned. True when any
// ran.
bool FlushHeld(Client& client) {
    bool ran = false;
    while (!client.terminated && !Paused(client) && client.gate.depth == 0 &&
           !client.gate.held.empty()) {
        HeldEvent event = std::move(client.gate.held.front());
        client.gate.held.pop_front();
        ran = true;
        ++client.gate.depth;
        std::visit(
            [&](auto& e) {
                using T = std::decay_t<decltype(e)>;
                if constexpr (std::is_same_v<T, WindowMessage>)
                    RunWindowMessage(client, e);
                else
                    RunInput(client, e);
            },
            event);
        --client.gate.depth;
    }
    while (!client.terminated && !Paused(client) && client.gate.depth == 0 &&
           !client.gate.heldTimers.empty()) {
        const TimerId id = client.gate.heldTimers.front();
        client.gate.heldTimers.erase(client.gate.heldTimers.begin());
        ran = true;
        ++client.gate.depth;
        RunTimer(client, id);
        --client.gate.depth;
    }
    return ran;
}

// Runs one event. The depth counts nesting so that held events wait for the outermost event
// to return; the work after the event (marks, held events) runs here, not in a destructor, so
// nothing can throw while an exception unwinds.
template <typename Handle>
void RunEvent(Client& client, Handle&& handle) {
    // A sleeping tick counts what it slept through before anything changes under it, and plans
    // its wake-up again after, as the event may have given it something to do.
    CatchUpTick(client);
    ++client.gate.depth;
    client.gate.quietEvent = false;
    try {
        handle();
    } catch (...) {
        --client.gate.depth;
        ++client.gate.changes;
        throw;
    }
    const bool quiet = client.gate.quietEvent;
    client.gate.quietEvent = false;
    // The wild marks follow whatever the event did to the local hand.
    if (!client.terminated && !quiet) MarkWildTiles(client);
    --client.gate.depth;
    if (FlushHeld(client) || !quiet) ++client.gate.changes;
    ReplanTick(client);
}

}  // namespace

void OnSocketData(Client& client, std::span<const std::uint8_t> bytes) {
    if (client.terminated) return;
    RunEvent(client, [&] {
        // While the proxy handshake runs its replies never reach the ring.
        if (client.conn.toProxy) {
            ProxyReceived(client, bytes);
            if (!client.terminated) WriteStateSnapshot(client);
        } else if (!AppendReceived(client, bytes)) {
            // A full ring means frames would be lost; the client cannot go on from there.
            FailFatally(client, kReceiveOverflow);
        } else {
            client.gate.quietEvent = true;  // the frames show once the tick takes them
        }
    });
}

void OnSocketClosed(Client& client) {
    if (client.terminated) return;
    // The connection watch notices on its next firing; here the socket only reads as closed.
    CatchUpTick(client);
    client.ports.socket->Close();
    ReplanTick(client);
}

void OnSocketStateChanged(Client& client) {
    if (client.terminated) return;
    CatchUpTick(client);
    ReplanTick(client);
}

void OnSoundOutputLost(Client& client) {
    if (client.terminated) return;
    RunEvent(client, [&] {
        LoseSoundOutput(client);
        WriteStateSnapshot(client);
    });
}

void OnTimer(Client& client, TimerId id) {
    if (client.terminated) return;
    if (Paused(client)) {
        auto& timers = client.gate.heldTimers;
        if (std::find(timers.begin(), timers.end(), id) == timers.end()) timers.push_back(id);
        return;
    }
    RunEvent(client, [&] { RunTimer(client, id); });
}

void OnWindowMessage(Client& client, const WindowMessage& message) {
    if (client.terminated) return;
    if (Paused(client) || !client.gate.held.empty()) {
        client.gate.held.emplace_back(message);
        return;
    }
    RunEvent(client, [&] { RunWindowMessage(client, message); });
}

void OnInput(Client& client, const InputEvent& event) {
    if (client.terminated) return;
    if (Paused(client) || !client.gate.held.empty()) {
        client.gate.held.emplace_back(event);
        return;
    }
    RunEvent(client, [&] { RunInput(client, event); });
}

void OnVideoLoginStatus(Client& client, int code) {
    if (client.terminated) return;
    RunEvent(client, [&] { OnLoginStatus(client, code); });
}

void OnVideoPeerNotice(Client& client, int channel, int code) {
    if (client.terminated) return;
    RunEvent(client, [&] { OnPeerNotice(client, channel, code); });
}

void OnVideoPeerFrame(Client& client, int channel, const VideoFrame& frame) {
    if (client.terminated) return;
    RunEvent(client, [&] { OnPeerFrame(client, channel, frame); });
}

void OnVideoFrameCaptured(Client& client, const VideoFrame& frame) {
    if (client.terminated) return;
    RunEvent(client, [&] { OnFrameCaptured(client, frame); });
}

void PauseSeconds(Client& client, double seconds) {
    // What is painted during the pause shows the hand as it stands now.
    MarkWildTiles(client);
    ++client.gate.changes;
    ++client.gate.pauseDepth;
    client.ports.timers->RunEventsFor(seconds);
    --client.gate.pauseDepth;
    if (client.gate.depth == 0 && FlushHeld(client)) ++client.gate.changes;
}

void WaitSeconds(Client& client, double seconds) {
    ++client.gate.changes;
    client.ports.timers->RunEventsFor(seconds);
}

}  // namespace tarvex
