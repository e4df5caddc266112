// Placing the table's furniture at start-up.
#include <algorithm>
#include <array>
#include <string_view>

#include "core/client.hpp"
#include "ui/layers.hpp"
#include "ui/picture_tables.hpp"
#include "ui/scene_names.hpp"
#include "ui/window_layout.hpp"
#include "video/video_session.hpp"

namespace tarvex {
namespace {

struct Scaler {
    double sx;
    double sy;
    double X(double designX) const { return designX * sx; }
    double Y(double designY) const { return designY * sy; }
};

void Place(Element& e, double left, double top) {
    e.left = left;
    e.top = top;
}

void Size(Element& e, double width, double height) {
    e.width = width;
    e.height = height;
}

// The button bar's normal pictures: 发送, 聊天, 开始, then (skipping 继续) 设置 .. 退出. The
// reduced layout uses the small versions of every button but 发送.
int ButtonPicture(const LayoutState& layout, int entry) {
    if (layout.ReducedLayout && entry >= 2) return 379 + entry;
    return 101 + entry;
}

constexpr std::array<double, 4> kLabelTops0{700, 724, 744, 0};
constexpr std::array<double, 4> kRemoteLabelX{0, 165, 509, 852};
constexpr std::array<double, 4> kOkX{460, 60, 460, 900};
constexpr std::array<double, 4> kOkY{630, 280, 108, 280};
constexpr std::array<double, 4> kPortraitX{10, 7, 350, 693};
constexpr std::array<double, 4> kVideoFrameX{0, 0, 342, 685};  // view 1's left is unscaled
constexpr std::array<double, 4> kReopenX{0, 32, 390, 720};
constexpr std::array<double, 4> kBarX{648, 718, 788, 858};
// Tool icon lefts inside their strip, in twips.
constexpr std::array<double, 16> kToolLeftTwips{50,  360, 680,  960,  120, 600, 1080, 1560,
                                                120, 600, 1080, 1560, 120, 600, 1080, 1560};

// The wild-tile plaque keeps its designed size; its tile picture keeps its offsets. On
// the reduced table the unscaled plaque would stand 4 pixels past the right edge: it moves
// in just far enough to be whole.
void PlaceWildPlaque(SceneWindow& t, const LayoutState& layout, const Scaler& s) {
    Element& plaque = t.At(names::kWildPlaque);
    Place(plaque, std::min(s.X(932), layout.tableWidth - plaque.width), s.Y(108));
    Element& wild = t.At(names::kWildTileImage);
    Place(wild, plaque.left + 20, plaque.top + 59);
    Size(wild, 36, 56);
    wild.z = plaque.z + 10;
    wild.visible = false;
}

// Portraits.
void PlacePortraits(SceneWindow& t, const Scaler& s) {
    Element& own = t.At(names::kTou, 0);
    Place(own, s.X(10), s.Y(668));
    Size(own, s.X(85), s.Y(90));
    for (std::size_t k = 1; k <= 3; ++k) {
        Element& p = t.At(names::kTou, k);
        Size(p, s.X(70), s.Y(62));
        p.visible = true;
        Place(p, s.X(kPortraitX[k]), s.Y(15));
    }
}

// Remote video frames, their pictures, the tool strips and the reopen icons.
void PlaceVideoFrames(SceneWindow& t, const Scaler& s) {
    for (std::size_t k = 1; k <= 3; ++k) {
        Element& frame = t.At(names::kImgKuang, k);
        Size(frame, s.X(126), s.Y(105));
        Place(frame, k == 1 ? kVideoFrameX[k] : s.X(kVideoFrameX[k]), 3);
        frame.visible = false;
    }
    // The local strip stands at the foot of the local picture, not over it: the picture names the
    // player at its foot, as the others' do.
    Element& ownStrip = t.At(names::kPicLocal, 0);
    Size(ownStrip, s.X(87), s.Y(17));
    Place(ownStrip, s.X(9), s.Y(751));
    ownStrip.visible = false;
    for (std::size_t k = 1; k <= 3; ++k) {
        const Element& frame = t.At(names::kImgKuang, k);
        Element& strip = t.At(names::kPicLocal, k);
        Size(strip, s.X(145), s.Y(17));
        Place(strip, frame.left + frame.width, s.Y(88));
        strip.visible = false;
        t.At(names::kImgShow, k).visible = false;
    }
    for (std::size_t k = 1; k <= 3; ++k) {
        const Element& frame = t.At(names::kImgKuang, k);
        Element& video = t.At(names::kVshow, k);
        Place(video, frame.left + s.X(5), frame.top + s.Y(5));
        Size(video, frame.width - s.X(10), t.At(names::kImgKuang, 1).height - s.Y(10));
        video.visible = false;
    }
    for (std::size_t k = 1; k <= 3; ++k) {
        Element& icon = t.At(names::kImgShow, k);
        Size(icon, 16, 14);
        Place(icon, s.X(kReopenX[k]), s.Y(80));
    }
}

// Tool icons at the top edge of their strip; only the reduced layout scales them.
void PlaceToolIcons(SceneWindow& t, const LayoutState& layout, const Scaler& s) {
    for (std::size_t i = 0; i < 16; ++i) {
        const Element& strip = t.At(names::kPicLocal, i / 4);
        Element& icon = t.At(names::kImCmd, i);
        const double scale = layout.ReducedLayout ? s.sx : 1.0;
        Place(icon, strip.left + kToolLeftTwips[i] / 15.0 * scale, strip.top);
        Size(icon, 16 * (layout.ReducedLayout ? s.sx : 1.0),
             14 * (layout.ReducedLayout ? s.sy : 1.0));
        icon.z = strip.z + 10;
    }
}

// The button bar; Start stays locked until the seating or the lobby unlocks it.
void PlaceButtonBar(SceneWindow& t, const LayoutState& layout, const Scaler& s) {
    for (std::size_t i = 0; i <= 8; ++i) {
        Element& b = t.At(names::kAnNiu, i);
        b.visible = true;
        b.z = layers::kButtons + 10;
        if (i == 0)
            Size(b, s.X(50), s.Y(30));
        else
            Size(b, s.X(60), s.Y(30));
        const int entry = i < 3 ? static_cast<int>(2 * i) : static_cast<int>(2 * i + 2);
        b.picture = ButtonPicture(layout, entry);
        if (i == 0)
            Place(b, s.X(573), s.Y(730));
        else if (i <= 4)
            Place(b, s.X(kBarX[i - 1]), s.Y(699));
        else
            Place(b, s.X(kBarX[i - 5]), t.At(names::kAnNiu, 1).top + s.Y(32));
    }
}

// Name, money and level labels.
void PlaceSeatLabels(SceneWindow& t, const LayoutState& layout, const Scaler& s) {
    for (std::size_t k = 0; k <= 3; ++k) {
        Element& name = t.At(names::kNid, k);
        Element& cash = t.At(names::kCash, k);
        Element& level = t.At(names::kLevel, k);
        for (Element* label : {&name, &cash, &level}) {
            label->visible = true;
            Size(*label, s.X(150), s.Y(18));
        }
        if (layout.ReducedLayout) {
            level.fontSize = 8;
            if (k > 0) cash.fontSize = 8;
        }
        if (k == 0) {
            Place(name, s.X(181), s.Y(kLabelTops0[0]));
            Place(cash, s.X(181), s.Y(kLabelTops0[1]));
            Place(level, s.X(181), s.Y(kLabelTops0[2]));
        } else {
            Place(name, s.X(kRemoteLabelX[k]), s.Y(15));
            Place(cash, s.X(kRemoteLabelX[k]), s.Y(40));
            Place(level, s.X(kRemoteLabelX[k]), s.Y(64));
        }
    }
}

// Ready marks.
void PlaceReadyMarks(SceneWindow& t, const Scaler& s) {
    for (std::size_t k = 0; k <= 3; ++k) {
        Element& ok = t.At(names::kOK, k);
        ok.visible = false;
        Place(ok, s.X(kOkX[k]), s.Y(kOkY[k]));
        Size(ok, s.X(48), s.Y(32));
    }
}

// Compass hidden; the countdown below the plaque.
void PlaceCountdown(SceneWindow& t, const LayoutState& layout, const Scaler& s) {
    t.At(names::kZhiNan).visible = false;
    const Element& plaque = t.At(names::kWildPlaque);
    Element& clock = t.At(names::kTimeImg);
    Size(clock, s.X(81), s.Y(38));
    Place(clock, layout.ReducedLayout ? plaque.left : plaque.left - s.X(10),
          plaque.top + plaque.height + s.Y(20));
    clock.visible = false;
    Element& digits = t.At(names::kNumber);
    Size(digits, s.X(24), s.Y(24));
    Place(digits, clock.left + s.X(48) + (layout.ReducedLayout ? 2 : 0), clock.top + s.Y(5));
    digits.visible = false;
    if (layout.ReducedLayout) digits.fontSize = 12;
}

// Operation buttons 吃 碰 杠 胡 过 in a row, disabled and hidden until offered.
void PlaceOperationButtons(SceneWindow& t, const Scaler& s) {
    Element& first = t.At(names::kOperation, 0);
    Place(first, s.X(358), s.Y(461));
    for (std::size_t i = 0; i <= 4; ++i) {
        Element& op = t.At(names::kOperation, i);
        Size(op, s.X(50), s.Y(71));
        op.picture = kOperationPictureFirst + 3 * static_cast<int>(i);
        if (i > 0) Place(op, t.At(names::kOperation, i - 1).left + first.width, first.top);
        op.enabled = false;
        op.visible = false;
    }
}

// The tile images start hidden; the table reset lays them out as the wall.
void HideTileImages(SceneWindow& t) {
    for (Element& image : t.FindFamily(names::kMJImage)->items) image.visible = false;
}

// Dice frames.
void PlaceDice(SceneWindow& t, const Scaler& s) {
    ElementFamily& dice = *t.FindFamily(names::kSZImage);
    for (std::size_t k = 0; k < dice.items.size(); ++k) {
        Element& d = dice.items[k];
        d.picture = kDicePictureFirst + static_cast<int>(k);
        Place(d, s.X(483), s.Y(306));
        Size(d, s.X(58), s.Y(56));
        d.visible = false;
    }
}

// The two message lines and the chat history button.
void PlaceMessageLines(SceneWindow& t, const LayoutState& layout, const Scaler& s) {
    for (std::size_t line = 0; line < 2; ++line) {
        Element& e = t.At(names::kSysmsg, line);
        e.left = s.X(312);
        e.width = s.X(281);
        e.height = layout.ReducedLayout ? (26 * s.sy + 4) / 2 : 13;
        e.visible = true;
    }
    Element& line0 = t.At(names::kSysmsg, 0);
    line0.top = layout.ReducedLayout ? 696 * s.sy - 2 : 696;
    t.At(names::kSysmsg, 1).top = line0.top + line0.height;
    Element& history = t.At(names::kLbchat);
    Place(history, s.X(594), s.Y(694));
    Size(history, s.X(25), s.Y(33));
    history.visible = true;
}

// Chat line, the picture behind the web view, and the hidden web view over it.
void PlaceChatLineAndWebPanel(SceneWindow& t, const Scaler& s) {
    Element& chat = t.At(names::kChat);
    Place(chat, s.X(312), s.Y(732));
    Size(chat, s.X(250), s.Y(33));
    chat.visible = true;
    Element& bird = t.At(names::kBird);
    Place(bird, s.X(936), s.Y(680));
    Size(bird, s.X(82), s.Y(80));
    bird.visible = true;
    Element& web = t.At(names::kWebBrowser1);
    Place(web, bird.left + 2, bird.top + 2);
    Size(web, s.X(82), s.Y(80));
    web.z = bird.z + 10;
    web.visible = false;
}

// The local preview covers the portrait, a little shorter; shown once the camera answers.
void PlaceLocalPreview(SceneWindow& t, const Scaler& s) {
    const Element& own = t.At(names::kTou, 0);
    Element& preview = t.At(names::kVcap1);
    Place(preview, own.left, own.top);
    Size(preview, own.width, own.height - s.Y(7));
    preview.visible = false;
}

}  // namespace

void LayOutTable(Client& client) {
    SceneWindow& t = client.scene.table;
    const LayoutState& layout = client.layout;
    const Scaler s{layout.HorizontalScale, layout.VerticalScale};
    PlaceWildPlaque(t, layout, s);
    PlacePortraits(t, s);
    PlaceVideoFrames(t, s);
    PlaceToolIcons(t, layout, s);
    PlaceButtonBar(t, layout, s);
    PlaceSeatLabels(t, layout, s);
    PlaceReadyMarks(t, s);
}

void LayOutTableControls(Client& client) {
    SceneWindow& t = client.scene.table;
    const LayoutState& layout = client.layout;
    const Scaler s{layout.HorizontalScale, layout.VerticalScale};
    PlaceCountdown(t, layout, s);
    PlaceOperationButtons(t, s);
    HideTileImages(t);
    PlaceDice(t, s);
    PlaceMessageLines(t, layout, s);
    PlaceChatLineAndWebPanel(t, s);
    PlaceLocalPreview(t, s);
    ProbeCamera(client);
}

}  // namespace tarvex
