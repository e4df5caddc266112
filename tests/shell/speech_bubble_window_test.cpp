// A speech bubble's window is cut to its picture's shape: the key colour of the picture's corners
// is left out, the bubble itself stays, and the phrase is painted inside what stays.
#include <gtest/gtest.h>

#include <QImage>
#include <QRegion>

#include <ostream>
#include <string>

#include "chat/speech_bubbles.hpp"
#include "fakes.hpp"
#include "platform/qt/qt_ports.hpp"
#include "platform/qt/render/floating_windows.hpp"
#include "ui/scene.hpp"
#include "ui/scene_names.hpp"

namespace tarvex {
namespace {

constexpr QRgb kKey = 0xFFFF00FF;  // the bubble pictures' corner colour

struct Case {
    int view;
    double horizontalScale, verticalScale;  // the design size and 1280 × 1024
};

void PrintTo(const Case& k, std::ostream* out) {
    *out << "view " << k.view << " at " << k.horizontalScale << " x " << k.verticalScale;
}

class SpeechBubbleWindowTest : public ::testing::TestWithParam<Case> {
  protected:
    SpeechBubbleWindowTest() {
        link.Attach(&c, [this] { floating.Sync(); });
    }
    ~SpeechBubbleWindowTest() override { link.Attach(nullptr, {}); }

    qt::FloatingWindow& Shown(int view, const std::string& phrase) {
        ShowBubble(c, view, phrase);
        c.scene.FindFloating(BubbleWindowName(view))->opacity = 120;  // mid-fade
        floating.Sync();
        qt::FloatingWindow* w = floating.Find(BubbleWindowName(view));
        EXPECT_NE(w, nullptr);
        return *w;
    }

    testing::Harness h;
    Client& c = h.c();
    qt::CoreLink link;
    qt::FloatingWindows floating{c, link};
};

TEST_P(SpeechBubbleWindowTest, KeyIsCutOutAndThePhraseIsPaintedInsideTheBubble) {
    const Case& k = GetParam();
    c.layout.HorizontalScale = k.horizontalScale;
    c.layout.VerticalScale = k.verticalScale;

    qt::FloatingWindow& blank = Shown(k.view, "");
    ASSERT_TRUE(blank.isVisible());
    const QImage without = blank.grab().toImage().convertToFormat(QImage::Format_RGB32);
    qt::FloatingWindow& w = Shown(k.view, "Hurry up, the flowers wilt");
    ASSERT_EQ(&w, &blank);
    const QImage with = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(with.size(), w.size());

    // The corners are key and cut away; the bubble keeps most of the window, and no key colour
    // shows anywhere inside what is kept.
    const QRegion mask = w.mask();
    ASSERT_FALSE(mask.isEmpty());
    const int right = w.width() - 1, bottom = w.height() - 1;
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom)})
        EXPECT_FALSE(mask.contains(corner)) << corner.x() << "," << corner.y();
    long kept = 0, keyShown = 0;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (!mask.contains(QPoint(x, y))) continue;
            ++kept;
            if (with.pixel(x, y) == kKey) ++keyShown;
        }
    }
    EXPECT_EQ(keyShown, 0);
    EXPECT_GT(kept, long(w.width()) * w.height() / 2);

    // The phrase: ink where the empty bubble had none, all of it inside the phrase's element and
    // inside the kept shape, spread over a good part of the line.
    const Element& text = c.scene.FindFloating(BubbleWindowName(k.view))->At(names::kPhrase);
    const QRect textRect = QRectF(text.left, text.top, text.width, text.height).toAlignedRect();
    int inkLeft = w.width(), inkRight = -1, outside = 0;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) == without.pixel(x, y)) continue;
            if (!textRect.contains(x, y) || !mask.contains(QPoint(x, y))) ++outside;
            inkLeft = std::min(inkLeft, x);
            inkRight = std::max(inkRight, x);
        }
    }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(inkRight - inkLeft, w.fontMetrics().horizontalAdvance("Hurry up") / 2);
}

INSTANTIATE_TEST_SUITE_P(EveryView, SpeechBubbleWindowTest,
                         ::testing::Values(Case{0, 1, 1}, Case{1, 1, 1}, Case{2, 1, 1},
                                           Case{3, 1, 1}, Case{0, 1.25, 4.0 / 3},
                                           Case{3, 1.25, 4.0 / 3}));

}  // namespace
}  // namespace tarvex
