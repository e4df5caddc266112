/*
 * Drives the video component for the table. StartVideoSession points it at the relay and logs in,
 * ProbeCamera starts local capture, and OnLoginStatus marks the session logged in so
 * AssignVideoChannel may ask seated players for their streams. Captured frames become LastFrame[0]
 * and go to connected peers at full or throttled rate. Peer frames are matched to a seat by login
 * name and drawn in that seat's pane and any open zoom window. ResetVideoView and ReleaseAllVideo
 * hide seats, and CloseVideoSession logs out and stops the camera; calls that use the component
 * return early when it is absent.
 */
#include "video/video_session.hpp"

#include <string>

#include "core/client.hpp"
#include "ui/scene_names.hpp"
#include "ui/status_area.hpp"
#include "video/video_tools.hpp"

namespace tarvex {
namespace {

// The login status code that sets VideoLoggedIn.
constexpr int kLoggedIn = 2;
// Peers in a state at or above this receive frames and have theirs accepted and drawn.
constexpr int kConnected = 10;
// A peer in exactly this state gets every captured frame without throttling.
constexpr int kEveryFrame = 15;
constexpr int kCaptureMode = 2;
// A peer below state 15 gets three frames, then one in 21.
constexpr int kFramesAtFullRate = 3;
// Last counter value that still skips a frame; see the trace in OnFrameCaptured.
constexpr int kCounterCeiling = 22;

std::size_t At(int index) {
    return static_cast<std::size_t>(index);
}

VideoComponent* Component(Client& client) {
    return client.ports.video;
}

Element& TableItem(Client& client, std::string_view family, int index) {
    return client.scene.table.At(family, At(index));
}

// Views 1 and 2 have their own timers; any other value, 3 included, uses Redisplay3, so callers
// keep the view within 1 to 3.
TimerId RedisplayTimer(int view) {
    switch (view) {
        case 1:
            return TimerId::Redisplay1;
        case 2:
            return TimerId::Redisplay2;
        default:
            return TimerId::Redisplay3;
    }
}

// A frame for an open zoom window is drawn there too, and its display shown.
void DrawInZoomWindow(Client& client, int view, const VideoFrame& frame) {
    SceneWindow* window = client.scene.FindFloating(ZoomWindowName(view));
    if (window == nullptr || !window->visible) return;
    DrawVideoFrame(client, kZoomDisplayBase + view, frame);
    if (ElementFamily* display = window->FindFamily(names::kVshow))
        display->items.at(0).visible = true;
}

}  // namespace

// Zoom displays are numbered from kZoomDisplayBase, and both kinds map back to one view for
// counting: kZoomDisplayBase + 2 counts toward FramesDrawn[2]. Views outside 0 to 3 are drawn but
// not counted.
void DrawVideoFrame(Client& client, int display, const VideoFrame& frame) {
    if (Component(client) == nullptr) return;
    Component(client)->ShowFrame(display, frame);
    const int view = display >= kZoomDisplayBase ? display - kZoomDisplayBase : display;
    if (view >= 0 && view < 4) ++client.video.FramesDrawn[At(view)];
}

void StartVideoSession(Client& client) {
    VideoComponent* video = Component(client);
    if (video == nullptr) return;
    video->SetRelay(client.launch.serverHost, kRelayPort);
    video->SetSlotCount(kVideoChannels);
    video->VideoLogin(client.launch.userName);
}

// The preview is hidden before StartCapture, so a failed start leaves it hidden. A zero return
// counts as success and shows view 0's tool strip and the preview; any other value posts the
// no-camera message.
void ProbeCamera(Client& client) {
    VideoComponent* video = Component(client);
    if (video == nullptr) return;
    VideoState& v = client.video;
    video->InitCapture();
    // Placed over the local portrait by the layout; hidden until the camera runs.
    Element& preview = TableItem(client, names::kVcap1, 0);
    video->SetCaptureSettings(true, true, false);
    video->SetCaptureMode(kCaptureMode);
    preview.visible = false;
    if (video->StartCapture() == 0) {
        v.LocalVideoAvailable = kSet;
        ShowToolStrip(client, 0, true);
        preview.visible = true;
    } else {
        v.LocalVideoAvailable = kClear;
        AddSystemMessage(client, kNoCameraMessage);
    }
}

// The channel starts as the view number. A channel already carrying the player's name wins and
// ends the search. Otherwise, while the current choice is not the player's, each channel with
// PeerState below 1 replaces it. With free channels 1 and 3 and no match, the choice ends on 3 or
// a later free one. Video is requested only when that channel is not yet connected and lies within
// the slot count.
void AssignVideoChannel(Client& client, int view) {
    VideoComponent* video = Component(client);
    if (video == nullptr || !client.video.VideoLoggedIn || view < 1 || view > 3) return;
    const std::string& name = client.table.Players[At(view)].Name;
    int channel = view;
    for (int c = 1; c <= kVideoChannels; ++c) {
        if (video->UserID(c) == name) {
            channel = c;
            break;
        }
        // Not the first free channel: the loop goes on, so the last free one is taken.
        if (video->UserID(channel) != name && video->PeerState(c) < 1) channel = c;
    }
    if (video->PeerState(channel) < kConnected && video->SlotCount() >= channel)
        video->RequestVideo(name, channel);
}

// Every channel under that name is dropped, not just the first.
void DropVideoOf(Client& client, const std::string& loginName) {
    VideoComponent* video = Component(client);
    if (video == nullptr || loginName.empty()) return;
    for (int c = 1; c <= kVideoChannels; ++c) {
        if (video->UserID(c) == loginName) video->DropPeer(c);
    }
}

// Seating keeps the send counter. PlayerLeft only hides the zoom window; other reasons close it.
// Only TableReset drops the peer on the channel numbered like the view and clears the seat's name.
void ResetVideoView(Client& client, int view, VideoReset why) {
    if (view < 1 || view > 3) return;
    VideoState& v = client.video;
    for (const char* family : {names::kVshow, names::kImgKuang, names::kImgShow})
        TableItem(client, family, view).visible = false;
    ShowToolStrip(client, view, false);
    v.VideoShownOnce[At(view)] = kClear;
    v.VideoBlocked[At(view)] = kClear;
    if (why != VideoReset::Seating) v.SendCounter[At(view)] = 0;
    if (why == VideoReset::PlayerLeft)
        HideZoomWindow(client, view);
    else
        CloseZoomWindow(client, view);
    if (why == VideoReset::TableReset) {
        if (VideoComponent* video = Component(client)) video->DropPeer(view);
        client.table.Players[At(view)].Name.clear();
    }
}

// LastFrame[0], the local camera's frame, is kept; views 1 to 3 lose theirs.
void ReleaseAllVideo(Client& client) {
    for (int k = 1; k <= 3; ++k) ResetVideoView(client, k, VideoReset::TableReset);
    for (int k = 1; k <= 3; ++k) client.video.LastFrame[At(k)].clear();
}

void CloseVideoSession(Client& client) {
    VideoComponent* video = Component(client);
    if (video == nullptr) return;
    video->VideoLogout();
    client.video.VideoLoggedIn = kClear;
    // Capture is stopped only when ProbeCamera found a camera.
    if (client.video.LocalVideoAvailable) {
        video->StopCapture();
        video->CloseCapture();
    }
}

void OnLoginStatus(Client& client, int code) {
    // Once logged in the session stays so until the window closes, whatever comes later.
    if (code == kLoggedIn) client.video.VideoLoggedIn = kSet;
}

void OnPeerNotice(Client& client, int channel, int code) {
    VideoComponent* video = Component(client);
    // Only codes 14 and 15 get a reply, on the channel that sent the notice.
    if (video == nullptr || (code != 14 && code != 15)) return;
    // The stream description, then the last frame: an empty one before the camera delivered any.
    video->SendFormat(video->CaptureFormat(), channel);
    video->SendMode(kCaptureMode, channel);
    video->SendVideoFrame(client.video.LastFrame[0], channel);
}

void OnFrameCaptured(Client& client, const VideoFrame& frame) {
    VideoComponent* video = Component(client);
    if (video == nullptr) return;
    VideoState& v = client.video;
    v.LastFrame[0] = frame;
    ++v.FramesCaptured;
    client.loop.snapshotDue = true;  // written by the next tick, as after a game frame
    for (int c = 1; c <= video->SlotCount() && c <= kVideoChannels; ++c) {
        const int state = video->PeerState(c);
        if (state < kConnected) continue;
        if (state == kEveryFrame) {
            video->SendVideoFrame(frame, c);
            continue;
        }
        // Counter trace: at 0, 1 and 2 a frame is sent and the counter rises to 3. From 3 to 22
        // frames are skipped while it counts up to 23. At 23 it falls back to 3 and sends, so
        // after the first three, one frame in 21 goes out.
        std::int16_t& counter = v.SendCounter[At(c)];
        if (counter < kFramesAtFullRate) {
            video->SendVideoFrame(frame, c);
            ++counter;
        } else if (counter <= kCounterCeiling) {
            ++counter;
        } else {
            counter = kFramesAtFullRate;
            video->SendVideoFrame(frame, c);
        }
    }
    // View 0 is the local camera's zoom window.
    DrawInZoomWindow(client, 0, frame);
}

void OnPeerFrame(Client& client, int channel, const VideoFrame& frame) {
    VideoComponent* video = Component(client);
    if (video == nullptr) return;
    VideoState& v = client.video;
    const std::string name = video->UserID(channel);
    int view = 0;
    for (int k = 1; k <= 3 && view == 0; ++k) {
        if (client.table.Players[At(k)].Name == name) view = k;
    }
    if (view == 0) return;  // nobody seated under that name
    client.loop.snapshotDue = true;
    // Views 2 and 3 keep every frame as their last; view 1 only the ones it shows.
    if (view != 1) v.LastFrame[At(view)] = frame;
    // Accepted means a connected state and the view not blocked; nothing is drawn otherwise.
    const bool accepted = video->PeerState(channel) >= kConnected && !v.VideoBlocked[At(view)];
    if (!accepted) return;
    if (view == 1) v.LastFrame[1] = frame;

    Element& pane = TableItem(client, names::kVshow, view);
    // Only the first accepted frame while the pane is hidden opens it. VideoShownOnce keeps a pane
    // hidden elsewhere from reopening until ResetVideoView clears the flag.
    if (!pane.visible && !v.VideoShownOnce[At(view)]) {
        // The pane opens; its first frame is drawn by the timer.
        TableItem(client, names::kImgKuang, view).visible = true;
        ShowToolStrip(client, view, true);
        StartRedisplay(client, view);
        pane.visible = true;
        v.VideoShownOnce[At(view)] = kSet;
    } else {
        DrawVideoFrame(client, view, frame);
    }
    DrawInZoomWindow(client, view, frame);
}

void StartRedisplay(Client& client, int view) {
    if (view >= 1 && view <= 3) client.ports.timers->Start(RedisplayTimer(view), kRedisplayMs);
}

// Stops the view's timer, then draws its last frame only while its kPicLocal item is visible.
void RedisplayView(Client& client, int view) {
    if (view < 1 || view > 3) return;
    client.ports.timers->Stop(RedisplayTimer(view));
    if (TableItem(client, names::kPicLocal, view).visible)
        DrawVideoFrame(client, view, client.video.LastFrame[At(view)]);
}

}  // namespace tarvex
