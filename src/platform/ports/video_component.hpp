#pragma once
// The video component: the camera capture, the peer socket to the relay (up to three peers, each
// in a numbered channel 1..3) and the displays that draw frames. Its events (login status, peer
// notices, peer frames, captured frames) reach the core through app/events.
#include <cstdint>
#include <string>
#include <vector>

namespace tarvex {

// One frame: opaque bytes made by a capture and drawn by a display (a JPEG image in ours).
using VideoFrame = std::vector<std::uint8_t>;

// The displays the core draws on: the three remote panes and the zoom window of each view.
inline constexpr int kZoomDisplayBase = 4;  // the zoom window of view v is display 4 + v

class VideoComponent {
  public:
    virtual ~VideoComponent() = default;

    // The peer socket.
    virtual void SetRelay(const std::string& host, std::uint16_t port) = 0;
    virtual void SetSlotCount(int count) = 0;
    virtual int SlotCount() const = 0;
    // Answered by a login status event (2: logged in).
    virtual void VideoLogin(const std::string& userName) = 0;
    virtual void VideoLogout() = 0;
    virtual void RequestVideo(const std::string& userName, int channel) = 0;
    virtual void DropPeer(int channel) = 0;
    virtual void SendFormat(const std::string& format, int channel) = 0;
    virtual void SendMode(int mode, int channel) = 0;
    virtual void SendVideoFrame(const VideoFrame& frame, int channel) = 0;
    // The login name in the channel ("" when none) and its state: below 1 free, below 10 not
    // connected, 10 and above connected, 15 takes every frame.
    virtual std::string UserID(int channel) const = 0;
    virtual int PeerState(int channel) const = 0;

    // The capture: InitCapture, the settings, then StartCapture (0: the camera runs and frames
    // follow; anything else: no device, or it is in use). Stop and close only after a start.
    virtual void InitCapture() = 0;
    virtual void SetCaptureSettings(bool first, bool second, bool third) = 0;
    virtual void SetCaptureMode(int mode) = 0;
    virtual std::string CaptureFormat() const = 0;
    virtual std::int16_t StartCapture() = 0;
    virtual void StopCapture() = 0;
    virtual void CloseCapture() = 0;

    // Draws the frame on a display: 1..3 the remote panes, kZoomDisplayBase + v the zoom windows.
    virtual void ShowFrame(int display, const VideoFrame& frame) = 0;

    // Photos: the folder is made when it is missing; a photo is the frame written as an image any
    // viewer opens (a real BMP under its ".bmp" name), whole or not at all. False on failure.
    virtual bool PreparePhotoFolder(const std::string& folder) {
        (void)folder;
        return false;
    }
    virtual bool SavePhoto(const std::string& path, const VideoFrame& frame) {
        (void)path;
        (void)frame;
        return false;
    }
};

}  // namespace tarvex
