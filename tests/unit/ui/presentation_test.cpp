// The player card and the web panel.
#include <gtest/gtest.h>

#include "fakes.hpp"
#include "ui/player_card.hpp"
#include "ui/web_panel.hpp"
#include "ui/window_layout.hpp"
#include "ui/window_placement.hpp"

namespace tarvex {
namespace {

using testing::Harness;

void Screen(Client& c, int width, int height) {
    c.layout.screenWidth = width;
    c.layout.screenHeight = height;
    AdaptWindowToScreen(c);
    LayOutTable(c);
    LayOutTableControls(c);
}

InputEvent Over(const char* element, int index) {
    InputEvent e;
    e.kind = InputKind::MouseMove;
    e.element = element;
    e.index = index;
    return e;
}

TEST(PlayerCard, ShowsTheNineValuesBelowThePortraitOrVideo) {
    Harness h;
    Client& c = h.c();
    Screen(c, 1280, 1024);
    c.table.Players[2].Name = "对家";
    SeatProfile& p = c.profiles[2];
    p.Nickname = "<b>阿明</b>";
    p.Sex = 0;
    p.Location = "武汉";
    p.Points = 1520;
    p.Credit = 99.5;
    p.Logins = 12;
    p.Disconnects = 1;
    p.Wins = 7;
    p.Losses = 5;

    OnInput(c, Over("Tou", 2));
    const SceneWindow* card = c.scene.FindFloating("Information");
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->visible);
    // View 2 over a portrait: a third of the table across, 0.11 of it down.
    EXPECT_DOUBLE_EQ(card->left, 8 + 0 + 341);
    EXPECT_DOUBLE_EQ(card->top, 20 + 0 + 0.11 * 768);
    const char* expected[] = {"<b>阿明</b>", "女", "武汉", "1520", "99.5", "12", "1", "7", "5"};
    for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(card->At("Inf", i).text, expected[i]) << i;
    EXPECT_EQ(card->At("Inf", 0).fontSize, 12);

    // It does not move while shown, even when the pointer reaches the video picture.
    OnInput(c, Over("vshow", 2));
    EXPECT_DOUBLE_EQ(card->top, 20 + 0.11 * 768);
    // Anywhere else hides it; over the video it comes back lower.
    OnInput(c, Over("", 0));
    EXPECT_FALSE(card->visible);
    OnInput(c, Over("vshow", 2));
    EXPECT_DOUBLE_EQ(card->top, 20 + 0.14 * 768);
    p.Sex = 1;
    OnInput(c, Over("Chat", 0));
    OnInput(c, Over("Tou", 2));
    EXPECT_EQ(card->At("Inf", 1).text, "男");
}

TEST(PlayerCard, NeverOverAnEmptySeatNorTheLocalHandInTheReducedLayout) {
    Harness h;
    Client& c = h.c();
    Screen(c, 800, 600);
    OnInput(c, Over("Tou", 3));
    const SceneWindow* card = c.scene.FindFloating("Information");
    EXPECT_TRUE(card == nullptr || !card->visible);
    c.table.Players[0].Name = "me";
    OnInput(c, Over("Tou", 0));
    card = c.scene.FindFloating("Information");
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->visible);
    EXPECT_DOUBLE_EQ(card->left, 0);
    EXPECT_EQ(CoveredArea(c, *card), 0) << "never over the player's own hand";
    InputEvent key;
    key.kind = InputKind::KeyDown;
    key.key = 'A';
    OnInput(c, key);
    EXPECT_FALSE(card->visible);
}

TEST(WebPanel, OnlyWebAddressesAreLoaded) {
    struct Case {
        const char* address;
        bool web;
    };
    const Case cases[] = {
        {"http://example.org/news", true},
        {"HTTPS://example.org", true},
        {"https://", false},
        {"http:///path", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org", false},
        {"", false},
        {"http://a b", false},
        {"http://x\n", false},
        {"http://user:pass@bank.example/", false},
        {"https://bank.example@evil.example", false},
        {"http://evil.example\\@bank.example/", false},
        {"http://:8080/", false},
        {"http://example.org:8080/a?b=c@d#e@f", true},  // '@' past the host is the page's own
        {"http://[::1]:8080/", true},
    };
    for (const Case& k : cases) EXPECT_EQ(IsWebAddress(k.address), k.web) << k.address;

    Harness h;
    Screen(h.c(), 1024, 768);
    OpenWebPanel(h.c(), "file:///etc/passwd");
    EXPECT_FALSE(h.c().scene.table.At("WebBrowser1").visible);
    EXPECT_TRUE(h.web.navigated.empty());
    OpenWebPanel(h.c(), "http://example.org/");
    ASSERT_EQ(h.web.navigated.size(), 1u);
    EXPECT_TRUE(h.c().scene.table.At("WebBrowser1").visible);
}

TEST(WebPanel, PageCompleteShowsItOverTheBirdUntilTheFirstError) {
    Harness h;
    Client& c = h.c();
    Screen(c, 1024, 768);
    OpenWebPanel(c, "https://example.org/");
    InputEvent done;
    done.kind = InputKind::WebPageComplete;
    done.element = "WebBrowser1";
    OnInput(c, done);
    const Element& view = c.scene.table.At("WebBrowser1");
    const Element& bird = c.scene.table.At("Bird");
    EXPECT_TRUE(view.visible);
    EXPECT_DOUBLE_EQ(view.left, bird.left + 2);
    EXPECT_DOUBLE_EQ(view.top, bird.top + 2);
    EXPECT_GT(view.z, bird.z);

    InputEvent failed = done;
    failed.kind = InputKind::WebNavigationError;
    OnInput(c, failed);
    EXPECT_FALSE(view.visible);
    EXPECT_EQ(c.web.WebViewFailed, kSet);
    OnInput(c, done);
    EXPECT_FALSE(view.visible);
    OpenWebPanel(c, "https://example.org/again");
    EXPECT_FALSE(view.visible);
    EXPECT_EQ(h.web.navigated.size(), 1u);
}

}  // namespace
}  // namespace tarvex
