// What a player sends that does not fit: refused as a pass (claims) or ignored (discards), and
// a player that does not answer at all; plus the mirror's own checks and the script mode.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "loopback.hpp"

namespace tablesim::test {
namespace {

void ExpectClean(const Mirror& m) {
    for (const std::string& e : m.errors()) ADD_FAILURE() << e;
}

TEST(Answers, InvalidClaimsCountAsPassesAndBadDiscardsAreIgnored) {
    ServerProcess server({"--fast", "--seed", "31"});
    Player p(server.port(), "pia");
    p.autoReady = true;
    ASSERT_TRUE(p.Login());
    int refusedClaims = 0, ignoredDiscards = 0;
    for (int i = 0; i < 20000 && p.mirror.handsSeen < 3; ++i) {
        auto f = p.conn.Receive(10000);
        ASSERT_TRUE(f);
        const bool wasOver = p.mirror.handOver;
        p.mirror.OnFrame(*f);
        const int c = (*f)[3];
        if (c == cmd::kMatchPlayer && (*f)[6] == 8)
            p.conn.Send(MakeFrame(cmd::kSeatStatus, 1, 0, 0, 0, 1));
        if (!wasOver && p.mirror.handOver) p.conn.Send(MakeFrame(cmd::kSeatStatus, 1, 0, 0, 0, 1));
        if (c != cmd::kOffer) continue;
        const int me = p.mirror.mySeat;
        const std::uint8_t seat = SeatBit(me);
        if (p.mirror.handCount[me] % 3 == 2) {
            // Untagged, then a tile not in hand: neither is a discard. Then the real one.
            const Tile t = p.mirror.myHand.back();
            p.conn.Send(MakeFrame(cmd::kDiscard, seat, 0, 0, 0, t));
            Tile absent = 0x11;
            while (std::count(p.mirror.myHand.begin(), p.mirror.myHand.end(), absent)) ++absent;
            p.conn.Send(MakeFrame(cmd::kDiscard, seat, 0, 0, 0, 0x4000 | absent));
            auto next = p.conn.Receive(100);
            EXPECT_FALSE(next) << "a refused discard was answered";
            ++ignoredDiscards;
            p.conn.Send(MakeFrame(cmd::kDiscard, seat, 0, 0, 0, 0x4000 | t));
        } else {
            // A pung with the wrong tile, or a chow that was not offered: both are passes.
            const Tile d = p.mirror.lastDiscard;
            const int op = (p.mirror.lastOffer & 0x04) ? 8 : 4;
            const Tile wrong = static_cast<Tile>(d == 0x11 ? 0x12 : 0x11);
            p.conn.Send(
                MakeFrame(cmd::kClaim, seat, op, 0x2000 | wrong, 0x2000 | wrong, 0x2000 | d));
            ++refusedClaims;
        }
    }
    EXPECT_EQ(p.mirror.handsSeen, 3);
    EXPECT_GT(ignoredDiscards, 5);
    // No claim of ours went through: every meld of our seat would show in the mirror.
    EXPECT_TRUE(p.mirror.melds[p.mirror.mySeat].empty());
    ExpectClean(p.mirror);
    (void)refusedClaims;
}

TEST(Answers, APlayerWhoNeverAnswersIsPlayedForAfterTheTurnTime) {
    ServerProcess server({"--fast", "--seed", "32", "--turn-seconds", "1"});
    Player p(server.port(), "quinn");
    ASSERT_TRUE(p.Login());
    // Ready for the first hand, then silence.
    int discardsOfOurs = 0;
    for (int i = 0; i < 5000 && discardsOfOurs < 2; ++i) {
        auto f = p.conn.Receive(10000);
        ASSERT_TRUE(f);
        p.mirror.OnFrame(*f);
        if ((*f)[3] == cmd::kMatchPlayer && (*f)[6] == 8)
            p.conn.Send(MakeFrame(cmd::kSeatStatus, 1, 0, 0, 0, 1));
        if ((*f)[3] == cmd::kDiscard && ((*f)[6] & 0x0F) == SeatBit(p.mirror.mySeat))
            ++discardsOfOurs;
        if (p.mirror.handOver) break;
    }
    EXPECT_TRUE(discardsOfOurs == 2 || p.mirror.handOver);
    ExpectClean(p.mirror);
}

TEST(MirrorCheck, ATileThatGoesMissingIsReported) {
    Mirror m("me");
    Frame named = MakeFrame(cmd::kMatchPlayer, 1);
    PutBytes(named, 16, 16, "me");
    m.OnFrame(named);
    m.OnFrame(MakeFrame(cmd::kNewHand, 1, 1, 2, 3, 4));
    m.OnFrame(MakeFrame(cmd::kDeal, 1, 0x11, 0x12, 0x13, 0x14));
    EXPECT_TRUE(m.errors().empty());
    // A discard by a seat that holds no spare tile, and a claim of a tile nobody discarded.
    m.OnFrame(MakeFrame(cmd::kDiscard, 2, 0, 0, 0, 0x21));
    m.OnFrame(MakeFrame(cmd::kClaim, 4, 8, 0x33, 0x33, 0x33));
    EXPECT_GE(m.errors().size(), 2u);
}

TEST(Script, ReplaysAnExchangeAndReportsAMismatch) {
    const std::string path = ::testing::TempDir() + "tablesim_script.txt";
    {
        std::ofstream out(path);
        out << "# a login and a ready frame\n"
               "expect 18\n"
               "send 18 0 3 8 0 1 text@16=http://x/\n"
               "send 20 15 0 0 0 0 gbk@16=小明 text@48=m3 u64@96=10000 text@168=rosa\n"
               "expect 16 * 0 0 0 1\n"
               "close\n";
    }
    {
        ServerProcess server({"--script", path});
        ASSERT_GT(server.port(), 0);
        Connection c(server.port());
        c.Send(LoginFrame("rosa", "key"));
        auto reply = c.Receive();
        ASSERT_TRUE(reply);
        EXPECT_EQ((*reply)[3], cmd::kLogin);
        EXPECT_EQ(ReadBytes(*reply, 16, 100), "http://x/");
        auto profile = c.Receive();
        ASSERT_TRUE(profile);
        EXPECT_EQ(ReadU64(*profile, 96), 10000u);
        c.Send(MakeFrame(cmd::kKeepAlive, 1));  // skipped by expect
        c.Send(MakeFrame(cmd::kSeatStatus, 1, 0, 0, 0, 1));
        EXPECT_EQ(server.Wait(10000), 0);
    }
    {
        ServerProcess server({"--script", path});
        Connection c(server.port());
        c.Send(MakeFrame(cmd::kChat, 1));  // not the login the script waits for
        EXPECT_EQ(server.Wait(10000), 1);
    }
    std::remove(path.c_str());
}

}  // namespace
}  // namespace tablesim::test
