// The peer video session on a fake video component: the login, the camera probe, channels for
// seated players, the send rate limit, incoming frames routed to their view's pane, the redraw
// timer and the resets.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/events.hpp"
#include "fake_video.hpp"
#include "fakes.hpp"
#include "ui/scene_names.hpp"
#include "ui/status_area.hpp"
#include "ui/window_layout.hpp"
#include "video/video_session.hpp"

namespace tarvex {
namespace {

using testing::F;
using testing::FakeVideo;

class VideoSession : public ::testing::Test {
  protected:
    explicit VideoSession(bool camera = true) {
        video.cameraWorks = camera;
        c.ports.video = &video;
        c.launch.serverHost = "game.example";
        c.launch.userName = "ann";
        c.layout.screenWidth = 1024;
        c.layout.screenHeight = 768;
        AdaptWindowToScreen(c);
        LayOutTable(c);
        LayOutTableControls(c);  // probes the camera last
        StartVideoSession(c);
        OnVideoLoginStatus(c, 2);
        c.table.Players[1].Name = "bob";
        c.table.Players[2].Name = "cat";
        c.table.Players[3].Name = "dan";
    }
    bool Shown(std::string_view family, int view) {
        return c.scene.table.At(family, static_cast<std::size_t>(view)).visible;
    }
    // A peer connected in channel ch under that login name.
    void Connect(int ch, const std::string& name, int state = 12) {
        video.user[static_cast<std::size_t>(ch)] = name;
        video.state[static_cast<std::size_t>(ch)] = state;
    }

    testing::Harness h;
    Client& c = h.c();
    FakeVideo video;
};

TEST_F(VideoSession, StartsWithTheRelayAtTheServersHostAndACamera) {
    EXPECT_EQ(video.slots, 3);
    EXPECT_EQ(video.calls.front(), "init capture");
    EXPECT_NE(std::find(video.calls.begin(), video.calls.end(), "relay game.example:8888"),
              video.calls.end());
    EXPECT_EQ(video.calls.back(), "login ann");
    EXPECT_TRUE(c.video.LocalVideoAvailable);
    EXPECT_TRUE(Shown(names::kVcap1, 0));
    EXPECT_TRUE(Shown(names::kPicLocal, 0));
    // A later status other than 2 leaves the session logged in.
    OnVideoLoginStatus(c, 5);
    EXPECT_TRUE(c.video.VideoLoggedIn);
}

class WithoutCamera : public VideoSession {
  protected:
    WithoutCamera() : VideoSession(false) {}
};

TEST_F(WithoutCamera, ThePlayerIsToldAndRemoteVideoStillWorks) {
    EXPECT_FALSE(c.video.LocalVideoAvailable);
    EXPECT_FALSE(Shown(names::kVcap1, 0));
    EXPECT_FALSE(Shown(names::kPicLocal, 0));
    EXPECT_EQ(StatusLine(c, 0), kNoCameraMessage);
    Connect(1, "bob");
    OnVideoPeerFrame(c, 1, F(1));
    EXPECT_TRUE(Shown(names::kVshow, 1));
    // Nothing to stop at the end.
    CloseVideoSession(c);
    EXPECT_EQ(video.calls.back(), "logout");
}

TEST_F(VideoSession, FreeChannelsAreGivenOutFromTheLastAndANameKeepsItsChannel) {
    AssignVideoChannel(c, 1);
    EXPECT_EQ(video.calls.back(), "request bob 3");
    video.state[3] = 1;  // requested: no longer free
    AssignVideoChannel(c, 2);
    EXPECT_EQ(video.calls.back(), "request cat 2");
    video.state[2] = 1;
    AssignVideoChannel(c, 3);
    EXPECT_EQ(video.calls.back(), "request dan 1");

    // bob is already in channel 3: he keeps it, and is asked for again only while unconnected.
    video.user[3] = "bob";
    AssignVideoChannel(c, 1);
    EXPECT_EQ(video.calls.back(), "request bob 3");
    video.state[3] = 12;
    const std::size_t calls = video.calls.size();
    AssignVideoChannel(c, 1);
    EXPECT_EQ(video.calls.size(), calls) << "a connected channel is not requested again";

    // Without the relay's confirmation no channel is ever requested.
    c.video.VideoLoggedIn = kClear;
    video.state = {};
    AssignVideoChannel(c, 2);
    EXPECT_EQ(video.calls.size(), calls);
}

TEST_F(VideoSession, APeerBelowState15GetsThreeFramesThenOneIn21) {
    Connect(1, "bob", 12);
    Connect(2, "cat", 15);
    Connect(3, "dan", 9);  // not connected: gets nothing
    for (int n = 1; n <= 70; ++n) OnVideoFrameCaptured(c, F(static_cast<std::uint8_t>(n)));
    std::map<int, std::vector<int>> got;
    for (const auto& [channel, frame] : video.sent) got[channel].push_back(frame[2]);
    EXPECT_EQ(got[1], (std::vector<int>{1, 2, 3, 24, 45, 66}));
    EXPECT_EQ(got[2].size(), 70u);
    EXPECT_EQ(got.count(3), 0u);
    EXPECT_EQ(c.video.LastFrame[0], F(70));
    EXPECT_EQ(c.video.FramesCaptured, 70u);
}

TEST_F(VideoSession, ANoticeSendsTheStreamDescriptionAndTheLastFrameEmptyBeforeAnyCapture) {
    OnVideoPeerNotice(c, 2, 14);
    EXPECT_EQ(video.calls.at(video.calls.size() - 2), "format jpeg 160x120 2");
    EXPECT_EQ(video.calls.back(), "mode 2 2");
    ASSERT_EQ(video.sent.size(), 1u);
    EXPECT_EQ(video.sent[0], (std::pair<int, VideoFrame>{2, {}}));
    OnVideoPeerNotice(c, 1, 3);  // other codes: nothing
    EXPECT_EQ(video.sent.size(), 1u);
    OnVideoFrameCaptured(c, F(7));
    OnVideoPeerNotice(c, 3, 15);
    EXPECT_EQ(video.sent.back(), (std::pair<int, VideoFrame>{3, F(7)}));
}

TEST_F(VideoSession, TheFirstFrameOpensThePaneAndIsDrawn30MsLaterTheNextAtOnce) {
    Connect(2, "bob");  // bob sits at view 1, whatever his channel
    OnVideoPeerFrame(c, 2, F(1));
    EXPECT_TRUE(Shown(names::kVshow, 1));
    EXPECT_TRUE(Shown(names::kImgKuang, 1));
    EXPECT_TRUE(Shown(names::kPicLocal, 1));
    EXPECT_TRUE(video.shown.empty());
    h.timers.RunFor(0.029);
    EXPECT_TRUE(video.shown.empty());
    h.timers.RunFor(0.002);
    ASSERT_EQ(video.shown.size(), 1u);
    EXPECT_EQ(video.shown[0], (std::pair<int, VideoFrame>{1, F(1)}));
    OnVideoPeerFrame(c, 2, F(2));
    ASSERT_EQ(video.shown.size(), 2u);
    EXPECT_EQ(video.shown[1], (std::pair<int, VideoFrame>{1, F(2)}));
    h.timers.RunFor(0.1);
    EXPECT_EQ(video.shown.size(), 2u) << "the timer fires once";
    EXPECT_EQ(c.video.FramesDrawn[1], 2u);
}

TEST_F(VideoSession, FramesNobodyShouldSeeAreDropped) {
    // From a user seated at no view: nothing at all.
    Connect(1, "zed");
    OnVideoPeerFrame(c, 1, F(1));
    EXPECT_FALSE(Shown(names::kVshow, 1));
    EXPECT_TRUE(c.video.LastFrame[1].empty());

    // Not connected: view 1 keeps nothing; views 2 and 3 keep it as their last frame.
    Connect(1, "bob", 5);
    Connect(2, "cat", 5);
    OnVideoPeerFrame(c, 1, F(2));
    OnVideoPeerFrame(c, 2, F(3));
    EXPECT_TRUE(c.video.LastFrame[1].empty());
    EXPECT_EQ(c.video.LastFrame[2], F(3));
    EXPECT_FALSE(Shown(names::kVshow, 2));

    // A view the player closed.
    Connect(2, "cat");
    c.video.VideoBlocked[2] = kSet;
    OnVideoPeerFrame(c, 2, F(4));
    EXPECT_FALSE(Shown(names::kVshow, 2));
    EXPECT_EQ(c.video.LastFrame[2], F(4));
    EXPECT_TRUE(video.shown.empty());
}

TEST_F(VideoSession, ResetsByCause) {
    Connect(1, "bob");
    Connect(2, "cat");
    for (int n = 1; n <= 5; ++n) OnVideoFrameCaptured(c, F(static_cast<std::uint8_t>(n)));
    OnVideoPeerFrame(c, 1, F(9));
    OnVideoPeerFrame(c, 2, F(9));
    ASSERT_TRUE(Shown(names::kVshow, 1));

    // A seating frame with a seat bit keeps the send counters.
    ResetVideoView(c, 1, VideoReset::Seating);
    EXPECT_FALSE(Shown(names::kVshow, 1));
    EXPECT_FALSE(c.video.VideoShownOnce[1]);
    EXPECT_EQ(c.video.SendCounter[1], 5);
    // A player leaving clears it; the next frame opens the pane again.
    ResetVideoView(c, 1, VideoReset::PlayerLeft);
    EXPECT_EQ(c.video.SendCounter[1], 0);
    OnVideoPeerFrame(c, 1, F(10));
    EXPECT_TRUE(Shown(names::kVshow, 1));

    DropVideoOf(c, "cat");
    EXPECT_EQ(video.calls.back(), "drop 2");
    DropVideoOf(c, "");
    EXPECT_EQ(video.calls.back(), "drop 2") << "an empty name drops nothing";

    // The table reset: every channel dropped, the names and the frames gone.
    ReleaseAllVideo(c);
    EXPECT_EQ(std::vector<std::string>(video.calls.end() - 3, video.calls.end()),
              (std::vector<std::string>{"drop 1", "drop 2", "drop 3"}));
    for (int k = 1; k <= 3; ++k) {
        EXPECT_TRUE(c.table.Players[static_cast<std::size_t>(k)].Name.empty());
        EXPECT_TRUE(c.video.LastFrame[static_cast<std::size_t>(k)].empty());
        EXPECT_FALSE(Shown(names::kVshow, k));
    }
    CloseVideoSession(c);
    EXPECT_EQ(std::vector<std::string>(video.calls.end() - 3, video.calls.end()),
              (std::vector<std::string>{"logout", "stop capture", "close capture"}));
    EXPECT_FALSE(c.video.VideoLoggedIn);
}

TEST(VideoWithoutComponent, EveryStepDoesNothing) {
    testing::Harness h;
    Client& c = h.c();
    StartVideoSession(c);
    ProbeCamera(c);
    OnVideoLoginStatus(c, 2);
    AssignVideoChannel(c, 1);
    OnVideoFrameCaptured(c, F(1));
    OnVideoPeerFrame(c, 1, F(1));
    CloseVideoSession(c);
    EXPECT_EQ(StatusLine(c, 0), "") << "no camera message without a video component";
    EXPECT_FALSE(c.video.LocalVideoAvailable);
}

}  // namespace
}  // namespace tarvex
