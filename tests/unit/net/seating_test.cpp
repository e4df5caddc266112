/*
 * Checks how seating, seat-status and player-left frames change the table. Seating builds a
 * kSeated frame holding the GBK nickname, avatar code, balance, login name, title and ready flag,
 * and each test delivers frames through the harness and then reads labels, players, status lines
 * and dialogs. Seat 15 seats the local player at view 0, and seat 0 fills the next free view. The
 * Table fixture seats four players at seat bits 1, 8, 4 and 2, so the seat-status and player-left
 * tests can name who quit, who ran out of money and who deals.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "connection_fixture.hpp"
#include "net/leave_dialogs.hpp"
#include "net/seat_display.hpp"
#include "net/seat_profile.hpp"
#include "net/seating.hpp"
#include "ui/status_area.hpp"

namespace tarvex::testing {
namespace {

// Layout: nickname at 16, cut to 32 bytes; avatar code at 48; balance at 96, eight bytes, low byte
// first; login at 168; title at 184; ready flag at 208.
Frame Seating(Client& c, std::uint8_t seat, const std::string& login, const std::string& nick,
              std::uint64_t balance = 10000, const std::string& avatar = "m1", bool ready = false) {
    Frame f = ServerFrame(cmd::kSeated, seat);
    const std::string gbk = c.gbk.Encode(nick);
    std::memcpy(&f[16], gbk.data(), std::min<std::size_t>(gbk.size(), 32));
    std::memcpy(&f[48], avatar.data(), avatar.size());
    for (int i = 0; i < 8; ++i)
        f[96 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(balance >> (8 * i));
    std::memcpy(&f[168], login.data(), login.size());
    const std::string title = c.gbk.Encode("高手");
    std::memcpy(&f[184], title.data(), title.size());
    f[208] = ready ? 1 : 0;
    return f;
}

// Returns the text of the table element of that family at that view index.
std::string Label(Client& c, const char* family, int view) {
    return c.scene.table.At(family, static_cast<std::size_t>(view)).text;
}

TEST(Seating, LocalThenSeatLessPlayersFillTheTable) {
    Harness h;
    LogIn(h);
    Client& c = h.c();
    c.scene.table.minimized = true;
    h.Arrive(Seating(c, 15, "alice", "爱丽丝"));
    h.Ticks(3);
    EXPECT_EQ(c.buttons.StartLocked, kClear);
    EXPECT_EQ(Label(c, "Nid", 0), "[高手] 爱丽丝");
    EXPECT_EQ(Label(c, "Cash", 0), "10000金币");
    // The balance is both shown as money text and stored in the local profile.
    EXPECT_EQ(c.profiles[0].Balance, 10000);

    for (const char* name : {"bob", "carol", "bob", "dave"}) {
        h.Arrive(Seating(c, 0, name, name));
        h.Ticks(3);
    }
    // The second "bob" is matched by login name and ignored, so only three other players are
    // counted.
    EXPECT_EQ(c.net.SeatedCount, 3);  // the repeated bob changed nothing
    EXPECT_EQ(c.table.Players[1].Name, "bob");
    EXPECT_EQ(c.table.Players[2].Name, "carol");
    EXPECT_EQ(c.table.Players[3].Name, "dave");
    EXPECT_FALSE(c.scene.table.minimized);
    // A full table brings the table window up, minimizes the lobby and shows the start countdown.
    EXPECT_EQ(h.bus.posted.back().second.wParam, kScMinimize);
    EXPECT_EQ(StatusLine(c, 0), "游戏将在15秒内开始");
    EXPECT_TRUE(c.hand.TableResetDone);
}

TEST(Seating, ASeatBitPlacesThePlayerByView) {
    Harness h;
    LogIn(h);
    Client& c = h.c();
    // With our seat bit set to 1, seat bit 4 maps to view 2, as the Table fixture's mapping also
    // shows.
    c.table.Players[0].Seat = 1;
    h.Arrive(Seating(c, 4, "carol", "卡罗尔", 5, "w3", true));
    h.Ticks(3);
    EXPECT_EQ(c.table.Players[2].Name, "carol");
    EXPECT_TRUE(c.scene.table.At("OK", 2).visible);
    // Code "w3" maps to avatar 12, and the ready flag shows the OK mark for that view.
    EXPECT_EQ(c.scene.table.At("Tou", 2).picture, AvatarPicture(12));
    // A frame for our own seat bit only counts toward filling the table and writes no label at
    // view 0.
    h.Arrive(Seating(c, 1, "alice", "爱丽丝"));  // our own seat bit: nothing but the fill count
    h.Ticks(3);
    EXPECT_EQ(Label(c, "Nid", 0), "");
}

TEST(Seating, AvatarCodesAndMoney) {
    struct Case {
        const char* code;
        int avatar;
    };
    // "m1" to "m10" map to 0 to 9, and "w" codes start at 10, so "w3" is 12 and "w10" is 19.
    // Out-of-range, empty or unknown codes map to 0.
    for (const Case k : {Case{"m1", 0}, Case{"m10", 9}, Case{"w3", 12}, Case{"m11", 0}, Case{"", 0},
                         Case{"w10", 19}, Case{"x", 0}}) {
        EXPECT_EQ(AvatarIndex(k.code), k.avatar) << k.code;
    }
    EXPECT_EQ(MoneyText(10000), "10000金币");
    Frame f{};
    // Little-endian 0x10 0x27 is 0x2710 = 10000.
    f[96] = 0x10;
    f[97] = 0x27;
    GbkCodec gbk;
    EXPECT_EQ(ParseSeatProfile(f, gbk).Balance, 10000);
    f[155] = 0x80;  // a count beyond a signed 32-bit number is a handler fault
    EXPECT_THROW(ParseSeatProfile(f, gbk), std::out_of_range);
}

// Seats the local player and three others. Each Seat field is then set by hand, and SeatedCount is
// set to 3.
struct Table {
    Harness h;
    Table() {
        LogIn(h);
        Client& c = h.c();
        c.table.Players[0].Seat = 1;
        const char* names[] = {"alice", "bob", "carol", "dave"};
        const char* nicks[] = {"A", "B", "C", "D"};
        h.Arrive(Seating(c, 15, names[0], nicks[0]));
        h.Ticks(3);
        // Seat bits 8, 4, 2 are views 1, 2, 3 seen from seat bit 1.
        const std::uint8_t bits[] = {0, 8, 4, 2};
        for (int v = 1; v < 4; ++v) {
            h.Arrive(Seating(c, bits[v], names[v], nicks[v]));
            h.Ticks(3);
            c.table.Players[static_cast<std::size_t>(v)].Seat = bits[v];
        }
        c.net.SeatedCount = 3;
    }
};

TEST(SeatStatus, APlayerQuits) {
    Table t;
    Client& c = t.h.c();
    const std::size_t before = t.h.socket.Frames().size();
    // mayStay 0b1011 is missing bit 4, so view 2 (C) is the one who quit. After the status and
    // dialog, one frame with command 16 goes out and the client keeps running.
    t.h.Arrive(ServerFrame(cmd::kSeatStatus, 0b1011, {0, 0, 0, 1}));  // seat bit 4 (view 2) quit
    t.h.timers.RunFor(5.0);
    EXPECT_EQ(StatusLine(c, 0), "C退出了游戏！ 13:5:9");
    EXPECT_EQ(Label(c, "Nid", 2), "");
    EXPECT_EQ(c.net.SeatedCount, 2);
    EXPECT_EQ(OtherExitDialog(c).At("Label1").text, "玩家C退出了游戏！游戏结束！");
    EXPECT_TRUE(OtherExitDialog(c).visible);
    ASSERT_EQ(t.h.socket.Frames().size(), before + 1);
    EXPECT_EQ(t.h.socket.Frames().back()[3], 16);
    EXPECT_FALSE(t.h.process.terminated);
}

TEST(SeatStatus, OutOfMoneyTexts) {
    struct Case {
        std::uint8_t mayStay;
        const char* status;
        const char* dialog;
    };
    const Case cases[] = {
        // Out: bits 1 (us) and 8 (view 1).
        {0b0110, "玩家B，A金币不够，退出游戏！", "玩家B以及您的金币不够，退出游戏！游戏结束！"},
        {0b1110, "，A金币不够，退出游戏！", "您的金币不够，退出游戏！游戏结束！"},
        {0b0111, "玩家B金币不够，退出游戏！", "玩家B的金币不够，退出游戏！游戏结束！"},
        {0b0011, "玩家C，B金币不够，退出游戏！", "玩家C，B的金币不够，退出游戏！游戏结束！"},
    };
    for (const Case& k : cases) {
        Table t;
        Client& c = t.h.c();
        t.h.Arrive(ServerFrame(cmd::kSeatStatus, k.mayStay, {0, 0, 0, 3}));
        t.h.timers.RunFor(5.0);
        EXPECT_EQ(StatusLine(c, 0), k.status);
        EXPECT_EQ(OtherExitDialog(c).At("Label1").text, k.dialog);
        EXPECT_FALSE(t.h.socket.connected);
    }
}

TEST(SeatStatus, RoundCompleteAndDealer) {
    Table t;
    Client& c = t.h.c();
    // A non-zero V1 leaves the round incomplete, and an all-zero frame completes it. V3 = 2 with
    // mayStay 4 then makes seat bit 4 (view 2) the dealer.
    t.h.Arrive(ServerFrame(cmd::kSeatStatus, 0, {0, 1, 0, 0}));
    t.h.Ticks(3);
    EXPECT_FALSE(c.buttons.RoundComplete);
    t.h.Arrive(ServerFrame(cmd::kSeatStatus, 0, {0, 0, 0, 0}));
    t.h.Ticks(3);
    EXPECT_TRUE(c.buttons.RoundComplete);
    t.h.Arrive(ServerFrame(cmd::kSeatStatus, 4, {0, 0, 0, 2}));
    t.h.Ticks(3);
    EXPECT_EQ(Label(c, "Zhuang", 0), "南");
    EXPECT_TRUE(c.table.Players[2].IsDealer);
    EXPECT_FALSE(c.table.Players[1].IsDealer);
}

TEST(PlayerLeft, ClearsTheSeatOrEndsTheClientForOurOwnName) {
    Table t;
    Client& c = t.h.c();
    // kPlayerLeft carries a login name at 16. Another player's name clears that view, while our
    // own name ends the client.
    Frame left = ServerFrame(cmd::kPlayerLeft, 0);
    std::memcpy(&left[16], "dave", 4);
    t.h.Arrive(left);
    t.h.Ticks(3);
    EXPECT_EQ(c.table.Players[3].Name, "");
    EXPECT_EQ(Label(c, "Nid", 3), "");
    EXPECT_EQ(StatusLine(c, 0), "D退出了游戏 13:5:9");
    EXPECT_FALSE(t.h.process.terminated);

    std::memcpy(&left[16], "alice", 5);
    t.h.Arrive(left);
    t.h.Ticks(3);
    EXPECT_TRUE(t.h.process.terminated);
}

}  // namespace
}  // namespace tarvex::testing
