/*
 * Exercises the frame codec through the test harness: header values decoded from and encoded into
 * fixed-size frames, reassembly of frames that arrive in pieces, the receive and send rings with
 * their limits and resets, the echo pair carried into sent frames, and conversion of seat names
 * and chat text between GBK frame bytes and strings. Each test feeds server frames with Arrive,
 * then calls ParseFrame or SendFrame and inspects the client's frame state or the frames taken
 * back from the send ring.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes.hpp"
#include "hand/hand_reset.hpp"
#include "net/frame_codec.hpp"

namespace tarvex {
namespace {

using testing::Harness;
using testing::ServerFrame;

// Overwrites bytes in a copy of the frame from the payload offset, or from at when given; callers
// keep at plus the byte count inside the frame.
Frame WithPayload(Frame f, const std::vector<std::uint8_t>& bytes,
                  std::size_t at = kPayloadOffset) {
    for (std::size_t i = 0; i < bytes.size(); ++i) f[at + i] = bytes[i];
    return f;
}

// In this frame bytes 8 to 11 decode as two big-endian signed 16-bit values, FF FE as -2 and 01 2C
// as 300, while the seat byte 0x24 keeps only its low nibble, 4.
TEST(FrameCodec, ValuesAreLowBytesExceptInCommand17) {
    Frame f = ServerFrame(cmd::kResultItems, 0x24);
    f[8] = 0xFF;
    f[9] = 0xFE;
    f[10] = 0x01;
    f[11] = 0x2C;
    FrameHeader h = DecodeHeader(f);
    EXPECT_EQ(h.value[0], -2);
    EXPECT_EQ(h.value[1], 300);
    EXPECT_EQ(h.seat, 4);  // seat byte 0x24: low nibble only

    // Byte 3 is the command; once it is 5, each value is only its low byte, so the same FF FE
    // reads as 254.
    f[3] = 5;
    h = DecodeHeader(f);
    EXPECT_EQ(h.value[0], 254);
    EXPECT_EQ(h.value[1], 0x2C);
}

// Encoding puts the command at byte 3, byte5, seat and byte7 at bytes 5 to 7, and each value as
// two big-endian bytes from offset 8: -1 becomes FF FF, 300 becomes 01 2C and 0x2045 becomes 20
// 45.
TEST(FrameCodec, OutgoingValuesAreBigEndianTwosComplement) {
    FrameHeader h;
    h.command = 7;
    h.byte5 = 0xAB;
    h.seat = 8;
    h.byte7 = 0xCD;
    h.value = {-1, 300, 0x2000 | 0x45, 0};
    const Frame f = EncodeHeader(h);
    EXPECT_EQ(f[2], 0);
    EXPECT_EQ(f[3], 7);
    EXPECT_EQ(f[5], 0xAB);
    EXPECT_EQ(f[6], 8);
    EXPECT_EQ(f[7], 0xCD);
    EXPECT_EQ(f[8], 0xFF);
    EXPECT_EQ(f[9], 0xFF);
    EXPECT_EQ(f[10], 0x01);
    EXPECT_EQ(f[11], 0x2C);
    EXPECT_EQ(f[12], 0x20);
    EXPECT_EQ(f[13], 0x45);
}

// The first 171 bytes arrive as 100 and then 71; they wait unread in the ring and no frame is
// available until the rest has come.
TEST(FrameCodec, SplitFrameIsParsedOnlyWhenWholeAndTwoInOneChunkGiveTwo) {
    Harness h;
    Client& c = h.c();
    const Frame f = ServerFrame(cmd::kDraw, 2, {0x21});
    h.Arrive(std::span<const std::uint8_t>(f).first(100));
    EXPECT_FALSE(FrameAvailable(c));
    h.Arrive(std::span<const std::uint8_t>(f).subspan(100, 71));  // odd-sized chunk
    EXPECT_FALSE(FrameAvailable(c));
    EXPECT_EQ(c.frames.ReceiveRing.Unread(), 171u);
    h.Arrive(std::span<const std::uint8_t>(f).subspan(171));
    ASSERT_TRUE(FrameAvailable(c));
    ParseFrame(c);
    EXPECT_EQ(c.frames.Header.command, 5);
    EXPECT_EQ(c.frames.Header.value[0], 0x21);

    // Two frames in one chunk: after the first ParseFrame the second is still available, after the
    // second nothing is.
    std::vector<std::uint8_t> two(f.begin(), f.end());
    two.insert(two.end(), f.begin(), f.end());
    h.Arrive(two);
    ParseFrame(c);
    ASSERT_TRUE(FrameAvailable(c));
    ParseFrame(c);
    EXPECT_FALSE(FrameAvailable(c));
}

// Between hands the rings go back to position 0. Bytes already received are part of the stream:
// a frame cut by the reset is whole afterwards and every later frame is read where it starts.
TEST(FrameCodec, ARingRewindBetweenHandsKeepsAHalfReceivedFrameAndQueuedFrames) {
    Harness h;
    Client& c = h.c();
    // Somewhere in the ring, past its start and with a wrap to come.
    for (int k = 0; k < 127; ++k) {
        h.Arrive(ServerFrame(cmd::kKeepAlive));
        ParseFrame(c);
    }
    const Frame chat = ServerFrame(cmd::kChat, 2);
    const Frame ready = ServerFrame(cmd::kReady, 3);
    h.Arrive(std::span<const std::uint8_t>(chat).first(100));
    SendFrame(c, FrameHeader{.command = cmd::kReady});
    // The rewind must keep both the 100 half-received bytes, now at read position 0, and the ready
    // frame already queued for sending.
    PrepareNextHand(c, true);
    EXPECT_EQ(c.frames.ReceiveRing.ReadPosition(), 0u);
    EXPECT_EQ(c.frames.ReceiveRing.Unread(), 100u);
    ASSERT_TRUE(OutgoingFramePending(c)) << "the queued ready frame was dropped";
    EXPECT_EQ(TakeOutgoingFrame(c)[3], cmd::kReady);

    h.Arrive(std::span<const std::uint8_t>(chat).subspan(100));
    h.Arrive(ready);
    for (const int expected : {cmd::kChat, cmd::kReady}) {
        ASSERT_TRUE(FrameAvailable(c));
        ParseFrame(c);
        EXPECT_EQ(c.frames.Header.command, expected);
        // The parsed frame is compared byte for byte, so the partial bytes must survive the rewind
        // intact and the next frame must start right after the chat frame.
        EXPECT_EQ(c.frames.CurrentFrame, expected == cmd::kChat ? chat : ready);
    }
    EXPECT_FALSE(FrameAvailable(c));
}

// Bytes 260 and 261 of a parsed frame become the echo pair, and the next frame sent carries them
// at the same offsets.
TEST(FrameCodec, EchoPairFollowsTheLatestParsedFrameIntoSentFrames) {
    Harness h;
    Client& c = h.c();
    Frame f = ServerFrame(8);
    f[260] = 0x12;
    f[261] = 0x34;
    h.Arrive(f);
    ParseFrame(c);
    EXPECT_EQ(c.frames.EchoPair[0], 0x12);
    EXPECT_EQ(c.frames.EchoPair[1], 0x34);
    SendFrame(c, FrameHeader{.command = 24});
    const Frame sent = TakeOutgoingFrame(c);
    EXPECT_EQ(sent[260], 0x12);
    EXPECT_EQ(sent[261], 0x34);
}

// All three frames are queued before any is parsed. Seat bit 4 fills SeatText[2] and seat bit 1
// fills SeatText[0]; a zero byte ends a name piece, so the 'x' after it is dropped, and the second
// frame's "ice" extends "al" to the full name.
TEST(FrameCodec, MatchPlayerNamesExtendTheSeatText) {
    Harness h;
    Client& c = h.c();
    h.Arrive(WithPayload(ServerFrame(cmd::kMatchPlayer, 4), {'a', 'l', 0, 'x'}));
    h.Arrive(WithPayload(ServerFrame(cmd::kMatchPlayer, 4), {'i', 'c', 'e'}));
    h.Arrive(WithPayload(ServerFrame(cmd::kMatchPlayer, 1), std::vector<std::uint8_t>(16, 'z')));
    ParseFrame(c);
    ParseFrame(c);
    ParseFrame(c);
    EXPECT_EQ(c.frames.SeatText[2], "alice");
    EXPECT_EQ(c.frames.SeatText[0],
              std::string(16, 'z'));  // 16 bytes at most, no terminator needed
}

// Chat text is read from offset 16 up to the first zero byte.
TEST(FrameCodec, ChatTextDecodingStopsAtZeroAndTakesTheTrailAt216) {
    Harness h;
    Client& c = h.c();
    h.Arrive(WithPayload(ServerFrame(cmd::kChat, 2), {'A', 'B'}));
    ParseFrame(c);
    EXPECT_EQ(c.frames.ReceivedChatText, "AB");

    // 99 ASCII bytes then 你 (GBK C4 E3) with its lead byte at offset 215.
    Frame f = ServerFrame(cmd::kChat, 2);
    for (std::size_t i = 16; i < 215; ++i) f[i] = 'x';
    f[215] = 0xC4;
    f[216] = 0xE3;
    h.Arrive(f);
    ParseFrame(c);
    // The expected text is the filler bytes from offset 16 to 214 followed by the whole decoded
    // pair, so a lead byte at 215 still takes its trail byte from 216.
    EXPECT_EQ(c.frames.ReceivedChatText, std::string(199, 'x') + "你");
}

// 0x81 followed by 0x20 is no valid pair, and both bytes together become a single '?', giving
// "a?b".
TEST(FrameCodec, ChatTextOfAnInvalidPairBecomesAQuestionMark) {
    Harness h;
    h.Arrive(WithPayload(ServerFrame(cmd::kChat, 2), {'a', 0x81, 0x20, 'b'}));
    ParseFrame(h.c());
    EXPECT_EQ(h.c().frames.ReceivedChatText, "a?b");
}

// A case for outgoing chat: the text to send, the bytes expected from offset 16, and the first
// offset from which every byte up to 259 must be zero.
struct ChatCase {
    std::string text;
    std::vector<std::uint8_t> bytes;  // expected at offset 16 onwards
    std::size_t end;                  // first offset that must be zero
};

class OutgoingChat : public ::testing::TestWithParam<ChatCase> {};

// Sending command 19 encodes OutgoingChatText into the frame from offset 16 and clears the text
// once it is queued.
TEST_P(OutgoingChat, IsEncodedInGbkAndCutAt100Characters) {
    Harness h;
    Client& c = h.c();
    c.frames.OutgoingChatText = GetParam().text;
    ASSERT_TRUE(SendFrame(c, FrameHeader{.command = 19, .seat = 1}));
    EXPECT_TRUE(c.frames.OutgoingChatText.empty());
    const Frame f = TakeOutgoingFrame(c);
    const auto& want = GetParam().bytes;
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(f[16 + i], want[i]) << "offset " << 16 + i;
    for (std::size_t i = GetParam().end; i < 260; ++i) ASSERT_EQ(f[i], 0) << "offset " << i;
}

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// "hi 你好" is three ASCII bytes plus two GBK pairs, seven bytes ending at 23; the euro sign is the
// single byte 0x80 and the emoji, absent from GBK, becomes '?', so zeros start at 20; 101 'x' are
// cut to 100, zeros from 116; 101 two-byte characters keep 100, so zeros start at 16 + 200 = 216.
INSTANTIATE_TEST_SUITE_P(
    Texts, OutgoingChat,
    ::testing::Values(
        ChatCase{"hi 你好", {'h', 'i', ' ', 0xC4, 0xE3, 0xBA, 0xC3}, 23},
        ChatCase{"a€😀b", {'a', 0x80, '?', 'b'}, 20},  // the euro sign is 0x80 in code page 936
        ChatCase{Repeat("x", 101), std::vector<std::uint8_t>(100, 'x'), 116},
        ChatCase{Repeat("你", 101), {}, 216}));

// One hundred two-byte characters occupy 16 to 215, the last pair at 214 and 215, with 216 still
// zero.
TEST(OutgoingChat, HundredTwoByteCharactersFillTheTextAreaExactly) {
    Harness h;
    Client& c = h.c();
    c.frames.OutgoingChatText = Repeat("好", 100);
    SendFrame(c, FrameHeader{.command = 19});
    const Frame f = TakeOutgoingFrame(c);
    EXPECT_EQ(f[214], 0xBA);
    EXPECT_EQ(f[215], 0xC3);
    EXPECT_EQ(f[216], 0);
}

// With no text SendFrame returns false, queues nothing and leaves the Send tick slot unarmed.
TEST(OutgoingChat, AnEmptyTextQueuesNothing) {
    Harness h;
    Client& c = h.c();
    EXPECT_FALSE(SendFrame(c, FrameHeader{.command = 19}));
    EXPECT_FALSE(OutgoingFramePending(c));
    EXPECT_FALSE(SlotOf(c, TickSlotId::Send).armed);
}

// Each frame's value[0] lands in byte 9, so reading i back from f[9] shows the 127 frames leave in
// the order they were queued, and the refused 999 overwrote none of them.
TEST(SendRing, KeepsOneHundredTwentySevenFramesInOrderAndRefusesMoreWithoutOverwriting) {
    Harness h;
    Client& c = h.c();
    for (int i = 0; i < 127; ++i) {
        ASSERT_TRUE(
            SendFrame(c, FrameHeader{.command = 2, .value = {static_cast<std::int16_t>(i)}}));
    }
    EXPECT_FALSE(SendFrame(c, FrameHeader{.command = 2, .value = {999}}));
    EXPECT_EQ(c.frames.refusedFrames, 1u);
    EXPECT_FALSE(h.process.logs.empty());
    for (int i = 0; i < 127; ++i) {
        ASSERT_TRUE(OutgoingFramePending(c));
        const Frame f = TakeOutgoingFrame(c);
        ASSERT_EQ(f[9], i);
    }
    EXPECT_FALSE(OutgoingFramePending(c));
    // Room again once frames have gone out.
    EXPECT_TRUE(SendFrame(c, FrameHeader{.command = 2}));
}

// The receive ring holds at most kRingSize - 1 unread bytes; one byte more terminates the process
// and posts exactly one message, a restore command to the lobby window.
TEST(ReceiveRing, OverflowRestoresTheLobbyAndTerminates) {
    Harness h;
    Client& c = h.c();
    std::vector<std::uint8_t> bytes(kRingSize - 1, 0);
    h.Arrive(bytes);
    EXPECT_FALSE(h.process.terminated);
    EXPECT_EQ(c.frames.ReceiveRing.Unread(), kRingSize - 1);
    const std::uint8_t one = 0;
    h.Arrive(std::span(&one, 1));
    EXPECT_TRUE(h.process.terminated);
    EXPECT_TRUE(c.terminated);
    ASSERT_EQ(h.bus.posted.size(), 1u);
    EXPECT_EQ(h.bus.posted[0].first, "Dalmoor");
    EXPECT_EQ(h.bus.posted[0].second.message, kSysCommand);
    EXPECT_EQ(h.bus.posted[0].second.wParam, kScRestore);
}

// ResetRings drops unread frames in both rings and puts the receive write position and the send
// read position back to 0.
TEST(Rings, ResetDropsWhatBothHold) {
    Harness h;
    Client& c = h.c();
    h.Arrive(ServerFrame(cmd::kDraw));
    SendFrame(c, FrameHeader{.command = 2});
    ResetRings(c);
    EXPECT_FALSE(FrameAvailable(c));
    EXPECT_FALSE(OutgoingFramePending(c));
    EXPECT_EQ(c.frames.ReceiveRing.WritePosition(), 0u);
    EXPECT_EQ(c.frames.SendRing.ReadPosition(), 0u);
}

}  // namespace
}  // namespace tarvex
