// A player built on the core codec plays against the real server on loopback; after every frame
// its mirror checks that all 136 tiles are accounted for, that hand counts match the frames and
// that every offer is legal.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <tuple>

#include "chat/ini_file.hpp"
#include "chat/quick_phrases.hpp"
#include "loopback.hpp"
#include "net/gbk_codec.hpp"

namespace tablesim::test {
namespace {

// Adds every mirror error as a separate non-fatal failure, so one run lists all inconsistencies
// instead of stopping at the first; an empty error list passes.
void ExpectClean(const Mirror& m) {
    for (const std::string& e : m.errors()) ADD_FAILURE() << e;
}

// Builds the server arguments shared by most tests, passing the seed through so that each test or
// parameter gets its own reproducible run.
std::vector<std::string> FastTable(int seed) {
    return {"--fast", "--seed", std::to_string(seed), "--turn-seconds", "8"};
}

// The test parameter is the seed; the instantiation below runs the same check for seeds 1 to 4.
class HandsAgainstRobots : public ::testing::TestWithParam<int> {};

TEST_P(HandsAgainstRobots, EveryFrameKeepsTheTableConsistent) {
    ServerProcess server(FastTable(GetParam()));
    ASSERT_GT(server.port(), 0);
    Player p(server.port(), "alice");
    ASSERT_TRUE(p.Login());
    // The hands-seen count in the failure message shows how far play got before PlayHands gave up.
    ASSERT_TRUE(p.PlayHands(6)) << "hands seen: " << p.mirror.handsSeen;
    ExpectClean(p.mirror);
    // Requiring more than 10 checked offers keeps the test from passing just because the mirror
    // had almost nothing to verify.
    EXPECT_GT(p.mirror.offersChecked, 10);
    // Each of the 6 hands must end either as a seen win or as a drawn hand, so the two counters
    // together must come to 6.
    EXPECT_EQ(p.mirror.winsSeen + p.mirror.drawnHands, 6);
}

INSTANTIATE_TEST_SUITE_P(Seeds, HandsAgainstRobots, ::testing::Values(1, 2, 3, 4));

TEST(Seating, LoginReplyProfilesAndMatchStartArriveInOrder) {
    // The login reply should echo the timeout limit 4, the turn seconds 5 and this web URL; the
    // assertions below read them back from the reply.
    ServerProcess server({"--fast", "--seed", "9", "--turn-seconds", "5", "--timeout-limit", "4",
                          "--web-url", "http://127.0.0.1/panel"});
    Player p(server.port(), "bob");
    // With autoReady off, the test reads the frames that follow login itself and decides when the
    // player declares ready.
    p.autoReady = false;
    ASSERT_TRUE(p.Login());
    // After a successful Login, the last received frame is the login reply.
    const Frame& reply = p.received.back();
    EXPECT_EQ(Header(reply).value[0], 4);
    // Only the low four bits of this header value carry the turn seconds, so the high bits are
    // masked off.
    EXPECT_EQ(Header(reply).value[1] & 0x0F, 5);
    EXPECT_EQ(ReadBytes(reply, 16, 100), "http://127.0.0.1/panel");
    // Own profile (seat 15), three seat-less profiles, four match players, four placed profiles.
    std::vector<Frame> frames;
    // Exactly 12 frames are expected in the order given above; a missing frame fails the assertion
    // rather than hanging the loop.
    while (frames.size() < 12) {
        auto f = p.conn.Receive();
        ASSERT_TRUE(f);
        frames.push_back(*f);
    }
    tarvex::GbkCodec gbk;
    EXPECT_EQ(frames[0][3], cmd::kSeated);
    // Byte 6 holds seat bits. The own profile carries 15 (all four low bits set), seat-less
    // profiles have those bits clear, and placed profiles carry exactly one bit.
    EXPECT_EQ(frames[0][6], 15);
    EXPECT_EQ(ReadBytes(frames[0], 168, 16), "bob");
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(frames[i][3], cmd::kSeated);
        EXPECT_EQ(frames[i][6] & 0x0F, 0);
        // Each seat-less profile must carry GBK text that decodes to something non-empty, both at
        // offset 16 and at offset 112.
        EXPECT_FALSE(gbk.Decode(ReadBytes(frames[i], 16, 32)).empty());
        EXPECT_FALSE(gbk.Decode(ReadBytes(frames[i], 112, 16)).empty());  // level text
        EXPECT_EQ(ReadU64(frames[i], 96), 10000u);
    }
    std::vector<std::string> names;
    for (int i = 4; i < 8; ++i) {
        EXPECT_EQ(frames[i][3], cmd::kMatchPlayer);
        // Match-player frames arrive in seat order, with byte 6 being the single bit 1, 2, 4 and 8
        // in turn.
        EXPECT_EQ(frames[i][6], 1 << (i - 4));
        names.push_back(ReadBytes(frames[i], 16, 16));
    }
    EXPECT_NE(std::find(names.begin(), names.end(), "bob"), names.end());
    for (int i = 8; i < 12; ++i) {
        EXPECT_EQ(frames[i][3], cmd::kSeated);
        EXPECT_EQ(frames[i][6], 1 << (i - 8));
        // Placed profiles repeat the match order: frame 8+k carries the same seat bit as match
        // frame 4+k and the login read from it.
        EXPECT_EQ(ReadBytes(frames[i], 168, 16), names[i - 8]);
    }
    // The robots declare themselves ready; the hand waits for the player.
    int ready = 0;
    while (auto f = p.conn.Receive(500)) ready += (*f)[3] == cmd::kReady;
    EXPECT_EQ(ready, 3);
    // A seat status frame whose last argument is 1 declares ready; the leaving test sends the same
    // command with 0 to quit.
    p.conn.Send(MakeFrame(cmd::kSeatStatus, 1, 0, 0, 0, 1));
    bool dealt = false;
    // Frames before the deal are skipped. The loop ends at the first new-hand frame, or after 2 s
    // without any frame.
    while (auto f = p.conn.Receive(2000)) {
        if ((*f)[3] == cmd::kNewHand) {
            dealt = true;
            break;
        }
    }
    EXPECT_TRUE(dealt);
}

// The first scenario sits in its own block, so its server is destroyed before the second server
// starts.
TEST(Seating, RefusesWhatItMustRefuse) {
    {
        ServerProcess server({"--refuse-login", "2"});
        Player p(server.port(), "carol");
        EXPECT_FALSE(p.Login());
        // The refusal code given to --refuse-login comes back as the login reply value.
        EXPECT_EQ(p.loginReply, 2);
        // After a refusal, no frame arrives within 3 s and the connection ends up closed.
        EXPECT_FALSE(p.conn.Receive(3000));
        EXPECT_TRUE(p.conn.closed());
    }
    ServerProcess server({"--robot-wait", "30"});
    Player first(server.port(), "dave");
    ASSERT_TRUE(first.Login());
    // A second login under a name that is already seated is refused with code 3, and so is an
    // empty login name.
    Player twin(server.port(), "dave");
    EXPECT_FALSE(twin.Login());
    EXPECT_EQ(twin.loginReply, 3);
    Player bad(server.port(), "");
    EXPECT_FALSE(bad.Login());
    EXPECT_EQ(bad.loginReply, 3);
    // A reconnect login for a seat that is not away is refused with command 29.
    Connection c(server.port());
    c.Send(LoginFrame("dave", "key", cmd::kReconnectLogin));
    auto f = c.Receive();
    ASSERT_TRUE(f);
    EXPECT_EQ((*f)[3], cmd::kReconnectReply);
    // Byte 15 of the reconnect reply is 1 when the reconnect is accepted, as the reconnect tests
    // further down check; any other value counts as a refusal.
    EXPECT_NE((*f)[15], 1);
}

TEST(Seating, TwoPlayersSeeEachOtherAndTheRobots) {
    ServerProcess server({"--fast", "--seed", "5", "--robot-wait", "1"});
    Player a(server.port(), "erin");
    ASSERT_TRUE(a.Login());
    Player b(server.port(), "frank");
    ASSERT_TRUE(b.Login());
    // Collects the logins from the first three seat-less profiles. Every frame still goes into
    // received and the mirror, so those stay complete. A 5 s silence ends the loop early, and the
    // size assertions then catch the shortfall.
    auto seatless = [](Player& p) {
        std::vector<std::string> logins;
        while (logins.size() < 3) {
            auto f = p.conn.Receive(5000);
            if (!f) break;
            p.received.push_back(*f);
            p.mirror.OnFrame(*f);
            if ((*f)[3] == cmd::kSeated && ((*f)[6] & 0x0F) == 0)
                logins.push_back(ReadBytes(*f, 168, 16));
        }
        return logins;
    };
    const auto seenByA = seatless(a);
    const auto seenByB = seatless(b);
    ASSERT_EQ(seenByA.size(), 3u);
    ASSERT_EQ(seenByB.size(), 3u);
    // Each player's first seat-less profile must be the other human, ahead of the robots.
    EXPECT_EQ(seenByA[0], "frank");
    EXPECT_EQ(seenByB[0], "erin");
    // Chat is relayed unchanged to every player.
    tarvex::GbkCodec gbk;
    // The chat text goes into the 200-byte field at offset 16; the relay is checked by decoding
    // that same field on the receiving side.
    Frame chat = MakeFrame(cmd::kChat, 1, 0, 0, 0, 0);
    PutBytes(chat, 16, 200, gbk.Encode("你好"));
    a.conn.Send(chat);
    bool relayed = false;
    // Reads up to 200 frames, because game frames may reach b before the relayed chat; a 3 s
    // silence ends the search.
    for (int i = 0; i < 200 && !relayed; ++i) {
        auto f = b.conn.Receive(3000);
        if (!f) break;
        relayed = (*f)[3] == cmd::kChat && gbk.Decode(ReadBytes(*f, 16, 200)) == "你好";
    }
    EXPECT_TRUE(relayed);
}

TEST(RobotChat, RobotsSayQuickPhrasesAsAClientSendsThemOnlyWhenAsked) {
    // What a receiving client knows: the phrase lists of its chat.ini, the seats' nicknames.
    tarvex::GbkCodec gbk;
    const tarvex::classIniFile ini(gbk, TABLESIM_CHAT_INI);
    // Lists 1 and 2 are indexed by list minus one. A chat frame carries its list number in byte 9
    // and a one-based phrase number in byte 15.
    const std::array<std::vector<std::string>, 2> lists{tarvex::ReadPhraseList(ini, 1),
                                                        tarvex::ReadPhraseList(ini, 2)};
    ASSERT_FALSE(lists[0].empty());
    // The same seeded table is played twice, with and without --robot-chat. Without the flag, not
    // a single chat frame may arrive.
    for (const bool chat : {true, false}) {
        std::vector<std::string> args = FastTable(8);
        if (chat) args.push_back("--robot-chat");
        ServerProcess server(args);
        ASSERT_GT(server.port(), 0);
        Player p(server.port(), "pia");
        ASSERT_TRUE(p.Login());
        ASSERT_TRUE(p.PlayHands(3));
        ExpectClean(p.mirror);
        std::array<std::string, 4> nicknames;
        int phrases = 0;
        for (const Frame& f : p.received) {
            // A negative seat marks a frame whose byte 6 carries no single seat bit, such as a
            // seat-less profile.
            const int seat = SeatOfBit(f[6]);
            if (f[3] == cmd::kSeated && seat >= 0)
                nicknames[seat] = gbk.Decode(ReadBytes(f, 16, 31));
            if (f[3] != cmd::kChat) continue;
            ++phrases;
            ASSERT_GE(seat, 0) << "a phrase without the speaker's seat bit";
            // rfind at position 0 returns 0 only when the name starts with "robot", so only robots
            // may speak.
            EXPECT_EQ(p.mirror.names[seat].rfind("robot", 0), 0u) << p.mirror.names[seat];
            const int list = f[9], number = f[15];
            ASSERT_TRUE(list == 1 || list == 2) << list;
            ASSERT_GE(number, 1);
            // The phrase number must index into its list: from 1 up to the list size, inclusive.
            ASSERT_LE(number, static_cast<int>(lists[list - 1].size()));
            // Byte for byte the frame of a client's phrase; only the echo pair is the server's.
            Frame expected{};
            expected[3] = cmd::kChat;
            expected[6] = f[6];
            expected[9] = static_cast<std::uint8_t>(list);
            expected[15] = static_cast<std::uint8_t>(number);
            // The text is the speaker's nickname, a fixed separator and the phrase, limited to
            // kMaxChatCharacters on encoding. It must fit the 200-byte field at offset 16.
            const std::string text =
                gbk.Encode(nicknames[seat] + "说道: " + lists[list - 1][number - 1],
                           tarvex::kMaxChatCharacters);
            ASSERT_LE(text.size(), 200u);
            std::copy(text.begin(), text.end(), expected.begin() + 16);
            // Bytes 260 and 261 are the echo pair, which the server fills in; the player's current
            // pair is what the frame must carry.
            expected[260] = p.echo[0];
            expected[261] = p.echo[1];
            EXPECT_EQ(f, expected) << gbk.Decode(ReadBytes(f, 16, 200));
        }
        if (chat) {
            EXPECT_GT(phrases, 0);
        } else {
            EXPECT_EQ(phrases, 0);
        }
    }
}

TEST(Leaving, AQuitDuringAHandEndsTheOthersVisit) {
    ServerProcess server({"--fast", "--seed", "6", "--robot-wait", "1"});
    Player a(server.port(), "gina");
    ASSERT_TRUE(a.Login());
    Player b(server.port(), "hank");
    ASSERT_TRUE(b.Login());
    b.autoReady = true;
    // Both declare ready; wait until a hand runs, then a leaves.
    std::thread bt([&] {
        for (int i = 0; i < 400 && !b.mirror.handOn; ++i) b.Step(3000);
    });
    for (int i = 0; i < 400 && !a.mirror.handOn; ++i) a.Step(3000);
    bt.join();
    ASSERT_TRUE(a.mirror.handOn);
    // A seat status frame with a trailing 0, sent for the player's own seat bit, means leaving.
    a.conn.Send(MakeFrame(cmd::kSeatStatus, SeatBit(a.mirror.mySeat), 0, 0, 0, 0));
    bool quitSeen = false;
    for (int i = 0; i < 500 && !quitSeen; ++i) {
        auto f = b.conn.Receive(3000);
        if (!f) break;
        // Among seat status frames, a byte 15 value of 1 is the quit notice.
        if ((*f)[3] == cmd::kSeatStatus && (*f)[15] == 1) {
            quitSeen = true;
            // The low nibble lists the seats still present: 15 minus the leaver's bit. For
            // example, a leaver with bit 2 gives 13.
            EXPECT_EQ((*f)[6] & 0x0F, 15 - SeatBit(a.mirror.mySeat));
        }
    }
    EXPECT_TRUE(quitSeen);
    // Drains a's frames until the server closes the connection or 5 s pass in silence.
    for (int i = 0; i < 500 && a.conn.Receive(5000); ++i) {
    }
    EXPECT_TRUE(a.conn.closed());  // the leaver's connection is closed
}

TEST(Pacing, TheNextHandWaitsForTheHandPauseThoughEveryoneIsReady) {
    // The player declares itself ready the moment a hand is over; the robots are at once too.
    for (const auto& [pause, least, most] : {std::tuple{0, 0, 1000}, std::tuple{2, 1900, 6000}}) {
        ServerProcess server({"--fast", "--seed", "4", "--hand-pause", std::to_string(pause)});
        Player p(server.port(), "lena");
        ASSERT_TRUE(p.Login());
        ASSERT_TRUE(p.PlayHands(1));
        // Timing starts once PlayHands returns after the first hand.
        const auto over = std::chrono::steady_clock::now();
        bool dealt = false;
        for (int i = 0; i < 200 && !dealt; ++i) {
            // Each receive waits up to 8 s, and any silence that long fails the test.
            auto f = p.conn.Receive(8000);
            ASSERT_TRUE(f) << "no next hand with --hand-pause " << pause;
            dealt = (*f)[3] == cmd::kNewHand;
        }
        ASSERT_TRUE(dealt);
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - over)
                                .count();
        EXPECT_GE(waited, least) << "--hand-pause " << pause;
        EXPECT_LT(waited, most) << "--hand-pause " << pause;
    }
}

TEST(Reconnect, ADroppedPlayerComesBackWithTheRestoredHand) {
    ServerProcess server(
        {"--robot-think", "40", "--robot-wait", "0", "--seed", "11", "--drop-at", "discard"});
    Player p(server.port(), "ivy");
    ASSERT_TRUE(p.Login());
    // Steps until Step returns false, which here happens once the server drops the connection at
    // the configured discard.
    while (p.Step(5000)) {
    }
    ASSERT_TRUE(p.conn.closed());
    ASSERT_TRUE(p.mirror.handOn) << "the drop comes during a hand";
    Player back(server.port(), "ivy");
    Frame login = LoginFrame("ivy", "key", cmd::kReconnectLogin);
    // The reconnect login carries the last echo pair the dropped session held; the wrong-echo test
    // shows that a different pair is refused.
    login[260] = p.echo[0];
    login[261] = p.echo[1];
    // back starts from the dropped session's mirror, so the restore frames are checked against the
    // state that session had.
    back.mirror = p.mirror;
    back.conn.Send(login);
    std::vector<int> commands;
    for (int i = 0; i < 6; ++i) {
        auto f = back.conn.Receive();
        ASSERT_TRUE(f);
        commands.push_back((*f)[3]);
        if (i == 0) {
            EXPECT_EQ((*f)[15], 1);
        }
        back.received.push_back(*f);
        back.mirror.OnFrame(*f);
        // Keeps the echo pair current from each frame, so it is correct when PlayHands continues.
        back.echo = {(*f)[260], (*f)[261]};
    }
    // First the reconnect reply (29), then one 41 frame and four 40 frames.
    EXPECT_EQ(commands, (std::vector<int>{29, 41, 40, 40, 40, 40}));
    ExpectClean(back.mirror);
    // The hand goes on; the restored mirror keeps every check.
    ASSERT_TRUE(back.PlayHands(back.mirror.handsSeen + 2));
    ExpectClean(back.mirror);
}

TEST(Reconnect, ANewConnectionReplacesOneThatStillLooksAlive) {
    ServerProcess server({"--robot-think", "40", "--robot-wait", "0", "--seed", "18"});
    Player p(server.port(), "una");
    ASSERT_TRUE(p.Login());
    // Steps until a hand is running and more than 40 frames were seen, capped at 3000 steps, so
    // the second login arrives mid-hand while p's connection is still open.
    for (int i = 0; i < 3000 && !(p.mirror.handOn && p.mirror.framesSeen > 40); ++i) p.Step(5000);
    ASSERT_TRUE(p.mirror.handOn);
    Connection again(server.port());
    Frame login = LoginFrame("una", "key", cmd::kReconnectLogin);
    login[260] = p.echo[0];
    login[261] = p.echo[1];
    again.Send(login);
    auto reply = again.Receive();
    ASSERT_TRUE(reply);
    EXPECT_EQ((*reply)[3], cmd::kReconnectReply);
    EXPECT_EQ((*reply)[15], 1);
    // Drains p's frames until the server closes that connection or 3 s pass in silence.
    for (int i = 0; i < 2000 && p.conn.Receive(3000); ++i) {
    }
    EXPECT_TRUE(p.conn.closed());  // the old connection is closed by the server
}

TEST(Reconnect, AWrongEchoPairIsRefused) {
    ServerProcess server({"--fast", "--seed", "12", "--drop-after", "40"});
    Player p(server.port(), "jack");
    ASSERT_TRUE(p.Login());
    while (p.Step(5000)) {
    }
    Connection c(server.port());
    Frame login = LoginFrame("jack", "key", cmd::kReconnectLogin);
    // XOR with 0x5A always changes the first echo byte, so the pair cannot match the one the
    // server holds.
    login[260] = static_cast<std::uint8_t>(p.echo[0] ^ 0x5A);
    login[261] = p.echo[1];
    c.Send(login);
    auto f = c.Receive();
    ASSERT_TRUE(f);
    EXPECT_EQ((*f)[3], cmd::kReconnectReply);
    EXPECT_NE((*f)[15], 1);
}

TEST(Observer, AWatcherGetsProfilesAndARestoreOfTheRunningHand) {
    ServerProcess server({"--robots-only", "--seed", "13", "--robot-think", "30"});
    // The server runs robots only, so the sleep gives the first hand time to start before the
    // watcher logs in.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));  // the first hand is under way
    Player w(server.port(), "watcher", "watch2");
    w.autoReady = false;
    ASSERT_TRUE(w.Login());
    std::vector<Frame> frames;
    for (int i = 0; i < 9; ++i) {
        auto f = w.conn.Receive();
        ASSERT_TRUE(f);
        frames.push_back(*f);
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(frames[i][3], cmd::kSeated);
        // Profiles begin at seat 2 and wrap around: the bits for seats 2, 3, 0 and 1, in that
        // order.
        EXPECT_EQ(frames[i][6], SeatBit((2 + i) % 4));  // the watched seat first
    }
    EXPECT_EQ(frames[4][3], cmd::kRestoreHeader);
    // A fresh Mirror holds no prior state, so the restore frames alone must describe a consistent
    // table.
    Mirror m("watcher");
    for (int i = 4; i < 9; ++i) {
        EXPECT_EQ(frames[i][3], i == 4 ? cmd::kRestoreHeader : cmd::kRestoreSeat);
        m.OnFrame(frames[i]);
    }
    ExpectClean(m);
    // Observers never get offers.
    for (int i = 0; i < 60; ++i) {
        auto f = w.conn.Receive(3000);
        if (!f) break;
        EXPECT_NE((*f)[3], cmd::kOffer);
    }
}

TEST(Faults, TheTableClosesWithItsMessage) {
    ServerProcess server({"--fast", "--seed", "14", "--close-table", "牌桌已关闭，明天再来",
                          "--close-after-hands", "1"});
    Player p(server.port(), "kate");
    ASSERT_TRUE(p.Login());
    bool closed = false;
    tarvex::GbkCodec gbk;
    // Steps with a 10 s timeout and stops at the table-closed frame, at a failed step, or after
    // 5000 steps.
    for (int i = 0; i < 5000 && !closed; ++i) {
        if (!p.Step(10000)) break;
        const Frame& f = p.received.back();
        if (f[3] == cmd::kTableClosed) {
            closed = true;
            EXPECT_EQ(gbk.Decode(ReadBytes(f, 16, 200)), "牌桌已关闭，明天再来");
        }
    }
    EXPECT_TRUE(closed);
    // After the closing message, no frame may arrive within 6 s and the connection must be closed.
    EXPECT_FALSE(p.conn.Receive(6000));
    EXPECT_TRUE(p.conn.closed());
}

TEST(Faults, APlayerOutOfMoneyEndsTheMatch) {
    ServerProcess server({"--fast", "--seed", "15", "--broke", "0"});
    Player p(server.port(), "liam");
    ASSERT_TRUE(p.Login());
    bool out = false;
    for (int i = 0; i < 40000 && !out; ++i) {
        if (!p.Step(10000)) break;
        const Frame& f = p.received.back();
        // A seat status frame with byte 15 at 3 or more signals a player out of money.
        if (f[3] == cmd::kSeatStatus && f[15] >= 3) {
            out = true;
            // Bit 0 must be clear in byte 6, matching the seat passed to --broke.
            EXPECT_EQ(f[6] & 1, 0) << "seat 0 is out";
        }
    }
    EXPECT_TRUE(out);
    ExpectClean(p.mirror);
}

TEST(Robustness, HostileClientsNeitherCrashNorStallTheTable) {
    ServerProcess server({"--fast", "--seed", "16"});
    Connection garbage(server.port());
    std::vector<std::uint8_t> junk(5000);
    // A fixed, repeatable byte pattern that is not a login frame; the server is expected to close
    // this connection.
    for (std::size_t i = 0; i < junk.size(); ++i) junk[i] = static_cast<std::uint8_t>(i * 131 + 7);
    garbage.SendBytes(junk);
    Connection half(server.port());
    // 100 zero bytes, fewer than one frame, since frames reach at least offset 261.
    half.SendBytes(std::vector<std::uint8_t>(100, 0));
    Connection vanishing(server.port());
    vanishing.Send(LoginFrame("ghost", "key"));
    // Logs in and then closes without reading anything in reply.
    vanishing.Close();

    Player p(server.port(), "mona");
    ASSERT_TRUE(p.Login());
    // A flood of chat, keep-alives, unknown commands and answers nobody asked for.
    for (int i = 0; i < 400; ++i) {
        // Cycles through four commands (chat, keep-alive, the command 99 and claim), 100 frames of
        // each, all with the same arguments and payload.
        Frame f = MakeFrame(i % 4 == 0   ? cmd::kChat
                            : i % 4 == 1 ? cmd::kKeepAlive
                            : i % 4 == 2 ? 99
                                         : cmd::kClaim,
                            1, 128, 0x2011, 0x2011, 0x2011);
        PutBytes(f, 16, 10, "flood");
        p.conn.Send(f);
    }
    ASSERT_TRUE(p.PlayHands(2));
    ExpectClean(p.mirror);
    EXPECT_FALSE(garbage.Receive(2000));  // not a login: closed
    EXPECT_TRUE(garbage.closed());
    EXPECT_TRUE(server.Running());
}

TEST(Robustness, ADisconnectMidHandFreesTheTableForTheNextPlayer) {
    ServerProcess server({"--fast", "--seed", "17"});
    {
        Player p(server.port(), "nora");
        ASSERT_TRUE(p.Login());
        // Plays until 80 frames were seen (capped at 2000 steps), then closes the connection
        // mid-hand; leaving the block destroys p.
        for (int i = 0; i < 2000 && p.mirror.framesSeen < 80; ++i) p.Step(5000);
        p.conn.Close();
    }
    bool seated = false;
    // Up to 100 login attempts 100 ms apart, since the seat may take a while to free; the first
    // accepted login must then play a full, consistent hand.
    for (int attempt = 0; attempt < 100 && !seated; ++attempt) {
        Player q(server.port(), "omar");
        if (q.Login()) {
            seated = true;
            EXPECT_TRUE(q.PlayHands(1));
            ExpectClean(q.mirror);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    EXPECT_TRUE(seated);
}

}  // namespace
}  // namespace tablesim::test
