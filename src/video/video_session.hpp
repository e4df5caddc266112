#pragma once
// The peer video session: the relay login, the camera, a channel for each seated player, the
// local frames sent with a rate limit, the incoming frames routed to their view's pane, and the
// last frame redrawn. Without a video component (ports.video unset) every step does nothing and
// the table runs without video.
#include <string>

#include "platform/ports/video_component.hpp"

namespace tarvex {

struct Client;

inline constexpr std::uint16_t kRelayPort = 8888;
inline constexpr int kRedisplayMs = 30;
inline constexpr const char* kNoCameraMessage = "您没有视频设备或您的视频源正在使用。";

// Start-up: the relay at the game server's host, three channels, the login as the local user.
void StartVideoSession(Client& client);
// Starts the camera; the message above when none runs. Run at the end of the table's layout and
// again by the local player's own seating frame while no camera runs.
void ProbeCamera(Client& client);
// A player newly seated at view (1..3): the channel already holding the name, else the last free
// one; a request goes out while that channel is not connected.
void AssignVideoChannel(Client& client, int view);
// Drops every channel holding that login name.
void DropVideoOf(Client& client, const std::string& loginName);
// The table reset: every remote view reset, its channel dropped, its name and the frames gone.
void ReleaseAllVideo(Client& client);
// The table window closes: logout, camera stopped and closed.
void CloseVideoSession(Client& client);

// How a view's pane is reset depends on why.
enum class VideoReset {
    Seating,     // a seating frame with a seat bit: the send counter stays, the zoom window closes
    PlayerLeft,  // the counter is cleared, the zoom window is hidden
    TableReset,  // as PlayerLeft, and the zoom window closes
};
void ResetVideoView(Client& client, int view, VideoReset why);

// The component's events.
void OnLoginStatus(Client& client, int code);
void OnPeerNotice(Client& client, int channel, int code);
void OnPeerFrame(Client& client, int channel, const VideoFrame& frame);
void OnFrameCaptured(Client& client, const VideoFrame& frame);
// The one-shot timer of view (1..3), 30 ms after a pane opened or was reopened.
void StartRedisplay(Client& client, int view);
// Draws on a display (view v's pane, or kZoomDisplayBase + v its zoom window) and counts it for
// view v; nothing without a component.
void DrawVideoFrame(Client& client, int display, const VideoFrame& frame);
void RedisplayView(Client& client, int view);

}  // namespace tarvex
