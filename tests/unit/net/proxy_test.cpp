/*
 * Drives client startup through a SOCKS5 proxy against the fake harness. StartUp parses a
 * '$'-separated line and connects to the proxy, and each Reply feeds proxy bytes back so the
 * client's next handshake message can be read off the fake socket with TakeWritten. The tests
 * cover the paths with and without credentials, rejecting replies that show a dialog and close the
 * socket, a proxy that never connects, and game addresses given as dotted numbers or as names.
 * They also check the hand-over point, where bytes after the last proxy reply are treated as game
 * frames.
 */
#include <gtest/gtest.h>

#include "connection_fixture.hpp"
#include "net/lobby_messages.hpp"
#include "net/proxy.hpp"
#include "ui/status_area.hpp"

namespace tarvex::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Fields are '$'-separated. The game host and port are the third and fourth fields, the proxy host
// and port the seventh and eighth, and the proxy user and password the ninth and tenth. The tests
// read these positions back from what StartUp connects to and sends.
const std::string kProxyLine = "alice$k3y$10.1.2.3$7000$x$5$127.0.0.1$1080$pu$pw$0$$$";

// Returns everything written since the last call and clears it, so each check sees only the bytes
// produced by the latest step.
Bytes TakeWritten(Harness& h) {
    Bytes out = h.socket.written;
    h.socket.written.clear();
    return out;
}

// Delivers the bytes through the harness's arrival path in one piece, the same way socket data
// would reach the client.
void Reply(Harness& h, Bytes bytes) {
    h.Arrive(std::span<const std::uint8_t>(bytes));
}

const Bytes kConnectRequest{0x05, 0x01, 0x00, 0x01, 0x0A, 0x01, 0x02, 0x03, 0x1B, 0x58};

TEST(Proxy, CredentialsThenConnectThenTheLoginFrame) {
    Harness h;
    ASSERT_TRUE(StartUp(h.c(), kProxyLine));
    EXPECT_EQ(h.socket.host, "127.0.0.1");
    EXPECT_EQ(h.socket.port, 1080);
    // The greeting offers two methods, 0x00 and 0x02. The next test shows that a reply choosing
    // 0x00 skips the credentials.
    EXPECT_EQ(TakeWritten(h), (Bytes{0x05, 0x02, 0x00, 0x02}));
    Reply(h, {0x05, 0x02});
    // The credentials go as a version byte, then the user and the password, each preceded by its
    // length.
    EXPECT_EQ(TakeWritten(h), (Bytes{0x01, 2, 'p', 'u', 2, 'p', 'w'}));
    Reply(h, {0x01, 0x00});
    EXPECT_EQ(TakeWritten(h), kConnectRequest);
    // The reply comes in three pieces, with the first game frame glued to its end.
    Reply(h, {0x05, 0x00, 0x00});
    // Seven of the ten reply bytes are in, and the client is still in the proxy stage. The partial
    // reply is held back rather than read as a game frame.
    Reply(h, {0x01, 127, 0, 0});
    EXPECT_TRUE(h.c().conn.toProxy);
    Bytes tail{1, 0x1B, 0x58};
    const Frame welcome = ServerFrame(cmd::kLogin, 1, {30, 8, 0, 1});
    tail.insert(tail.end(), welcome.begin(), welcome.end());
    // The first three bytes finish the connect reply. Everything after them is handed on as game
    // data.
    Reply(h, tail);
    EXPECT_FALSE(h.c().conn.toProxy);
    const Bytes login = TakeWritten(h);
    // Offset 3 holds 18, the value the reconnect tests also expect of a plain login frame.
    ASSERT_EQ(login.size(), kFrameSize);
    EXPECT_EQ(login[3], 18);
    EXPECT_EQ(StatusLine(h.c(), 0), "连接代理服务器成功！");
    // Once the proxy connects, the lobby is posted a leave request.
    EXPECT_EQ(h.bus.posted.back().second.message, lobby::kLeaveRequest);
    h.Ticks(3);
    EXPECT_TRUE(h.c().net.LoggedIn);  // the glued frame reached the ring
}

TEST(Proxy, MethodZeroSkipsTheCredentialsAndAnEmptyUserStillSendsThem) {
    Harness h;
    ASSERT_TRUE(StartUp(h.c(), kProxyLine));
    TakeWritten(h);
    // Method 0x00 means no credential message, so the connect request follows at once.
    Reply(h, {0x05, 0x00});
    EXPECT_EQ(TakeWritten(h), kConnectRequest);

    Harness empty;
    // The user and password fields are empty, yet method 0x02 still sends the credential message
    // with two zero lengths.
    ASSERT_TRUE(StartUp(empty.c(), "a$k$10.1.2.3$7000$x$5$127.0.0.1$1080$$$0$$$"));
    TakeWritten(empty);
    Reply(empty, {0x05, 0x02});
    EXPECT_EQ(TakeWritten(empty), (Bytes{0x01, 0, 0}));
}

TEST(Proxy, FailedRepliesShowTheirTextAndCloseTheSocket) {
    struct Case {
        std::vector<Bytes> replies;
        const char* text;
    };
    // Each case ends in a rejection: no acceptable method, a wrong version byte, a non-zero
    // credential status, or a non-zero connect reply code.
    const Case cases[] = {
        {{{0x05, 0xFF}}, "请求代理失败！"},
        {{{0x04, 0x00}}, "请求代理失败！"},
        {{{0x05, 0x02}, {0x01, 0x01}}, "代理服务器用户验证失败！"},
        {{{0x05, 0x00}, {0x05, 0x05, 0x00, 0x01}}, "通过代理连接主站失败！"},
    };
    for (const Case& c : cases) {
        Harness h;
        ASSERT_TRUE(StartUp(h.c(), kProxyLine));
        for (const Bytes& r : c.replies) Reply(h, r);
        ASSERT_EQ(h.dialogs.shown.size(), 1u) << c.text;
        EXPECT_EQ(h.dialogs.shown[0].second, c.text);
        EXPECT_FALSE(h.socket.connected);
        // A failed proxy closes the socket but leaves the process running.
        EXPECT_FALSE(h.process.terminated);
    }
}

TEST(Proxy, AProxyThatNeverAnswersTimesOut) {
    Harness h;
    // The connect never succeeds. StartUp still returns true and shows the timeout dialog only
    // after the virtual clock has run at least kProxyConnectSeconds.
    h.socket.connectSucceeds = false;
    ASSERT_TRUE(StartUp(h.c(), kProxyLine));
    ASSERT_EQ(h.dialogs.shown.size(), 1u);
    EXPECT_EQ(h.dialogs.shown[0].second, "连接代理服务器超时！");
    EXPECT_GE(h.timers.NowMs(), static_cast<std::int64_t>(kProxyConnectSeconds * 1000));
    EXPECT_TRUE(h.socket.written.empty());
}

TEST(Proxy, DottedAddresses) {
    EXPECT_EQ(DottedAddress("10.1.2.3"), (std::array<std::uint8_t, 4>{10, 1, 2, 3}));
    // Rejected inputs: a name, too few parts, a part above 255, an empty part, too many parts, and
    // an empty string.
    for (const char* bad : {"localhost", "1.2.3", "1.2.3.256", "1..2.3", "1.2.3.4.5", ""}) {
        EXPECT_FALSE(DottedAddress(bad)) << bad;
    }
}

TEST(Proxy, AHostNameTravelsAsANameForTheProxyToResolve) {
    Harness h;
    ASSERT_TRUE(StartUp(h.c(), "a$k$game.example$7000$x$5$127.0.0.1$1080$$$0$$$"));
    TakeWritten(h);
    Reply(h, {0x05, 0x00});
    // A name goes as address type 0x03, then its length (12 for "game.example"), then its bytes,
    // then the port.
    Bytes expected{0x05, 0x01, 0x00, 0x03, 12};
    for (const char c : std::string("game.example"))
        expected.push_back(static_cast<std::uint8_t>(c));
    expected.push_back(0x1B);
    expected.push_back(0x58);
    EXPECT_EQ(TakeWritten(h), expected);

    // A name longer than a length byte can say is no address: nothing is sent, the player is told.
    Harness tooLong;
    // 256 characters cannot fit a one-byte length, whose largest value is 255.
    const std::string host(256, 'a');
    ASSERT_TRUE(StartUp(tooLong.c(), "a$k$" + host + "$7000$x$5$127.0.0.1$1080$$$0$$$"));
    TakeWritten(tooLong);
    Reply(tooLong, {0x05, 0x00});
    EXPECT_TRUE(tooLong.socket.written.empty());
    ASSERT_EQ(tooLong.dialogs.shown.size(), 1u);
    EXPECT_EQ(tooLong.dialogs.shown[0].second, "游戏服务器地址无效：" + host);
}

}  // namespace
}  // namespace tarvex::testing
