/*
 * Tests ParseCommandLine, which splits a '$'-separated launch string into login, server, proxy and
 * window fields, together with its number helpers ParseInt16 and LeadingNumber. The cases cover a
 * full player line, a line whose extra unclosed field marks an observer, lines refused for missing
 * fields or bad numbers, and how numeric fields are rounded and range-checked.
 */
#include "app/command_line.hpp"

#include <gtest/gtest.h>

namespace tarvex {
namespace {

TEST(CommandLine, PlayerLineFillsEveryField) {
    const auto p =
        ParseCommandLine("  alice$k3y$10.1.2.3$7000$武汉$5$127.0.0.1$1080$pu$pp$0$Hall$Cap$  ");
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->observer);
    EXPECT_EQ(p->userName, "alice");
    EXPECT_EQ(p->loginKey, "k3y");
    EXPECT_EQ(p->serverHost, "10.1.2.3");
    EXPECT_EQ(p->serverPort, 7000);
    EXPECT_EQ(p->location, "武汉");
    EXPECT_EQ(p->proxyType, 5);
    EXPECT_EQ(p->proxyHost, "127.0.0.1");
    EXPECT_EQ(p->proxyPort, 1080);
    EXPECT_EQ(p->proxyUser, "pu");
    EXPECT_EQ(p->proxyPassword, "pp");
    EXPECT_EQ(p->captionMode, 0);
    EXPECT_EQ(p->lobbyTitle, "Hall");
    EXPECT_EQ(p->windowCaption, "Cap");
}

TEST(CommandLine, ObserverCarriesAnUnclosedFourteenthField) {
    // Thirteen closed fields followed by text with no closing '$': that trailing field is what
    // turns observer on.
    const auto p = ParseCommandLine("bob$k$127.0.0.1$7300$here$0$$0$$$0$$$watch");
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->observer);
    EXPECT_EQ(p->userName, "bob");
    EXPECT_EQ(p->serverPort, 7300);
}

TEST(CommandLine, RejectsMissingFieldsAndBadNumbers) {
    const char* bad[] = {
        "a$k$h$7300$l$0$$0$$$0$$",       // only 12 closed fields
        "a$k$h$40000$l$0$$0$$$0$$$",     // port above 32767
        "a$k$h$$l$0$$0$$$0$$$",          // empty port
        "a$k$h$73x0$l$0$$0$$$0$$$",      // not a number
        "a$k$h$7300$l$zero$$0$$$0$$$",   // proxy type not a number
        "a$k$h$7300$l$0$$99999$$$0$$$",  // proxy port out of range
        "a$k$h$-7300$l$0$$0$$$0$$$",     // a negative port would wrap round
        "",
    };
    for (const char* line : bad) EXPECT_FALSE(ParseCommandLine(line)) << line;
}

TEST(CommandLine, NumbersRoundHalfToEvenAndCaptionModeTakesTheLeadingNumber) {
    struct Case {
        const char* text;
        int value;
    };
    // Halves go to the even neighbour (2.5 gives 2, 3.5 gives 4), and spaces around the number are
    // ignored.
    for (const Case c : {Case{"7300", 7300}, Case{" 12 ", 12}, Case{"2.5", 2}, Case{"3.5", 4},
                         Case{"32767", 32767}, Case{"-1", -1}}) {
        const auto v = ParseInt16(c.text);
        ASSERT_TRUE(v) << c.text;
        EXPECT_EQ(*v, c.value) << c.text;
    }
    // One past the int16 maximum is refused rather than wrapped.
    EXPECT_FALSE(ParseInt16("32768"));
    EXPECT_EQ(LeadingNumber("1abc"), 1);
    EXPECT_EQ(LeadingNumber("abc"), 0);
    EXPECT_EQ(LeadingNumber(""), 0);
    // The caption-mode field "1x" is not a clean number, yet the line is accepted and only its
    // leading digits count.
    const auto p = ParseCommandLine("a$k$h$7300$l$0$$0$$$1x$Lobby$Caption$");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->captionMode, 1);
}

}  // namespace
}  // namespace tarvex
