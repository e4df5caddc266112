// The tools around the video pictures on a fake video component: icon hover and tooltips, closing
// and reopening a view, the zoom windows' sizes and places, photos and the music box; and the
// private remark while a pane covers its player's head picture.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/events.hpp"
#include "fake_video.hpp"
#include "fakes.hpp"
#include "ui/hit_test.hpp"
#include "ui/scene_names.hpp"
#include "ui/status_area.hpp"
#include "ui/window_layout.hpp"
#include "ui/window_placement.hpp"
#include "video/video_session.hpp"
#include "video/video_tools.hpp"

namespace tarvex {
namespace {

namespace fs = std::filesystem;
using testing::F;
using testing::FakeVideo;

// The tool icons' hover pictures: the local strip, then the three views'.
constexpr std::array<int, 16> kHoverPictures{864, 855, 856, 857, 854, 855, 856, 859,
                                             854, 855, 856, 859, 854, 855, 856, 859};
// Tooltip text expected for the four local icons 0 to 3, keyed by icon number; the icons of the
// other views get no tooltip on the table.
const std::map<int, std::string> kLocalTips{{0, "像册"}, {1, "放大"}, {2, "拍照"}, {3, "月光宝盒"}};

// The fixture gives a 1280x1024 table with the fake attached and the relay login confirmed with
// status 2. bob is seated at view 1 and connected in channel 1 at state 12, so frames from channel
// 1 reach view 1.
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
        // Moving the table off the origin makes table-relative and screen positions differ, so a
        // mix-up between them shows.
        c.scene.table.left = 100;
        c.scene.table.top = 50;
    }
    Element& Table(std::string_view family, int index = 0) {
        return c.scene.table.At(family, static_cast<std::size_t>(index));
    }
    // Dereferences without a check: the zoom window for that view must already have been opened by
    // its zoom icon.
    SceneWindow& Zoom(int view) { return *c.scene.FindFloating(ZoomWindowName(view)); }
    // Moves carry no window name, while clicks default to the table; buttons on a zoom window need
    // names::kFrmLocal passed.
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

// The icons lit (showing their hover picture), by number.
std::vector<int> LitIcons(Client& c) {
    // Icon i counts as lit when its picture equals kHoverPictures[i]; the scan runs 0 to 15, so
    // the result is in ascending order.
    std::vector<int> lit;
    for (int i = 0; i < 16; ++i) {
        const int picture = c.scene.table.At(names::kImCmd, static_cast<std::size_t>(i)).picture;
        if (picture == kHoverPictures[static_cast<std::size_t>(i)]) lit.push_back(i);
    }
    return lit;
}

TEST_F(VideoTools, AnIconIsLitOnlyWhileThePointerIsOnItWhereverThePointerGoesNext) {
    // With view 1's pane shown, view 1's icons 4 to 7 show alongside the local icons 0 to 3.
    OnVideoPeerFrame(c, 1, F(1));  // view 1's pane and strip show
    ASSERT_TRUE(Table(names::kImCmd, 1).visible) << "the camera runs: the local strip shows";
    ASSERT_TRUE(Table(names::kImCmd, 5).visible);
    struct Route {
        const char* where;
        InputEvent next;
        std::vector<int> litAfter;  // with icon `from` lit before
    };
    auto move = [](const char* element, int index) {
        return InputEvent{.kind = InputKind::MouseMove, .element = element, .index = index};
    };
    for (const int from : {1, 3, 5, 7}) {
        // Keeps the neighbour inside the same group of four: from 1 gives 2, from 3 gives 2, from
        // 5 gives 6 and from 7 gives 6.
        const int neighbour = from % 4 == 3 ? from - 1 : from + 1;
        // Only the route onto the neighbour lights an icon; every other destination must leave
        // none lit. from / 4 picks the strip, 0 for the local icons and 1 for view 1's.
        const std::vector<Route> routes{
            {"the next icon", move(names::kImCmd, neighbour), {neighbour}},
            {"its strip", move(names::kPicLocal, from / 4), {}},
            {"the tooltip box", move(names::kTiplbl, 0), {}},
            {"a head picture", move(names::kTou, 1), {}},
            {"the video pane", move(names::kVshow, 1), {}},
            {"a bar button", move(names::kAnNiu, 2), {}},
            {"the bare table", move("", 0), {}},
            {"out of the window", InputEvent{.kind = InputKind::MouseLeave}, {}},
        };
        for (const Route& route : routes) {
            SCOPED_TRACE(std::to_string(from) + " to " + route.where);
            Move(names::kImCmd, from);
            EXPECT_EQ(LitIcons(c), std::vector<int>{from});
            EXPECT_EQ(c.video.ToolHover[static_cast<std::size_t>(from)], kSet);
            // tip is a reference into the scene, so each later check sees its state after the last
            // event.
            const Element& tip = Table(names::kTiplbl);
            EXPECT_EQ(tip.visible, from < 4) << "the table draws the local icons' tooltips";
            OnInput(c, route.next);
            EXPECT_EQ(LitIcons(c), route.litAfter);
            // A tooltip is expected only when the route ends on a local icon. From 1 to 2 shows
            // the tip for icon 2; from 5 to 6 shows none.
            const bool localTip = !route.litAfter.empty() && route.litAfter[0] < 4;
            EXPECT_EQ(tip.visible, localTip);
            if (localTip) {
                EXPECT_EQ(tip.text, kLocalTips.at(route.litAfter[0]));
            }
            // Leaving the window resets the hover, so the next route again starts from nothing
            // lit.
            OnInput(c, InputEvent{.kind = InputKind::MouseLeave});
        }
    }
    // The bar buttons hear of the move onto an icon too: a jump from one leaves none lit.
    Move(names::kAnNiu, 2);
    ASSERT_TRUE(c.buttons.hover[2]);
    // Moving straight from a bar button onto an icon must clear the button's hover as well as
    // light the icon.
    Move(names::kImCmd, 1);
    EXPECT_FALSE(c.buttons.hover[2]);

    // Clicked, the close icon hides its strip under the pointer; reopened, the strip is dark.
    Move(names::kImCmd, 4);
    // Icon 4 is view 1's close icon; the click hides the strip that was under the pointer.
    Click(names::kImCmd, 4);
    Move(names::kImgShow, 1);
    Click(names::kImgShow, 1);
    // Icon 4 shows again but is not lit, because the pointer is on the reopen icon and not on it.
    EXPECT_TRUE(Table(names::kImCmd, 4).visible);
    EXPECT_EQ(LitIcons(c), std::vector<int>{});
}

// Counts the characters of UTF-8 text.
std::size_t Characters(const std::string& text) {
    // Counts every byte except UTF-8 continuation bytes (10xxxxxx), so each character counts once.
    // A three-byte Chinese character counts as 1, and so does each ASCII letter.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char ch) {
        return (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    }));
}

// Each local icon's tooltip is checked on five screen sizes, among them narrow and short ones,
// where the table leaves the least room.
TEST(VideoToolTips, TheLocalTooltipBoxIsWholeOnTheTableAndHoldsItsTextOnEveryScreen) {
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{
             {1280, 1024}, {1024, 768}, {800, 600}, {1024, 600}, {800, 768}}) {
        testing::Harness h;
        Client& c = h.c();
        FakeVideo video;
        c.ports.video = &video;
        c.layout.screenWidth = width;
        c.layout.screenHeight = height;
        AdaptWindowToScreen(c);
        LayOutTable(c);
        LayOutTableControls(c);
        for (int icon = 0; icon < 4; ++icon) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " icon " +
                         std::to_string(icon));
            OnInput(c, InputEvent{
                           .kind = InputKind::MouseMove, .element = names::kImCmd, .index = icon});
            const Element& tip = c.scene.table.At(names::kTiplbl);
            const Element& item = c.scene.table.At(names::kImCmd, static_cast<std::size_t>(icon));
            ASSERT_TRUE(tip.visible);
            EXPECT_GE(tip.left, 0);
            EXPECT_GE(tip.top, 0);
            // The 1e-9 allowance absorbs floating rounding from the scaled layout.
            EXPECT_LE(tip.left + tip.width, c.layout.tableWidth + 1e-9);
            EXPECT_LE(tip.top + tip.height, c.layout.tableHeight + 1e-9);
            // Beside its icon, not over it.
            EXPECT_GE(tip.left, item.left + item.width - 1e-9);
            // Room for every character at the box's font size (a Chinese character is about as
            // wide as the font is high: points at 96 dots an inch).
            EXPECT_GE(tip.width,
                      static_cast<double>(Characters(tip.text)) * tip.fontSize * 96 / 72);
            // One line of text at least: a 9-point font needs 9 * 96 / 72 = 12 pixels.
            EXPECT_GE(tip.height, tip.fontSize * 96 / 72);
            OnInput(c, InputEvent{.kind = InputKind::MouseLeave});
            // The tooltip hides on leaving, so the next icon starts with it hidden.
            EXPECT_FALSE(tip.visible);
        }
    }
}

// In four video states, checks which element takes a click at the middle of the head picture and
// at the middle of the name label, and whether that click writes the remark prefix into the chat
// box.
TEST_F(VideoTools, APrivateRemarkStartsFromTheNameWhileThePaneCoversTheHeadAndFromTheHeadWhenNot) {
    c.net.LoggedIn = true;
    // The seat number 8 differs from the view index 1, so the WhisperTarget check tells which of
    // the two the click uses.
    c.table.Players[1].Seat = 8;
    c.profiles[1].Nickname = "Bob";
    // The prefix expected in the chat box, built around the nickname "Bob" set just above.
    const std::string prefix = "你对Bob说: ";
    // A click where the middle of an element lies, on whatever the player sees there.
    auto clickOn = [&](const char* family) {
        const Element& e = Table(family, 1);
        // The element's middle is turned into screen coordinates by adding the table origin, the
        // same origin TopmostAt is given, so the hit is whatever is drawn on top there.
        const double x = c.layout.tableLeft + e.left + e.width / 2;
        const double y = c.layout.tableTop + e.top + e.height / 2;
        const ElementHit hit =
            TopmostAt(c.scene.table, x, y, c.layout.tableLeft, c.layout.tableTop);
        // Both are cleared before each click, so text left by an earlier click cannot pass the
        // check.
        c.chat.WhisperPrefix.clear();
        Table(names::kChat).text.clear();
        EXPECT_NE(hit.family, nullptr);
        // The click goes to whatever was hit, so a pane lying over the head receives it instead of
        // the head.
        if (hit.family != nullptr) Click(*hit.family, hit.index);
        return hit.family != nullptr ? *hit.family : std::string();
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        std::string headHit;
        bool headStarts;
    };
    const std::vector<Step> steps{
        {"no video yet", [] {}, names::kTou, true},
        {"the pane shown", [&] { OnVideoPeerFrame(c, 1, F(1)); }, names::kVshow, false},
        {"the pane closed", [&] { Click(names::kImCmd, 4); }, names::kTou, true},
        {"the pane reopened", [&] { Click(names::kImgShow, 1); }, names::kVshow, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(clickOn(names::kTou), step.headHit);
        EXPECT_EQ(Table(names::kChat).text, step.headStarts ? prefix : "");
        // The name label is never covered, so its click starts the remark in every state.
        EXPECT_EQ(clickOn(names::kNid), names::kNid);
        EXPECT_EQ(Table(names::kChat).text, prefix);
        EXPECT_EQ(c.chat.WhisperTarget, 8);
    }
}

TEST_F(VideoTools, TheZoomIconOpensAtMediumClosesAndOpensAgainAtTheOpeningPlace) {
    // A captured frame gives the zoom window a last local frame to draw.
    OnVideoFrameCaptured(c, F(1));
    Click(names::kImCmd, 1);
    SceneWindow& w = Zoom(0);
    ASSERT_TRUE(w.visible);
    // The medium width is 4140 twips, 276 pixels at a HorizontalScale of 1; lround compares whole
    // pixels.
    EXPECT_EQ(std::lround(w.width), std::lround(4140 / 15.0 * c.layout.HorizontalScale));
    const double left = w.left;
    const double top = w.top;
    // The last local frame is drawn in the zoom display 100 ms later.
    h.timers.RunFor(0.11);
    ASSERT_FALSE(video.shown.empty());
    EXPECT_EQ(video.shown.back(), (std::pair<int, VideoFrame>{kZoomDisplayBase, F(1)}));

    // Button 1 on the zoom window enlarges it, so the window is large when the zoom icon closes
    // it.
    Click(names::kImgCmd, 1, names::kFrmLocal);  // to large
    Click(names::kImCmd, 1);                     // the zoom icon closes it
    EXPECT_FALSE(w.visible);
    Click(names::kImCmd, 1);
    EXPECT_TRUE(w.visible);
    // Reopened, it is medium again and back at its first place, not where the large size put it.
    EXPECT_EQ(std::lround(w.width), std::lround(4140 / 15.0 * c.layout.HorizontalScale));
    EXPECT_DOUBLE_EQ(w.left, left);
    EXPECT_DOUBLE_EQ(w.top, top);
}

TEST_F(VideoTools, SizesStopAtTheirEndsAndTheLargeLocalWindowSitsLeftAboveTheHand) {
    Click(names::kImCmd, 1);
    SceneWindow& w = Zoom(0);
    Click(names::kImgCmd, 1, names::kFrmLocal);
    const SceneWindow& t = c.scene.table;
    // The large width is 6510 twips, 434 pixels at scale 1.
    EXPECT_EQ(std::lround(w.width), std::lround(6510 / 15.0 * c.layout.HorizontalScale));
    // The window stands 5% of the table width in from the table's left edge: 50 pixels on a table
    // 1000 pixels wide.
    EXPECT_DOUBLE_EQ(w.left, t.left + 0.05 * t.width);
    // Low left would cover the local hand: it stands above it.
    EXPECT_LE(w.top, t.height - w.height - 0.07 * t.height);
    // CoveredArea of 0 shows the window overlaps none of the player's corner.
    EXPECT_EQ(CoveredArea(c, w), 0);
    const auto before = std::make_tuple(w.left, w.top, w.width, w.height);
    Click(names::kImgCmd, 1, names::kFrmLocal);  // enlarge a large window
    // Enlarging at the largest size changes nothing; the tuple checks position and size together.
    EXPECT_EQ(std::make_tuple(w.left, w.top, w.width, w.height), before);

    // Two shrinks take it from large to medium to small: 2625 twips, 175 pixels at scale 1.
    Click(names::kImgCmd, 2, names::kFrmLocal);
    Click(names::kImgCmd, 2, names::kFrmLocal);
    EXPECT_EQ(std::lround(w.width), std::lround(2625 / 15.0 * c.layout.HorizontalScale));
    const auto small = std::make_tuple(w.left, w.top, w.width, w.height);
    // A copy of button 0, the close button, taken before the shrink that must change nothing, so
    // its position can be compared afterwards.
    const Element button = w.At(names::kImgCmd, 0);
    Click(names::kImgCmd, 2, names::kFrmLocal);  // shrink a small window
    EXPECT_EQ(std::make_tuple(w.left, w.top, w.width, w.height), small);
    EXPECT_DOUBLE_EQ(w.At(names::kImgCmd, 0).left, button.left);
    // Small buttons are two thirds of the medium ones, the close button 80 twips from the edge.
    EXPECT_NEAR(button.width, 150 / 15.0 * c.layout.HorizontalScale, 1e-9);
    // The close button's right edge sits 80 twips, about 5.3 pixels at scale 1, inside the
    // window's right edge.
    EXPECT_NEAR(button.left, w.width - button.width - 80 / 15.0 * c.layout.HorizontalScale, 1e-9);
}

TEST_F(VideoTools, ClosingAViewHidesItsZoomWindowAndReopeningDoesNotShowItAgain) {
    OnVideoPeerFrame(c, 1, F(1));
    // 50 ms lets the pane's first draw, which is delayed, happen before the zoom icon is used.
    h.timers.RunFor(0.05);
    // Icon 5 is view 1's zoom icon, so Zoom(1) exists from here on.
    Click(names::kImCmd, 5);  // zoom view 1
    ASSERT_TRUE(Zoom(1).visible);
    Click(names::kImCmd, 4);  // close view 1
    EXPECT_TRUE(c.video.VideoBlocked[1]);
    EXPECT_FALSE(Table(names::kVshow, 1).visible);
    EXPECT_FALSE(Zoom(1).visible);
    EXPECT_TRUE(Table(names::kImgShow, 1).visible);
    // Counts the draws so far, so the next frame's effect is measured against it.
    const std::size_t drawn = video.shown.size();
    OnVideoPeerFrame(c, 1, F(2));
    EXPECT_EQ(video.shown.size(), drawn) << "a closed view shows nothing";

    Click(names::kImgShow, 1);
    EXPECT_FALSE(c.video.VideoBlocked[1]);
    EXPECT_TRUE(Table(names::kVshow, 1).visible);
    EXPECT_TRUE(Table(names::kImgShow, 1).visible) << "the reopen icon stays";
    // Reopening brings back only the pane; the zoom window stays hidden until its icon is clicked
    // again.
    EXPECT_FALSE(Zoom(1).visible);
    h.timers.RunFor(0.05);
    EXPECT_EQ(video.shown.back().first, 1) << "the pane is redrawn by its timer";
}

// PhotoFileName must give a different name for every moment and zero-pad each field.
TEST(PhotoNames, NoTwoMomentsShareANameAndTheNameSpellsTheMoment) {
    // Moments whose unpadded numbers run together the same way, and the edges of each field.
    const std::vector<std::array<int, 6>> moments{
        {2024, 1, 3, 1, 11, 1},     {2024, 1, 3, 11, 1, 1}, {2024, 1, 3, 1, 1, 11},
        {2024, 11, 1, 1, 1, 1},     {2024, 1, 11, 1, 1, 1}, {2024, 1, 1, 11, 1, 1},
        {2024, 12, 31, 23, 59, 59}, {2025, 1, 1, 0, 0, 0},  {999, 1, 2, 3, 4, 5},
    };
    std::set<std::string> seen;
    for (const auto& m : moments) {
        const std::string name = PhotoFileName(m[0], m[1], m[2], m[3], m[4], m[5]);
        SCOPED_TRACE(name);
        EXPECT_TRUE(seen.insert(name).second) << "shared with an earlier moment";
        // Exactly 14 digits, four for the year and two for each other field, then .bmp.
        ASSERT_TRUE(std::regex_match(name, std::regex("[0-9]{14}\\.bmp")));
        // The fields are read back from fixed offsets; a year of 999 spelled "0999" still gives
        // 999.
        const std::array<int, 6> spelled{
            std::stoi(name.substr(0, 4)),  std::stoi(name.substr(4, 2)),
            std::stoi(name.substr(6, 2)),  std::stoi(name.substr(8, 2)),
            std::stoi(name.substr(10, 2)), std::stoi(name.substr(12, 2))};
        EXPECT_EQ(spelled, m);
    }
}

// Each photo test gets a temporary folder holding a program folder and a writable data folder. The
// local time is fixed to the moment the test names as PhotoFileName(2024, 1, 3, 1, 11, 1), so
// every photo falls in the same second.
class Photos : public VideoTools {
  protected:
    Photos() {
        // The process id and the test name keep parallel runs and different tests out of each
        // other's folders.
        dir = fs::temp_directory_path() /
              ("tarvex-photos-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything left by a run that ended before its destructor ran.
        fs::remove_all(dir);
        fs::create_directories(dir / "program");
        h.files.programDirectory = (dir / "program").string();
        // The data folder is not created here; the client must make it before it writes.
        h.files.writableDirectory = (dir / "data").string();
        h.timers.localTime = TimeOfDay{1, 11, 1, 2024, 1, 3};
    }
    ~Photos() override { fs::remove_all(dir); }
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static std::string Bytes(const VideoFrame& frame) { return {frame.begin(), frame.end()}; }

    fs::path dir;
};

TEST_F(Photos, GoWhereTheClientWritesNeverOverAnotherFileAndTheStatusSaysWhere) {
    const fs::path album = dir / "data" / "photo";
    const std::string first = PhotoFileName(2024, 1, 3, 1, 11, 1);
    const std::string stem = first.substr(0, first.size() - 4);
    // A file of the moment's name is there already (an earlier photo, or anything else).
    fs::create_directories(album);
    std::ofstream(album / first, std::ios::binary) << "earlier";

    std::vector<std::string> paths;
    for (std::uint8_t n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        OnVideoFrameCaptured(c, F(n));
        // Icon 2 is the local photo icon; each of the three clicks needs its own free name.
        Click(names::kImCmd, 2);  // three photos in the same second
        ASSERT_EQ(video.photos.size(), n);
        const std::string& path = video.photos.back().first;
        EXPECT_EQ(fs::path(path).parent_path(), album);
        // The moment's stem, possibly followed by -N, so a name clash gets a numbered suffix.
        EXPECT_TRUE(std::regex_match(fs::path(path).filename().string(),
                                     std::regex(stem + "(-[0-9]+)?\\.bmp")));
        EXPECT_EQ(Read(path), Bytes(F(n)));
        EXPECT_EQ(StatusLine(c, 0), kPhotoTaken);
        EXPECT_NE(StatusLine(c, 1).find(path), std::string::npos) << StatusLine(c, 1);
        paths.push_back(path);
    }
    EXPECT_EQ(std::set<std::string>(paths.begin(), paths.end()).size(), 3u);
    EXPECT_EQ(Read(album / first), "earlier");
    // Four entries: the earlier file and the three photos, with no stray temporary files.
    EXPECT_EQ(std::distance(fs::directory_iterator(album), fs::directory_iterator()), 4);
    // Nothing may be written under the program folder.
    EXPECT_FALSE(fs::exists(dir / "program" / "photo"));

    // The album icon opens that folder.
    Click(names::kImCmd, 0);
    ASSERT_EQ(h.shell.folders.size(), 1u);
    EXPECT_EQ(fs::path(h.shell.folders[0]), album);
}

TEST_F(Photos, OnlyAWrittenPhotoIsReported) {
    struct Case {
        const char* what;
        bool frame;
        bool writes;
    };
    for (const Case& k : {Case{"no picture yet", false, true}, Case{"cannot write", true, false}}) {
        SCOPED_TRACE(k.what);
        if (k.frame) OnVideoFrameCaptured(c, F(4));
        video.photosWork = k.writes;
        // Icon 6 is view 1's photo icon; view 1 has no peer frame, so there is nothing to
        // photograph.
        Click(names::kImCmd, k.frame ? 2 : 6);  // view 1 has no picture yet
        EXPECT_TRUE(video.photos.empty());
        EXPECT_EQ(StatusLine(c, 1).empty() ? StatusLine(c, 0) : StatusLine(c, 1), "照相失败。");
        // The album folder may exist after preparing it, but it must hold no file.
        EXPECT_FALSE(fs::exists(dir / "data" / "photo") && !fs::is_empty(dir / "data" / "photo"));
    }
}

TEST_F(VideoTools, TheMusicBoxIsAskedForwardStartedOrMissing) {
    h.files.programDirectory = "/hall/games/tarvex";
    c.profiles[0].LoginName = "ann";
    c.launch.loginKey = "k3y";
    c.buttons.webHost = "www.example";
    // Icon 3 is the music box icon.
    Click(names::kImCmd, 3);
    ASSERT_EQ(h.shell.programs.size(), 1u);
    // The path is joined as text two folders up from the program folder, not normalised.
    EXPECT_EQ(h.shell.programs[0].first, "/hall/games/tarvex/../../plugin/music");
    // A single argument: login name, key and web host, each followed by '$'.
    EXPECT_EQ(h.shell.programs[0].second, std::vector<std::string>{"ann$k3y$www.example$"});

    // Not installed: the player is told, and OK opens the operator's page.
    h.shell.opens = false;
    Click(names::kImCmd, 3);
    ASSERT_EQ(h.dialogs.shown.size(), 1u);
    EXPECT_EQ(h.dialogs.shown[0].first, "Dalmoor提示");
    EXPECT_EQ(h.shell.addresses.back(), "http://www.example/magic.php");

    // One running already is only asked to come forward.
    h.bus.windows.insert("musicbox");
    // A window of that name already exists, so a message is posted to it instead of a launch;
    // programs still counts two, so nothing new was started.
    Click(names::kImCmd, 3);
    EXPECT_EQ(h.bus.posted.back().first, "musicbox");
    EXPECT_EQ(h.bus.posted.back().second.message, kMusicBoxMessage);
    EXPECT_EQ(h.shell.programs.size(), 2u);
}

}  // namespace
}  // namespace tarvex
