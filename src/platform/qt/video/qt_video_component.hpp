#pragma once
// The video component on Qt: the peer socket to tarvex-relay (tools/relay/README.md), the camera
// (TARVEX_CAMERA=synthetic a drawn test card, none no camera, unset the first real camera
// through the tarvex-camera plug-in) and the displays' last pictures. Everything runs on the
// event loop and nothing waits: a relay that is down or slow only means no pictures, and the
// connection is tried again every few seconds.
#include <QImage>
#include <QTcpSocket>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ports/video_component.hpp"
#include "platform/qt/video/camera_source.hpp"
#include "platform/qt/video/relay_messages.hpp"

namespace tarvex::qt {

class CoreLink;
class TableWindow;
class FloatingWindows;

class QtVideoComponent final : public VideoComponent {
  public:
    // The local preview is display 0; 1..3 the remote panes; kZoomDisplayBase + v the zooms.
    static constexpr int kDisplays = kZoomDisplayBase + 4;
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;
    static constexpr int kCaptureGapMs = 200;  // at most five pictures a second
    static constexpr qint64 kMostWaitingToWrite =
        qint64{384} * 1024;  // beyond it a frame is dropped
    static constexpr int kRetryMs = 3000;
    static constexpr int kConnectTimeoutMs = 5000;

    explicit QtVideoComponent(CoreLink& link);
    ~QtVideoComponent() override;
    QtVideoComponent(const QtVideoComponent&) = delete;
    QtVideoComponent& operator=(const QtVideoComponent&) = delete;

    void SetRelay(const std::string& host, std::uint16_t port) override;
    void SetSlotCount(int count) override;
    int SlotCount() const override { return slots_; }
    void VideoLogin(const std::string& userName) override;
    void VideoLogout() override;
    void RequestVideo(const std::string& userName, int channel) override;
    void DropPeer(int channel) override;
    void SendFormat(const std::string& format, int channel) override;
    void SendMode(int mode, int channel) override;
    void SendVideoFrame(const VideoFrame& frame, int channel) override;
    std::string UserID(int channel) const override;
    int PeerState(int channel) const override;

    void InitCapture() override;
    void SetCaptureSettings(bool first, bool second, bool third) override;
    void SetCaptureMode(int mode) override;
    std::string CaptureFormat() const override;
    std::int16_t StartCapture() override;
    void StopCapture() override;
    void CloseCapture() override;

    void ShowFrame(int display, const VideoFrame& frame) override;

    // A display's last picture (null before its first).
    const QImage& DisplayImage(int display) const;
    // Told of every new picture of a display, so the window repaints just that place.
    void SetDisplayChanged(std::function<void(int display, const QImage& picture)> changed) {
        displayChanged_ = std::move(changed);
    }
    // The displays drawn in the table window (the preview and the three panes) and in the zoom
    // windows.
    void ShowOn(TableWindow& window, FloatingWindows* zooms = nullptr);

    bool PreparePhotoFolder(const std::string& folder) override;
    // False, and nothing written, when a file of that name is there already.
    bool SavePhoto(const std::string& path, const VideoFrame& frame) override;

    // For whoever watches the component: connections made, and ones it closed on bad input.
    struct Counters {
        std::uint64_t connections = 0;
        std::uint64_t refused = 0;  // garbage or an oversized message from the relay
        std::uint64_t framesSent = 0;
        std::uint64_t framesDropped = 0;  // not sent: too large, not connected, socket full
        std::uint64_t framesUndecodable = 0;
    };
    const Counters& Stats() const { return counters_; }
    bool Connected() const { return socket_.state() == QAbstractSocket::ConnectedState; }
    // How long a relay that is down or went away is left before the next try.
    void SetRetryInterval(int ms) { retryBase_ = retryNext_ = ms; }

  private:
    struct Channel {
        std::string user;
        int state = 0;
    };
    bool ValidChannel(int channel) const { return channel >= 1 && channel <= slots_; }
    void Connect();
    void ScheduleRetry();
    void OnConnected();
    void OnReadable();
    void OnClosed();
    void Refuse(const char* why);
    void Handle(const RelayEvent& event);
    void Write(std::uint8_t type, std::string_view body);
    void Captured(const QImage& picture);
    void NoCamera(const std::string& why);
    void SetDisplay(int display, QImage picture);

    CoreLink& link_;
    QTcpSocket socket_;
    QTimer retry_;
    // A relay that stays down is tried ever less often, up to eight times the first wait; a
    // connection starts the waits over.
    int retryBase_ = kRetryMs;
    int retryNext_ = kRetryMs;
    QTimer connectTimeout_;
    RelayReader reader_;
    std::string host_;
    std::uint16_t port_ = 0;
    std::string userName_;
    bool wanted_ = false;           // logged in or trying to, until the logout
    bool loggedIn_ = false;         // the relay said 2 on this connection
    std::uint64_t generation_ = 0;  // a new connection or a close: messages of the old are left
    int slots_ = 3;
    std::array<Channel, 4> channels_{};

    std::unique_ptr<CameraSource> camera_;
    bool cameraRunning_ = false;
    std::string noCameraLogged_;

    std::array<QImage, kDisplays> displays_{};
    std::function<void(int, const QImage&)> displayChanged_;
    Counters counters_;
};

}  // namespace tarvex::qt
