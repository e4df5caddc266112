#pragma once
// The only ways into the core: the shell (or a test) reports what happened, the core reacts.
#include <cstdint>
#include <span>

#include "core/pacing.hpp"
#include "platform/ports/timers.hpp"
#include "platform/ports/video_component.hpp"
#include "platform/ports/window_bus.hpp"
#include "ui/input_event.hpp"

namespace tarvex {

struct Client;

void OnSocketData(Client& client, std::span<const std::uint8_t> bytes);
void OnSocketClosed(Client& client);
// The connection changed state (connecting, closing): a sleeping tick wakes for the watch.
void OnSocketStateChanged(Client& client);
// The sound output, opened in the background, cannot play after all.
void OnSoundOutputLost(Client& client);
void OnTimer(Client& client, TimerId id);
void OnWindowMessage(Client& client, const WindowMessage& message);
void OnInput(Client& client, const InputEvent& event);
// The video component's events. Like bytes from the game server they run at once, pause or not:
// they touch only the video panes.
void OnVideoLoginStatus(Client& client, int code);
void OnVideoPeerNotice(Client& client, int channel, int code);
void OnVideoPeerFrame(Client& client, int channel, const VideoFrame& frame);
void OnVideoFrameCaptured(Client& client, const VideoFrame& frame);

}  // namespace tarvex
