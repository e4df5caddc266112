#pragma once
// The two byte rings, the frame being dispatched and the codec between frames and headers.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "net/byte_ring.hpp"
#include "net/frame.hpp"

namespace tarvex {

struct Client;

struct FrameState {
    ByteRing ReceiveRing;
    ByteRing SendRing;
    Frame CurrentFrame{};
    FrameHeader Header{};  // the one received header, overwritten by each parse
    std::array<std::uint8_t, 2> EchoPair{};
    std::array<std::string, 4> SeatText;  // by server seat 0..3
    std::string OutgoingChatText;         // UTF-8; consumed by the next chat frame
    std::string ReceivedChatText;         // UTF-8 text of the last chat frame parsed
    std::uint32_t refusedFrames = 0;      // frames SendFrame could not queue (ring full)
    std::uint32_t parsedFrames = 0;       // frames taken from ReceiveRing since start-up
};

// Decodes the header of a frame as a receiver does: V0..V3 are low bytes except in command 17.
FrameHeader DecodeHeader(const Frame& frame);
// Builds the frame of a header as a sender does (no chat text; echo pair left zero).
Frame EncodeHeader(const FrameHeader& header);

// Adds arriving bytes to the ReceiveRing. False when the ring cannot take them: frames would be
// lost, which the caller treats as fatal (kReceiveOverflow).
bool AppendReceived(Client& client, std::span<const std::uint8_t> bytes);
inline constexpr const char* kReceiveOverflow = "receive ring overflow";
// How many bytes the ReceiveRing can take now. The socket reads no more than this and leaves the
// rest to TCP until frames have been taken, so a server that sends faster than the table plays
// is slowed down, never fatal.
std::size_t ReceiveRoom(const Client& client);
bool FrameAvailable(const Client& client);
void ParseFrame(Client& client);
// Queues the frame of a header (for command 19 with OutgoingChatText). Returns false when
// nothing was queued: an empty chat text, or a full SendRing, which never overwrites a frame
// that has not been sent.
bool SendFrame(Client& client, const FrameHeader& header);
Frame TakeOutgoingFrame(Client& client);
bool OutgoingFramePending(const Client& client);
// Empties both rings: a new connection starts a new stream.
void ResetRings(Client& client);
// Puts both rings back at position 0 between hands, keeping every byte received and every frame
// queued: the stream goes on, so a frame half received before the reset is whole after it.
void RewindRings(Client& client);

}  // namespace tarvex
