// The tools around the video pictures on a fake video component: icon hover and tooltips, closing
// and reopening a view, the zoom windows' sizes and places, photos and the music box.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/events.hpp"
#include "fake_video.hpp"
#include "fakes.hpp"
#include "ui/scene_names.hpp"
#include "ui/status_area.hpp"
#include "ui/window_layout.hpp"
#include "ui/window_placement.hpp"
#include "video/video_session.hpp"
#include "video/video_tools.hpp"

namespace tarvex {
namespace {

using testing::F;
using testing::FakeVideo;

class VideoTools : public ::testing::Test {
  protected:
    VideoTools() {
        c.ports.video = &video;
        c.layout.screenWidth = 1280;
        c.layout.screenHeight = 1024;
        AdaptWindowToScreen(c);
        LayOutTable(c);
        LayOutTableControls(c);
        OnVideoLoginStatus(c, 2);
        c.table.Players[1].Name = "bob";
        video.user[1] = "bob";
        video.state[1] = 12;
        c.scene.table.left = 100;
        c.scene.table.top = 50;
    }
    Element& Table(std::string_view family, int index = 0) {
        return c.scene.table.At(family, static_cast<std::size_t>(index));
    }
    SceneWindow& Zoom(int view) { return *c.scene.FindFloating(ZoomWindowName(view)); }
    void Move(std::string_view element, int index) {
        OnInput(c,
                InputEvent{
                    .kind = InputKind::MouseMove, .element = std::string(element), .index = index});
    }
    void Click(std::string_view element, int index, std::string window = names::kTable) {
        OnInput(c, InputEvent{.kind = InputKind::Click,
                              .window = std::move(window),
                              .element = std::string(element),
                              .index = index});
    }

    testing::Harness h;
    Client& c = h.c();
    FakeVideo video;
};

TEST_F(VideoTools, HoverPicturesStayUntilThePointerCrossesTheStripAndTheTooltipFollows) {
    ASSERT_TRUE(Table(names::kImCmd, 1).visible) << "the camera runs: the local strip shows";
    Move(names::kImCmd, 1);
    Move(names::kImCmd, 2);
    const Element& tip = Table(names::kTiplbl);
    const Element& icon = Table(names::kImCmd, 2);
    EXPECT_TRUE(tip.visible);
    EXPECT_EQ(tip.text, "拍照");
    EXPECT_DOUBLE_EQ(tip.left, icon.left + icon.width);
    EXPECT_EQ(Table(names::kImCmd, 1).picture, 855);
    EXPECT_EQ(Table(names::kImCmd, 2).picture, 856);
    Move(names::kPicLocal, 0);
    EXPECT_FALSE(tip.visible);
    EXPECT_EQ(Table(names::kImCmd, 1).picture, 851);
    EXPECT_EQ(Table(names::kImCmd, 2).picture, 852);
}

TEST_F(VideoTools, TheZoomIconOpensAtMediumClosesAndOpensAgainAtTheOpeningPlace) {
    OnVideoFrameCaptured(c, F(1));
    Click(names::kImCmd, 1);
    SceneWindow& w = Zoom(0);
    ASSERT_TRUE(w.visible);
    EXPECT_EQ(std::lround(w.width), std::lround(4140 / 15.0 * c.layout.HorizontalScale));
    const double left = w.left;
    const double top = w.top;
    // The last local frame is drawn in the zoom display 100 ms later.
    h.timers.RunFor(0.11);
    ASSERT_FALSE(video.shown.empty());
    EXPECT_EQ(video.shown.back(), (std::pair<int, VideoFrame>{kZoomDisplayBase, F(1)}));

    Click(names::kImgCmd, 1, names::kFrmLocal);  // to large
    Click(names::kImCmd, 1);                     // the zoom icon closes it
    EXPECT_FALSE(w.visible);
    Click(names::kImCmd, 1);
    EXPECT_TRUE(w.visible);
    EXPECT_EQ(std::lround(w.width), std::lround(4140 / 15.0 * c.layout.HorizontalScale));
    EXPECT_DOUBLE_EQ(w.left, left);
    EXPECT_DOUBLE_EQ(w.top, top);
}

TEST_F(VideoTools, SizesStopAtTheirEndsAndTheLargeLocalWindowSitsLeftAboveTheHand) {
    Click(names::kImCmd, 1);
    SceneWindow& w = Zoom(0);
    Click(names::kImgCmd, 1, names::kFrmLocal);
    const SceneWindow& t = c.scene.table;
    EXPECT_EQ(std::lround(w.width), std::lround(6510 / 15.0 * c.layout.HorizontalScale));
    EXPECT_DOUBLE_EQ(w.left, t.left + 0.05 * t.width);
    // Low left would cover the local hand: it stands above it.
    EXPECT_LE(w.top, t.height - w.height - 0.07 * t.height);
    EXPECT_EQ(CoveredArea(c, w), 0);
    const auto before = std::make_tuple(w.left, w.top, w.width, w.height);
    Click(names::kImgCmd, 1, names::kFrmLocal);  // enlarge a large window
    EXPECT_EQ(std::make_tuple(w.left, w.top, w.width, w.height), before);

    Click(names::kImgCmd, 2, names::kFrmLocal);
    Click(names::kImgCmd, 2, names::kFrmLocal);
    EXPECT_EQ(std::lround(w.width), std::lround(2625 / 15.0 * c.layout.HorizontalScale));
    const auto small = std::make_tuple(w.left, w.top, w.width, w.height);
    const Element button = w.At(names::kImgCmd, 0);
    Click(names::kImgCmd, 2, names::kFrmLocal);  // shrink a small window
    EXPECT_EQ(std::make_tuple(w.left, w.top, w.width, w.height), small);
    EXPECT_DOUBLE_EQ(w.At(names::kImgCmd, 0).left, button.left);
    // Small buttons are two thirds of the medium ones, the close button 80 twips from the edge.
    EXPECT_NEAR(button.width, 150 / 15.0 * c.layout.HorizontalScale, 1e-9);
    EXPECT_NEAR(button.left, w.width - button.width - 80 / 15.0 * c.layout.HorizontalScale, 1e-9);
}

TEST_F(VideoTools, ClosingAViewHidesItsZoomWindowAndReopeningDoesNotShowItAgain) {
    OnVideoPeerFrame(c, 1, F(1));
    h.timers.RunFor(0.05);
    Click(names::kImCmd, 5);  // zoom view 1
    ASSERT_TRUE(Zoom(1).visible);
    Click(names::kImCmd, 4);  // close view 1
    EXPECT_TRUE(c.video.VideoBlocked[1]);
    EXPECT_FALSE(Table(names::kVshow, 1).visible);
    EXPECT_FALSE(Zoom(1).visible);
    EXPECT_TRUE(Table(names::kImgShow, 1).visible);
    const std::size_t drawn = video.shown.size();
    OnVideoPeerFrame(c, 1, F(2));
    EXPECT_EQ(video.shown.size(), drawn) << "a closed view shows nothing";

    Click(names::kImgShow, 1);
    EXPECT_FALSE(c.video.VideoBlocked[1]);
    EXPECT_TRUE(Table(names::kVshow, 1).visible);
    EXPECT_TRUE(Table(names::kImgShow, 1).visible) << "the reopen icon stays";
    EXPECT_FALSE(Zoom(1).visible);
    h.timers.RunFor(0.05);
    EXPECT_EQ(video.shown.back().first, 1) << "the pane is redrawn by its timer";
}

TEST_F(VideoTools, PhotosAreNamedByTheMomentAndOnlyAWrittenOneIsReported) {
    EXPECT_EQ(PhotoFileName(2024, 1, 3, 9, 5, 7), "202413957.bmp");
    h.timers.localTime = TimeOfDay{9, 5, 7, 2024, 1, 3};
    h.files.programDirectory = "/games/tarvex";
    OnVideoFrameCaptured(c, F(3));
    Click(names::kImCmd, 2);
    ASSERT_EQ(video.photos.size(), 1u);
    EXPECT_EQ(video.photos[0],
              (std::pair<std::string, VideoFrame>{"/games/tarvex/photo/202413957.bmp", F(3)}));
    EXPECT_EQ(StatusLine(c, 1).empty() ? StatusLine(c, 0) : StatusLine(c, 1), kPhotoTaken);

    // View 1 has no picture yet: no photo, and no claim of one.
    Click(names::kImCmd, 6);
    EXPECT_EQ(video.photos.size(), 1u);
    EXPECT_EQ(StatusLine(c, 1), "照相失败。");
    video.photosWork = false;
    Click(names::kImCmd, 2);
    EXPECT_EQ(StatusLine(c, 1), "照相失败。");

    Click(names::kImCmd, 0);
    ASSERT_EQ(h.shell.folders.size(), 1u);
    EXPECT_EQ(h.shell.folders[0], "/games/tarvex/photo");
}

TEST_F(VideoTools, TheMusicBoxIsAskedForwardStartedOrMissing) {
    h.files.programDirectory = "/hall/games/tarvex";
    c.profiles[0].LoginName = "ann";
    c.launch.loginKey = "k3y";
    c.buttons.webHost = "www.example";
    Click(names::kImCmd, 3);
    ASSERT_EQ(h.shell.programs.size(), 1u);
    EXPECT_EQ(h.shell.programs[0].first, "/hall/games/tarvex/../../plugin/music");
    EXPECT_EQ(h.shell.programs[0].second, std::vector<std::string>{"ann$k3y$www.example$"});

    // Not installed: the player is told, and OK opens the operator's page.
    h.shell.opens = false;
    Click(names::kImCmd, 3);
    ASSERT_EQ(h.dialogs.shown.size(), 1u);
    EXPECT_EQ(h.dialogs.shown[0].first, "Dalmoor提示");
    EXPECT_EQ(h.shell.addresses.back(), "http://www.example/magic.php");

    // One running already is only asked to come forward.
    h.bus.windows.insert("musicbox");
    Click(names::kImCmd, 3);
    EXPECT_EQ(h.bus.posted.back().first, "musicbox");
    EXPECT_EQ(h.bus.posted.back().second.message, kMusicBoxMessage);
    EXPECT_EQ(h.shell.programs.size(), 2u);
}

}  // namespace
}  // namespace tarvex
