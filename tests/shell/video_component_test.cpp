// The Qt video component against a small relay of the test's own on loopback: the login reaches
// the core, the relay's states, notices and frames arrive as the core's events, what breaks the
// protocol closes the connection and the component comes back by itself, frames it must not send
// stay home, and only a JPEG is ever drawn. Then the synthetic camera, and the pictures drawn in
// the table window's panes.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QPainter>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fakes.hpp"
#include "platform/qt/qt_ports.hpp"
#include "platform/qt/render/table_window.hpp"
#include "platform/qt/video/qt_video_component.hpp"
#include "platform/qt/video/relay_messages.hpp"
#include "platform/qt/video/synthetic_camera.hpp"
#include "ui/scene_names.hpp"
#include "ui/window_layout.hpp"
#include "video/video_session.hpp"
#include "wait_for.hpp"

namespace tarvex {
namespace {

using qt::QtVideoComponent;
using qt::RelayMessage;
namespace relay = qt::relay;

std::string Bytes(const QByteArray& b) {
    return b.toStdString();
}

QByteArray Jpeg(QColor colour, const char* format = "JPEG") {
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

std::string WithChannel(int channel, const std::string& rest) {
    return std::string(1, static_cast<char>(channel)) + rest;
}

// Accepts one client at a time, cuts what it sends into messages and sends what the test says.
class TinyRelay {
  public:
    TinyRelay() {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            peer_ = server_.nextPendingConnection();
            ++accepted;
            reader_.Reset();
            QObject::connect(peer_, &QTcpSocket::readyRead, peer_, [this, p = peer_] {
                const QByteArray b = p->readAll();
                reader_.Append(reinterpret_cast<const std::uint8_t*>(b.constData()),
                               static_cast<std::size_t>(b.size()));
                while (auto m = reader_.Next()) received.push_back(std::move(*m));
            });
            QObject::connect(peer_, &QTcpSocket::disconnected, peer_, [this] { ++closed; });
        });
    }
    std::uint16_t Port() const { return server_.serverPort(); }
    void Raw(const QByteArray& bytes) {
        ASSERT_NE(peer_, nullptr);
        peer_->write(bytes);
        peer_->flush();
    }
    void Send(std::uint8_t type, const std::string& body) {
        const auto m = qt::EncodeRelayMessage(type, body);
        Raw(QByteArray(reinterpret_cast<const char*>(m.data()), static_cast<qsizetype>(m.size())));
    }
    // Waits for the next message of that type and returns its body.
    std::string Await(std::uint8_t type) {
        std::string body = "(none)";
        WaitFor([&] {
            for (std::size_t i = taken_; i < received.size(); ++i) {
                if (received[i].type == type) {
                    body.assign(received[i].body.begin(), received[i].body.end());
                    taken_ = i + 1;
                    return true;
                }
            }
            return false;
        });
        return body;
    }
    int Count(std::uint8_t type) const {
        int n = 0;
        for (const RelayMessage& m : received) n += m.type == type ? 1 : 0;
        return n;
    }
    // Logs the next client in with the given status.
    void Admit(int status = 2) {
        EXPECT_EQ(Await(relay::kLogin), "ann");
        Send(relay::kLoginStatus, std::string(1, static_cast<char>(status)));
    }

    int accepted = 0;
    int closed = 0;
    std::vector<RelayMessage> received;

  private:
    QTcpServer server_;
    QTcpSocket* peer_ = nullptr;
    qt::RelayReader reader_;
    std::size_t taken_ = 0;
};

// A client laid out at 1024 × 768 with bob seated at view 2, its video component on the relay.
class VideoComponent : public ::testing::Test {
  protected:
    VideoComponent() {
        qputenv("TARVEX_CAMERA", "none");
        c.ports.video = &video;
        c.launch.userName = "ann";
        c.layout.screenWidth = 1024;
        c.layout.screenHeight = 768;
        AdaptWindowToScreen(c);
        LayOutTable(c);
        LayOutTableControls(c);
        c.table.Players[2].Name = "bob";
        link.Attach(&c, nullptr);
        video.SetRetryInterval(200);
        video.SetDisplayChanged([this](int display, const QImage&) { changed.push_back(display); });
    }
    ~VideoComponent() override {
        link.Attach(nullptr, {});
        qunsetenv("TARVEX_CAMERA");
    }
    void LogIn() {
        video.SetRelay("127.0.0.1", relay.Port());
        video.SetSlotCount(3);
        video.VideoLogin("ann");
        relay.Admit();
        ASSERT_TRUE(WaitFor([&] { return c.video.VideoLoggedIn == kSet; }));
    }
    // Bob asked for and connected in the channel the core picks for view 2 (the last free one).
    void ConnectBob() {
        AssignVideoChannel(c, 2);
        EXPECT_EQ(video.UserID(3), "bob") << "the channel is taken before the relay answers";
        EXPECT_EQ(video.PeerState(3), 1);
        EXPECT_EQ(relay.Await(relay::kRequest), WithChannel(3, "bob"));
        relay.Send(relay::kState, WithChannel(3, std::string("\0\x0c", 2) + "bob"));
        relay.Send(relay::kNotice, WithChannel(3, "\x0e"));
        EXPECT_EQ(relay.Await(relay::kFormat), WithChannel(3, "jpeg 160x120"));
        EXPECT_EQ(relay.Await(relay::kMode), WithChannel(3, "\x02"));
        EXPECT_EQ(video.PeerState(3), 12);
    }
    // A frame from bob; the pane's first frame is drawn by the core's redisplay timer.
    void FrameFromBob(const QByteArray& bytes) {
        relay.Send(relay::kPeerFrame, WithChannel(3, Bytes(bytes)));
    }
    QRgb PaneColour() const {
        const QImage& shown = video.DisplayImage(2);
        return shown.isNull() ? 0 : shown.pixel(80, 60);
    }

    testing::Harness h;
    Client& c = h.c();
    qt::CoreLink link;
    QtVideoComponent video{link};
    TinyRelay relay;
    std::vector<int> changed;
};

TEST_F(VideoComponent, TheRelaysMessagesReachTheCoreAndOnlyAJpegIsDrawn) {
    LogIn();
    ConnectBob();
    const auto drawn = [&] { return c.video.FramesDrawn[2]; };
    FrameFromBob(Jpeg(Qt::red));
    ASSERT_TRUE(WaitFor([&] { return c.scene.table.At(names::kVshow, 2).visible; }))
        << "the frame never opened bob's pane";
    h.timers.RunFor(0.05);  // the core's redisplay timer draws the pane's first frame
    ASSERT_EQ(drawn(), 1u);
    EXPECT_EQ(qRed(PaneColour()), 254);
    EXPECT_EQ(changed.back(), 2);

    // What is not a JPEG leaves the last picture: another format, garbage, a cut-off JPEG.
    const QByteArray blue = Jpeg(Qt::blue);
    const std::vector<QByteArray> notJpeg = {Jpeg(Qt::green, "PNG"), Jpeg(Qt::green, "BMP"),
                                             QByteArray("\xff\xd8 not really", 13),
                                             blue.left(blue.size() / 3)};
    for (const QByteArray& bytes : notJpeg) {
        const std::uint64_t before = drawn();
        FrameFromBob(bytes);
        ASSERT_TRUE(WaitFor([&] { return drawn() > before; }));
        EXPECT_GT(qRed(PaneColour()), 200) << "a frame of " << bytes.size() << " bytes was drawn";
    }
    EXPECT_EQ(video.Stats().framesUndecodable, notJpeg.size());
    FrameFromBob(blue);
    ASSERT_TRUE(WaitFor([&] { return qBlue(PaneColour()) > 200; }));
    EXPECT_EQ(relay.closed, 0) << "a bad picture is no reason to leave the relay";

    // The peer goes: the channel is free again.
    relay.Send(relay::kState, WithChannel(3, std::string("\0\0", 2)));
    ASSERT_TRUE(WaitFor([&] { return video.PeerState(3) == 0; }));
    EXPECT_EQ(video.UserID(3), "");
}

TEST_F(VideoComponent, WhatBreaksTheProtocolClosesTheConnectionAndItComesBack) {
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const std::uint32_t tooLong = relay::kMaxLength + 1;
    const std::vector<Case> cases = {
        {"a length of 0", QByteArray("\0\0\0\0\x83", 5)},
        {"a length beyond the largest frame, body never sent",
         QByteArray(1, static_cast<char>(tooLong >> 24)) +
             QByteArray(1, static_cast<char>(tooLong >> 16)) +
             QByteArray(1, static_cast<char>(tooLong >> 8)) +
             QByteArray(1, static_cast<char>(tooLong)) + QByteArray("\x86\x01", 2)},
        {"a type the relay never sends", QByteArray("\0\0\0\x02\x05\x01", 6)},
        {"a state for channel 7", QByteArray("\0\0\0\x04\x83\x07\0\0", 8)},
        {"a notice without its code", QByteArray("\0\0\0\x02\x82\x01", 6)},
        {"a frame without a channel", QByteArray("\0\0\0\x01\x86", 5)},
        {"a login status of two bytes", QByteArray("\0\0\0\x03\x81\x02\x02", 7)},
    };
    LogIn();
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.what);
        const int closed = relay.closed;
        const int accepted = relay.accepted;
        relay.Raw(bad.bytes);
        ASSERT_TRUE(WaitFor([&] { return relay.closed > closed; })) << "the connection stayed";
        // Quietly back, logged in again, on the next try.
        ASSERT_TRUE(WaitFor([&] { return relay.accepted > accepted; }));
        relay.Admit();
        ASSERT_TRUE(WaitFor([&] { return video.Connected(); }));
    }
    EXPECT_EQ(video.Stats().refused, cases.size());
    EXPECT_FALSE(h.process.terminated);
    EXPECT_TRUE(h.dialogs.shown.empty());
    // And it still works: bob's request goes again after each new login, and his frame comes.
    ConnectBob();
    FrameFromBob(Jpeg(Qt::red));
    EXPECT_TRUE(WaitFor([&] { return c.scene.table.At(names::kVshow, 2).visible; }));
}

TEST_F(VideoComponent, ARelayThatIsDownIsTriedAgainAndTheRequestsGoAgain) {
    // Nothing listens on the port at first.
    std::uint16_t port = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    video.SetRelay("127.0.0.1", port);
    video.VideoLogin("ann");
    video.RequestVideo("bob", 2);  // before any login: kept for it
    EXPECT_EQ(video.PeerState(2), 1);
    WaitFor([] { return false; }, 500);
    EXPECT_FALSE(c.video.VideoLoggedIn);
    // The relay comes up on that port.
    QTcpServer late;
    ASSERT_TRUE(late.listen(QHostAddress::LocalHost, port));
    QTcpSocket* peer = nullptr;
    QObject::connect(&late, &QTcpServer::newConnection, &late,
                     [&] { peer = late.nextPendingConnection(); });
    ASSERT_TRUE(WaitFor([&] { return peer != nullptr && peer->bytesAvailable() >= 8; }));
    EXPECT_EQ(peer->readAll(), QByteArray("\0\0\0\x04\x01"
                                          "ann",
                                          8));
    const auto status = qt::EncodeRelayMessage(relay::kLoginStatus, "\x02");
    peer->write(reinterpret_cast<const char*>(status.data()), 6);
    ASSERT_TRUE(WaitFor([&] { return peer->bytesAvailable() >= 9; }));
    EXPECT_EQ(peer->readAll(), QByteArray("\0\0\0\x05\x02\x02"
                                          "bob",
                                          9));
    EXPECT_TRUE(c.video.VideoLoggedIn);
}

TEST_F(VideoComponent, FramesTheRelayWouldRefuseOrThatWouldPileUpAreNotSent) {
    LogIn();
    ConnectBob();
    const VideoFrame largest(relay::kMaxFrame, 0x55);
    const VideoFrame tooLarge(relay::kMaxFrame + 1, 0x55);
    video.SendVideoFrame(tooLarge, 3);
    video.SendVideoFrame(largest, 3);
    EXPECT_EQ(video.Stats().framesDropped, 1u);
    ASSERT_TRUE(WaitFor([&] { return relay.Count(relay::kFrame) == 1; }));
    EXPECT_EQ(relay.received.back().body.size(), relay::kMaxFrame + 1);
    // Sent faster than any socket writes: beyond a few hundred kB waiting, frames stay home.
    const VideoFrame big(200 * 1024, 0x66);
    for (int i = 0; i < 20; ++i) video.SendVideoFrame(big, 3);
    EXPECT_EQ(video.Stats().framesSent, 1u + 2u);
    EXPECT_EQ(video.Stats().framesDropped, 1u + 18u);
    // Nothing goes to a channel without a peer, nor an empty frame.
    video.SendVideoFrame(VideoFrame{}, 3);
    video.SendVideoFrame(VideoFrame{1, 2, 3}, 0);
    video.SendVideoFrame(VideoFrame{1, 2, 3}, 4);
    EXPECT_EQ(video.Stats().framesSent, 3u);
}

TEST_F(VideoComponent, LogoutEndsTheSessionForGood) {
    LogIn();
    ConnectBob();
    CloseVideoSession(c);
    EXPECT_EQ(relay.Await(relay::kLogout), "");
    ASSERT_TRUE(WaitFor([&] { return relay.closed == 1; }));
    EXPECT_EQ(video.PeerState(3), 0);
    WaitFor([] { return false; }, 600);
    EXPECT_EQ(relay.accepted, 1) << "came back after the logout";
}

TEST_F(VideoComponent, TheSyntheticCameraShowsAMovingCardAndSendsItToConnectedPeers) {
    qputenv("TARVEX_CAMERA", "synthetic");
    LogIn();
    EXPECT_EQ(video.StartCapture(), 0);
    ConnectBob();
    ASSERT_TRUE(WaitFor([&] { return c.video.FramesCaptured >= 3; }, 5000));
    const VideoFrame& last = c.video.LastFrame[0];
    ASSERT_GT(last.size(), 500u);
    EXPECT_LT(last.size(), 12000u);
    EXPECT_EQ(last[0], 0xFF);
    EXPECT_EQ(last[1], 0xD8);
    EXPECT_EQ(video.DisplayImage(0).size(), QSize(160, 120));
    // The rate limit of a peer in state 12: the first three frames go.
    ASSERT_TRUE(WaitFor([&] { return relay.Count(relay::kFrame) >= 3; }));
    // Every card differs from the one before.
    EXPECT_NE(qt::DrawTestCard("ann", 7, 160, 120), qt::DrawTestCard("ann", 8, 160, 120));
    video.StopCapture();
    const std::uint64_t stopped = c.video.FramesCaptured;
    WaitFor([] { return false; }, 450);
    EXPECT_EQ(c.video.FramesCaptured, stopped);
    video.CloseCapture();

    QtVideoComponent other(link);
    for (const char* value : {"none", "a-camera-we-do-not-know"}) {
        qputenv("TARVEX_CAMERA", value);
        EXPECT_NE(other.StartCapture(), 0) << value;
    }
}

// The table window draws a display's picture in its pane, in the pane's place only, and only
// while the pane is shown.
TEST_F(VideoComponent, TheTableWindowDrawsThePictureInItsPane) {
    qt::TableWindow window(c, link);
    video.ShowOn(window);
    Element& pane = c.scene.table.At(names::kVshow, 2);
    window.SyncWithScene();
    QImage before(window.size(), QImage::Format_ARGB32_Premultiplied);
    window.render(&before);

    const QByteArray red = Jpeg(Qt::red);
    video.ShowFrame(2, VideoFrame(red.begin(), red.end()));
    QImage hidden(window.size(), QImage::Format_ARGB32_Premultiplied);
    window.render(&hidden);
    EXPECT_EQ(hidden, before) << "a hidden pane was drawn";

    pane.visible = true;
    window.SyncWithScene();
    QImage shown(window.size(), QImage::Format_ARGB32_Premultiplied);
    window.render(&shown);
    const QRect place = QRectF(pane.left + c.layout.tableLeft, pane.top + c.layout.tableTop,
                               pane.width, pane.height)
                            .toAlignedRect();
    const QRgb middle = shown.pixel(place.center());
    EXPECT_GT(qRed(middle), 240);
    EXPECT_LT(qGreen(middle), 20);
    for (int y = 0; y < shown.height(); y += 7) {
        for (int x = 0; x < shown.width(); x += 7) {
            if (place.adjusted(-1, -1, 1, 1).contains(x, y)) continue;
            ASSERT_EQ(shown.pixel(x, y), before.pixel(x, y))
                << "outside the pane at " << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace tarvex
