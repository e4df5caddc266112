/*
 * Covers start-up from the lobby's '$'-terminated command line and the login exchange: the fields
 * become the socket target, titles, location and initial table state; while connecting the lobby
 * is messaged periodically, and once connected one login frame goes out. Further tests cover the
 * server's accepting and refusing replies, start-up failures and the keep-alive that follows
 * login. Time advances through h.Ticks and h.timers.RunFor, and results are read from the fake
 * socket, bus, dialogs, process log and web panel.
 */
#include <gtest/gtest.h>

#include "connection_fixture.hpp"
#include "net/lobby_messages.hpp"
#include "net/login.hpp"
#include "ui/status_area.hpp"

namespace tarvex::testing {
namespace {

// Start-up succeeds even though the connect fails; host and port come from fields 3 and 4, the
// location text from field 5, and the titles are the defaults because field 11 is 0.
TEST(StartUp, PlayerConnectsDirectlyAndSendsTheLoginFrameOnceConnected) {
    Harness h;
    h.socket.connectSucceeds = false;
    ASSERT_TRUE(StartUp(h.c(), kPlayerLine));
    EXPECT_EQ(h.socket.host, "127.0.0.1");
    EXPECT_EQ(h.socket.port, 7300);
    EXPECT_EQ(h.c().lobbyTitle, "Dalmoor");
    EXPECT_EQ(h.c().scene.table.title, "Tarvex");
    EXPECT_EQ(h.c().table.ObserverMode, kClear);
    EXPECT_EQ(h.c().scene.table.At("Location").text, "本机");
    EXPECT_EQ(StatusLine(h.c(), 0), "正在连接服务器...");

    // While connecting the lobby hears 22 every 200 ms and nothing else.
    h.Ticks(12);
    EXPECT_EQ(CountPosted(h, lobby::kRelogin), 3u);
    EXPECT_EQ(CountPosted(h, lobby::kLeaveRequest), 0u);
    EXPECT_TRUE(h.socket.written.empty());

    // Within four ticks of connecting, one leave-request message is posted and one frame is
    // written: command 18, the user name zero-terminated from offset 16 and the key from offset
    // 32.
    h.socket.connected = true;
    h.Ticks(4);
    EXPECT_EQ(CountPosted(h, lobby::kLeaveRequest), 1u);
    ASSERT_EQ(h.socket.Frames().size(), 1u);
    const Frame login = h.socket.Frames()[0];
    EXPECT_EQ(login[3], 18);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&login[16]), 5), "alice");
    EXPECT_EQ(login[21], 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&login[32]), 6), "secret");
    // The offsets checked include the echo bytes 260 and 261, which stay zero in the login frame.
    for (std::size_t i : {0u, 1u, 2u, 4u, 15u, 38u, 260u, 261u, 271u}) EXPECT_EQ(login[i], 0) << i;
    EXPECT_TRUE(h.c().net.LoginPending);

    // Once out, the login step stops and the watch takes over.
    h.Ticks(20);
    EXPECT_EQ(h.socket.Frames().size(), 1u);
    EXPECT_EQ(CountPosted(h, lobby::kLeaveRequest), 1u);
}

// Values set before StartUp are reset: WinMode to 0, winDialogState to 1, HandCount to 0; the 136
// MJ_Image tiles are hidden but have a width, the local name comes from field 1 and WildTile is
// -1.
TEST(StartUp, BuildsAnEmptyTableWithItsWallAndTheHandStateAtRest) {
    Harness h;
    Client& c = h.c();
    // Leftovers a start-up must not trust: a half-open win confirmation and a stray slot.
    c.offer.WinMode = 2;
    c.offer.winDialogState = 2;
    c.table.Players[1].HandCount = 5;
    ASSERT_TRUE(StartUp(c, kPlayerLine));
    const ElementFamily* tiles = c.scene.table.FindFamily("MJ_Image");
    ASSERT_NE(tiles, nullptr);
    ASSERT_EQ(tiles->items.size(), 136u);
    for (const Element& e : tiles->items) {
        EXPECT_FALSE(e.visible);
        EXPECT_GT(e.width, 0);  // laid out as the wall, ready to be shown by the first hand
    }
    EXPECT_EQ(c.offer.WinMode, 0);
    EXPECT_EQ(c.offer.winDialogState, 1);
    EXPECT_EQ(c.table.Players[1].HandCount, 0);
    EXPECT_EQ(c.table.Players[0].Name, "alice");
    EXPECT_EQ(c.table.WildTile, -1);
}

// The 300-character name fills offsets from 16 through 259, and the three key bytes are written
// over 32 to 34 with no zero after them, so 31 and 35 stay 'n'; nothing of the name reaches 260
// and 261.
TEST(StartUp, LongUserNameIsOverwrittenByTheKeyAndNeverReachesTheEchoBytes) {
    Harness h;
    const std::string name(300, 'n');
    ASSERT_TRUE(StartUp(h.c(), name + "$KEY$127.0.0.1$7300$x$0$$0$$$0$$$"));
    const Frame& f = h.c().conn.LoginFrame;
    EXPECT_EQ(f[31], 'n');
    EXPECT_EQ(f[32], 'K');
    EXPECT_EQ(f[35], 'n');
    EXPECT_EQ(f[259], 'n');
    EXPECT_EQ(f[260], 0);
    EXPECT_EQ(f[261], 0);
}

// With field 11 set to 1, fields 12 and 13 become the lobby title and the table caption, and lobby
// messages are posted to that title; the same reply values that give other tests their turn time
// give TurnSeconds 2 here.
TEST(StartUp, CaptionModeTakesTitleAndCaptionFromTheLine) {
    Harness h;
    h.bus.windows = {"Hall 2"};
    ASSERT_TRUE(StartUp(h.c(), "a$k$127.0.0.1$7300$l$0$$0$$$1$Hall 2$Table 7$"));
    EXPECT_EQ(h.c().lobbyTitle, "Hall 2");
    EXPECT_EQ(h.c().scene.table.title, "Table 7");
    h.Ticks(5);
    EXPECT_EQ(CountPosted(h, lobby::kLeaveRequest), 1u);
    EXPECT_EQ(h.bus.posted.back().first, "Hall 2");
    h.Arrive(ServerFrame(cmd::kLogin, 1, {30, 0x18, 0, 1}));
    h.Ticks(3);
    EXPECT_EQ(h.c().hand.TurnSeconds, 2);

    Harness plain;
    // With field 11 set to 0, fields 12 and 13 are ignored and the default titles stay.
    ASSERT_TRUE(StartUp(plain.c(), "a$k$127.0.0.1$7300$l$0$$0$$$0$Hall 2$Table 7$"));
    EXPECT_EQ(plain.c().lobbyTitle, "Dalmoor");
    EXPECT_EQ(plain.c().scene.table.title, "Tarvex");
}

// Every case fails and terminates without connecting and logs one line with the reason; only a
// blank line or a second instance shows a warning dialog, and only the non-ASCII user name
// restores the lobby.
TEST(StartUp, FailuresEndTheClient) {
    struct Case {
        const char* line;
        bool otherInstance;
        const char* dialog;  // nullptr: ends without a message
        bool lobbyRestored;
        const char* why;  // the plain line on the error stream for whoever started it by hand
    };
    const Case cases[] = {
        {"a$k$h$7300$l$0$$0$$$0$$", false, nullptr, false, "has 12 of its 13 fields"},
        {"a$k$h$40000$l$0$$0$$$0$$$", false, nullptr, false,
         "field 4, the server port, is not a port"},
        {"a$k$h$7300$l$x$$0$$$0$$$", false, nullptr, false,
         "field 6, the proxy type, is not a number"},
        {"a$k$h$7300$l$5$$-1$$$0$$$", false, nullptr, false,
         "field 8, the proxy port, is not a port"},
        {"   ", false, "本游戏需从游戏大厅中启动！", false, "no command line"},
        {"a$k$h$7300$l$0$$0$$$0$$$", true, "Tarvex游戏已经运行！", false, "already running"},
        {"ä$k$127.0.0.1$7300$l$0$$0$$$0$$$", false, nullptr, true, "the user name (field 1)"},
    };
    for (const Case& c : cases) {
        Harness h;
        h.process.otherInstanceRunning = c.otherInstance;
        EXPECT_FALSE(StartUp(h.c(), c.line)) << c.line;
        EXPECT_TRUE(h.process.terminated) << c.line;
        if (c.dialog != nullptr) {
            ASSERT_EQ(h.dialogs.shown.size(), 1u) << c.line;
            EXPECT_EQ(h.dialogs.shown[0].first, "警告");
            EXPECT_EQ(h.dialogs.shown[0].second, c.dialog);
        } else {
            EXPECT_TRUE(h.dialogs.shown.empty()) << c.line;
        }
        EXPECT_EQ(CountPosted(h, kSysCommand) > 0, c.lobbyRestored) << c.line;
        EXPECT_TRUE(h.socket.host.empty()) << c.line;
        ASSERT_EQ(h.process.logs.size(), 1u) << c.line;
        EXPECT_NE(h.process.logs[0].find(c.why), std::string::npos) << h.process.logs[0];
    }
}

// Proxy type 3 in field 6 starts without a connection attempt and stays in the connecting status,
// the process still running.
TEST(StartUp, UnknownProxyTypeMakesNoConnection) {
    Harness h;
    ASSERT_TRUE(StartUp(h.c(), "a$k$127.0.0.1$7300$l$3$$0$$$0$$$"));
    h.Ticks(20);
    EXPECT_TRUE(h.socket.host.empty());
    EXPECT_EQ(StatusLine(h.c(), 0), "正在连接服务器...");
    EXPECT_FALSE(h.process.terminated);
}

// value[0] 30 becomes TimeoutLimit; the address read from offset 16 is navigated once and the web
// panel shown; the keep-alive timer starts and one more leave-request message is posted.
TEST(LoginReply, AcceptedLogsInShowsTheWelcomeAndOpensTheWebPanel) {
    Harness h;
    StartUp(h.c(), kPlayerLine);
    h.Ticks(5);
    Frame reply = ServerFrame(cmd::kLogin, 1, {30, 0x1A, 0, 1});
    const std::string address = "http://example.test/panel";
    std::copy(address.begin(), address.end(), reply.begin() + 16);
    const std::size_t before = CountPosted(h, lobby::kLeaveRequest);
    h.Arrive(reply);
    h.Ticks(3);
    Client& c = h.c();
    EXPECT_TRUE(c.net.LoggedIn);
    EXPECT_FALSE(c.net.LoginPending);
    EXPECT_EQ(c.hand.TimeoutLimit, 30);
    EXPECT_EQ(c.hand.TurnSeconds, 10);
    EXPECT_EQ(c.hand.HandNumber, 0);
    EXPECT_EQ(StatusLine(c, 0), "连接服务器成功！");
    EXPECT_EQ(StatusLine(c, 1), "欢迎进入Tarvex http://127.0.0.1");
    EXPECT_EQ(CountPosted(h, lobby::kLeaveRequest), before + 1);
    ASSERT_EQ(h.web.navigated.size(), 1u);
    EXPECT_EQ(h.web.navigated[0], address);
    EXPECT_TRUE(h.web.visible);
    EXPECT_TRUE(h.timers.IsActive(TimerId::KeepAlive));
}

// The reply sent by LogIn carries no address, so the web panel is never navigated or shown.
TEST(LoginReply, EmptyAddressLeavesTheWebPanelHidden) {
    Harness h;
    LogIn(h);
    EXPECT_TRUE(h.web.navigated.empty());
    EXPECT_FALSE(h.web.visible);
}

// value[3] 2 gives one refusal text, 0 and 7 the other; each refusal clears the second status
// line, posts one relogin message, posts a restore to the lobby last and terminates.
TEST(LoginReply, RefusalsTellTheLobbyAndEnd) {
    struct Case {
        int v3;
        const char* text;
    };
    for (const Case c :
         {Case{2, "启动游戏失败，请重新在大厅就座后进入游戏！"},
          Case{0, "验证错误，请重新登陆游戏！"}, Case{7, "验证错误，请重新登陆游戏！"}}) {
        Harness h;
        StartUp(h.c(), kPlayerLine);
        h.Ticks(5);
        const std::size_t relogins = CountPosted(h, lobby::kRelogin);
        h.Arrive(ServerFrame(cmd::kLogin, 1, {0, 0, 0, static_cast<std::int16_t>(c.v3)}));
        h.Ticks(3);
        EXPECT_EQ(StatusLine(h.c(), 0), c.text);
        EXPECT_EQ(StatusLine(h.c(), 1), "");
        EXPECT_EQ(CountPosted(h, lobby::kRelogin), relogins + 1);
        EXPECT_EQ(h.bus.posted.back().second.message, kSysCommand);
        EXPECT_EQ(h.bus.posted.back().second.wParam, kScRestore);
        EXPECT_TRUE(h.process.terminated);
    }
}

// Over 15 seconds three keep-alive frames go out, each command 24 with the seat at byte 6 and
// value bytes 8 to 15 zero.
TEST(KeepAlive, EveryFiveSecondsAfterLogin) {
    Harness h;
    LogIn(h);
    h.c().table.Players[0].Seat = 4;
    const std::size_t before = h.socket.Frames().size();
    h.timers.RunFor(15.0);
    const auto frames = h.socket.Frames();
    ASSERT_EQ(frames.size(), before + 3);
    for (std::size_t i = before; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i][3], 24);
        EXPECT_EQ(frames[i][6], 4);
        for (std::size_t b = 8; b < 16; ++b) EXPECT_EQ(frames[i][b], 0);
    }
}

}  // namespace
}  // namespace tarvex::testing
