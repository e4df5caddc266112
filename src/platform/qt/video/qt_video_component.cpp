#include "platform/qt/video/qt_video_component.hpp"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLoggingCategory>
#include <QPointer>
#include <QTemporaryFile>

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "app/events.hpp"
#include "platform/qt/plugin_entry.hpp"
#include "platform/qt/qt_ports.hpp"
#include "platform/qt/render/floating_windows.hpp"
#include "platform/qt/render/table_window.hpp"
#include "platform/qt/video/synthetic_camera.hpp"
#include "ui/scene_names.hpp"
#include "video/video_tools.hpp"

namespace tarvex::qt {
namespace {

// A camera shows as /dev/videoN (V4L2) or, behind a media controller, /dev/mediaN.
bool HasVideoDevice() {
    const QStringList nodes = QDir("/dev").entryList(
        {"video*", "media*"}, QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    return !nodes.isEmpty();
}

constexpr int kLoggedIn = 2;
constexpr int kNameTaken = 3;
constexpr int kRequested = 1;
constexpr int kJpegQuality = 70;
// A peer's picture larger than this is not a camera's: it is not decoded at all.
constexpr int kLargestPicture = 1280;
// What the socket keeps of the relay's bytes before leaving the rest in TCP: a whole frame and
// a little more.
constexpr qint64 kReadBuffer = qint64{512} * 1024;

void Log(const std::string& line) {
    std::fprintf(stderr, "tarvex: video: %s\n", line.c_str());
    std::fflush(stderr);
}

std::string_view AsText(const std::vector<std::uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::string WithChannel(int channel, std::string_view rest) {
    std::string body(1, static_cast<char>(channel));
    body.append(rest);
    return body;
}

// Fills the picture exactly, cutting what sticks out on one side.
QImage ToFrameSize(const QImage& picture) {
    const QSize size(QtVideoComponent::kWidth, QtVideoComponent::kHeight);
    if (picture.size() == size) return picture;
    const QImage scaled =
        picture.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return scaled.copy((scaled.width() - size.width()) / 2, (scaled.height() - size.height()) / 2,
                       size.width(), size.height());
}

}  // namespace

QtVideoComponent::QtVideoComponent(CoreLink& link) : link_(link) {
    // A peer's broken picture is left without a word; the decoder would log each one.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio.jpeg.warning=false"));
    socket_.setReadBufferSize(kReadBuffer);
    retry_.setSingleShot(true);
    QObject::connect(&retry_, &QTimer::timeout, [this] { Connect(); });
    connectTimeout_.setSingleShot(true);
    connectTimeout_.setInterval(kConnectTimeoutMs);
    QObject::connect(&connectTimeout_, &QTimer::timeout, [this] {
        // A relay that does not answer is treated as one that is down.
        ++generation_;
        socket_.abort();
        OnClosed();
    });
    QObject::connect(&socket_, &QTcpSocket::connected, [this] { OnConnected(); });
    QObject::connect(&socket_, &QTcpSocket::readyRead, [this] { OnReadable(); });
    QObject::connect(&socket_, &QTcpSocket::disconnected, [this] { OnClosed(); });
    QObject::connect(&socket_, &QTcpSocket::errorOccurred, [this](QAbstractSocket::SocketError) {
        // A refused or failed connection attempt; a connected socket reports its end above.
        if (socket_.state() != QAbstractSocket::ConnectedState) OnClosed();
    });
}

QtVideoComponent::~QtVideoComponent() {
    displayChanged_ = nullptr;
    QObject::disconnect(&socket_, nullptr, nullptr, nullptr);
    socket_.abort();
    camera_.reset();
    // The plug-in's libraries stay mapped to the end of the process: unloading multimedia
    // backends while their threads wind down is not safe.
}

void QtVideoComponent::SetRelay(const std::string& host, std::uint16_t port) {
    host_ = host;
    port_ = port;
    // Tests and the demo may put the relay elsewhere than port 8888 of the game server's host.
    const QByteArray wanted = qgetenv("TARVEX_VIDEO_RELAY");
    const qsizetype colon = wanted.lastIndexOf(':');
    if (colon > 0) {
        bool ok = false;
        const uint p = wanted.mid(colon + 1).toUInt(&ok);
        if (ok && p > 0 && p < 65536) {
            host_ = wanted.left(colon).toStdString();
            port_ = static_cast<std::uint16_t>(p);
        }
    }
}

void QtVideoComponent::SetSlotCount(int count) {
    slots_ = std::clamp(count, 0, 3);
}

void QtVideoComponent::VideoLogin(const std::string& userName) {
    userName_ = userName;
    wanted_ = true;
    Connect();
}

void QtVideoComponent::Connect() {
    if (!wanted_ || host_.empty() || port_ == 0) return;
    ++generation_;
    socket_.abort();  // a connection that was up reports its end, which asks for a retry
    retry_.stop();
    reader_.Reset();
    loggedIn_ = false;
    connectTimeout_.start();
    socket_.connectToHost(QString::fromStdString(host_), port_);
}

void QtVideoComponent::ScheduleRetry() {
    if (!wanted_ || retry_.isActive()) return;
    retry_.start(retryNext_);
    retryNext_ = std::min(retryNext_ * 2, retryBase_ * 8);
}

void QtVideoComponent::OnConnected() {
    connectTimeout_.stop();
    retryNext_ = retryBase_;
    ++counters_.connections;
    Write(relay::kLogin, userName_);
}

void QtVideoComponent::OnClosed() {
    connectTimeout_.stop();
    loggedIn_ = false;
    // The relay forgot the pairings with the connection; the channels keep their names and are
    // asked for again after the next login.
    for (Channel& channel : channels_) {
        if (!channel.user.empty()) channel.state = kRequested;
    }
    ScheduleRetry();
}

void QtVideoComponent::Refuse(const char* why) {
    ++counters_.refused;
    Log(std::string("closing the relay's connection: ") + why);
    ++generation_;
    socket_.abort();
    reader_.Reset();
    OnClosed();
}

void QtVideoComponent::OnReadable() {
    const std::uint64_t generation = generation_;
    const QByteArray bytes = socket_.readAll();
    reader_.Append(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                   static_cast<std::size_t>(bytes.size()));
    while (auto message = reader_.Next()) {
        const auto event = ParseRelayEvent(std::move(*message));
        if (!event) {
            Refuse("a message that is not the relay's");
            return;
        }
        Handle(*event);
        // The core may have logged out, or the connection ended, in the middle of the bytes.
        if (generation != generation_) return;
    }
    if (reader_.Broken()) Refuse("a message of no length or longer than the largest frame");
}

void QtVideoComponent::Handle(const RelayEvent& event) {
    using Kind = RelayEvent::Kind;
    switch (event.kind) {
        case Kind::LoginStatus:
            if (event.code == kLoggedIn) {
                loggedIn_ = true;
                // After a new connection the relay knows none of the requests: they go again.
                for (int c = 1; c <= slots_; ++c) {
                    const Channel& channel = channels_.at(static_cast<std::size_t>(c));
                    if (!channel.user.empty()) Write(relay::kRequest, WithChannel(c, channel.user));
                }
            }
            link_.Deliver([&](Client& c) { OnVideoLoginStatus(c, event.code); });
            if (event.code != kLoggedIn) {
                // Another connection of ours the relay has not seen go yet: try again later. A
                // name it refuses stays refused.
                if (event.code != kNameTaken) wanted_ = false;
                ++generation_;
                socket_.abort();
                OnClosed();
            }
            return;
        case Kind::State: {
            if (!ValidChannel(event.channel)) return;
            Channel& channel = channels_.at(static_cast<std::size_t>(event.channel));
            channel.state = event.code;
            channel.user = event.code == 0 ? std::string() : event.name;
            return;
        }
        case Kind::Notice:
            link_.Deliver([&](Client& c) { OnVideoPeerNotice(c, event.channel, event.code); });
            return;
        case Kind::Frame:
            link_.Deliver([&](Client& c) { OnVideoPeerFrame(c, event.channel, event.bytes); });
            return;
        case Kind::Format:
        case Kind::Mode:
            // Every frame is a JPEG that says what it is; the description changes nothing here.
            return;
    }
}

void QtVideoComponent::Write(std::uint8_t type, std::string_view body) {
    if (!Connected()) return;
    const std::vector<std::uint8_t> message = EncodeRelayMessage(type, body);
    socket_.write(reinterpret_cast<const char*>(message.data()),
                  static_cast<qint64>(message.size()));
}

void QtVideoComponent::VideoLogout() {
    wanted_ = false;
    retry_.stop();
    connectTimeout_.stop();
    if (loggedIn_) Write(relay::kLogout, {});
    loggedIn_ = false;
    channels_.fill(Channel{});
    ++generation_;
    // What was written still goes out; the relay closes its end after the logout.
    if (socket_.state() == QAbstractSocket::ConnectedState)
        socket_.disconnectFromHost();
    else
        socket_.abort();
}

void QtVideoComponent::RequestVideo(const std::string& userName, int channel) {
    if (!ValidChannel(channel) || userName.empty()) return;
    // The channel is taken at once, so that the next player seated before the relay answers
    // finds it taken.
    Channel& c = channels_.at(static_cast<std::size_t>(channel));
    if (c.user != userName || c.state < kRequested) c = Channel{userName, kRequested};
    if (loggedIn_) Write(relay::kRequest, WithChannel(channel, userName));
}

void QtVideoComponent::DropPeer(int channel) {
    if (!ValidChannel(channel)) return;
    channels_.at(static_cast<std::size_t>(channel)) = Channel{};
    if (loggedIn_) Write(relay::kDrop, WithChannel(channel, {}));
}

void QtVideoComponent::SendFormat(const std::string& format, int channel) {
    if (ValidChannel(channel) && loggedIn_) Write(relay::kFormat, WithChannel(channel, format));
}

void QtVideoComponent::SendMode(int mode, int channel) {
    if (!ValidChannel(channel) || !loggedIn_) return;
    Write(relay::kMode, WithChannel(channel, std::string(1, static_cast<char>(mode & 0xFF))));
}

void QtVideoComponent::SendVideoFrame(const VideoFrame& frame, int channel) {
    // A frame the relay would refuse, or one for a socket already behind, is not sent: the next
    // picture is worth more than an old one waiting.
    if (!ValidChannel(channel) || frame.empty()) return;
    if (!loggedIn_ || frame.size() > relay::kMaxFrame ||
        socket_.bytesToWrite() > kMostWaitingToWrite) {
        ++counters_.framesDropped;
        return;
    }
    Write(relay::kFrame, WithChannel(channel, AsText(frame)));
    ++counters_.framesSent;
}

std::string QtVideoComponent::UserID(int channel) const {
    if (channel < 1 || channel > 3) return {};
    return channels_.at(static_cast<std::size_t>(channel)).user;
}

int QtVideoComponent::PeerState(int channel) const {
    if (channel < 1 || channel > 3) return 0;
    return channels_.at(static_cast<std::size_t>(channel)).state;
}

void QtVideoComponent::InitCapture() {}
void QtVideoComponent::SetCaptureSettings(bool, bool, bool) {}
void QtVideoComponent::SetCaptureMode(int) {}

std::string QtVideoComponent::CaptureFormat() const {
    return "jpeg " + std::to_string(kWidth) + "x" + std::to_string(kHeight);
}

std::int16_t QtVideoComponent::StartCapture() {
    if (cameraRunning_) return 0;
    const QByteArray wanted = qgetenv("TARVEX_CAMERA");
    auto picture = [this](const QImage& p) { Captured(p); };
    if (!camera_) {
        if (wanted == "none") return 1;
        if (wanted == "synthetic") {
            camera_ = std::make_unique<SyntheticCamera>(picture, kCaptureGapMs,
                                                        [this] { return userName_; });
        } else if (wanted.isEmpty()) {
            // Every camera the plug-in can reach is a video device node: without one, Qt
            // Multimedia and GStreamer stay out of the process.
            if (!HasVideoDevice()) {
                NoCamera("no video device in /dev");
                return 1;
            }
            std::string problem;
            const auto create = reinterpret_cast<CreateCameraSourceFunction>(
                ResolvePluginEntry(kCameraPlugin, kCreateCameraSourceSymbol, &problem));
            if (create == nullptr) {
                NoCamera(problem);
                return 1;
            }
            camera_.reset(create(picture, kCaptureGapMs));
        } else {
            NoCamera("TARVEX_CAMERA is " + wanted.toStdString() +
                     " (synthetic, none, or unset for the real one)");
            return 1;
        }
    }
    if (!camera_) return 1;
    std::string problem;
    if (!camera_->Start(problem)) {
        NoCamera(problem);
        camera_.reset();
        return 1;
    }
    cameraRunning_ = true;
    return 0;
}

void QtVideoComponent::NoCamera(const std::string& why) {
    // The camera is probed again at each seating: the same reason is told once.
    if (why == noCameraLogged_) return;
    noCameraLogged_ = why;
    Log("no camera: " + why);
}

void QtVideoComponent::StopCapture() {
    if (camera_) camera_->Stop();
    cameraRunning_ = false;
}

void QtVideoComponent::CloseCapture() {
    StopCapture();
    camera_.reset();
}

void QtVideoComponent::Captured(const QImage& picture) {
    if (!cameraRunning_ || picture.isNull()) return;
    const QImage frameSized = ToFrameSize(picture);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!frameSized.save(&buffer, "JPEG", kJpegQuality)) return;
    const auto* data = reinterpret_cast<const std::uint8_t*>(jpeg.constData());
    const VideoFrame frame(data, data + jpeg.size());
    SetDisplay(0, frameSized);
    link_.Deliver([&](Client& c) { OnVideoFrameCaptured(c, frame); });
}

void QtVideoComponent::ShowFrame(int display, const VideoFrame& frame) {
    if (display < 0 || display >= kDisplays) return;
    if (frame.size() < 3 || frame[0] != 0xFF || frame[1] != 0xD8 || frame[2] != 0xFF) {
        ++counters_.framesUndecodable;
        return;
    }
    // Only a JPEG of a camera's size is drawn; anything else leaves the last picture in place.
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(frame.data()),
                                               static_cast<qsizetype>(frame.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    reader.setDecideFormatFromContent(false);
    const QSize size = reader.size();
    QImage picture;
    if (!size.isValid() || size.width() > kLargestPicture || size.height() > kLargestPicture ||
        !reader.read(&picture) || picture.isNull()) {
        ++counters_.framesUndecodable;
        return;
    }
    SetDisplay(display, std::move(picture));
}

const QImage& QtVideoComponent::DisplayImage(int display) const {
    static const QImage kNone;
    if (display < 0 || display >= kDisplays) return kNone;
    return displays_.at(static_cast<std::size_t>(display));
}

void QtVideoComponent::SetDisplay(int display, QImage picture) {
    QImage& slot = displays_.at(static_cast<std::size_t>(display));
    slot = std::move(picture);
    if (displayChanged_) displayChanged_(display, slot);
}

void QtVideoComponent::ShowOn(TableWindow& window, FloatingWindows* zooms) {
    SetDisplayChanged(
        [w = QPointer<TableWindow>(&window), zooms](int display, const QImage& picture) {
            if (display >= kZoomDisplayBase) {
                if (zooms != nullptr)
                    zooms->SetLiveImage(ZoomWindowName(display - kZoomDisplayBase), picture);
                return;
            }
            if (w.isNull()) return;
            if (display == 0)
                w->SetLiveImage(names::kVcap1, 0, picture);
            else
                w->SetLiveImage(names::kVshow, static_cast<std::size_t>(display), picture);
        });
}

bool QtVideoComponent::PreparePhotoFolder(const std::string& folder) {
    return QDir().mkpath(QString::fromStdString(folder));
}

bool QtVideoComponent::SavePhoto(const std::string& path, const VideoFrame& frame) {
    // The frame is a JPEG; the photo is a real BMP, as its name says, so any viewer opens it.
    // Written beside its place under a name of its own and flushed to disk, then given its name
    // only where no file has it: a photo is whole or not there at all, and never replaces
    // another (an earlier photo, or anything else of that name).
    QImage picture;
    if (frame.empty() || !picture.loadFromData(frame.data(), static_cast<int>(frame.size()), "JPG"))
        return false;
    const QString target = QString::fromStdString(path);
    const QFileInfo place(target);
    if (place.exists() || place.isSymLink()) return false;
    QTemporaryFile file(place.dir().filePath(QStringLiteral(".photo-XXXXXX")));
    if (!file.open()) return false;
    if (!picture.save(&file, "BMP") || !file.flush() || ::fsync(file.handle()) != 0) return false;
    // QTemporaryFile's rename never overwrites: it fails when the name is taken.
    if (!file.rename(target)) return false;
    file.setAutoRemove(false);
    return true;
}

}  // namespace tarvex::qt
