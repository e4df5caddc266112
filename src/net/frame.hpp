#pragma once
// The 272-byte frame of the game protocol and its decoded header.
#include <array>
#include <cstddef>
#include <cstdint>

namespace tarvex {

inline constexpr std::size_t kFrameSize = 272;
inline constexpr std::size_t kPayloadOffset = 16;
inline constexpr std::size_t kEchoOffset = 260;
inline constexpr std::size_t kChatTextEnd = 216;  // the chat text lies in 16..215
inline constexpr std::size_t kMaxChatCharacters = 100;

using Frame = std::array<std::uint8_t, kFrameSize>;

struct FrameHeader {
    std::int16_t command = 0;
    std::uint8_t byte5 = 0;
    std::uint8_t seat = 0;
    std::uint8_t byte7 = 0;
    std::array<std::int16_t, 4> value{};
};

// Commands of both directions, as they travel in byte 3.
namespace cmd {
inline constexpr int kDeal = 1;
inline constexpr int kDiscard = 2;
inline constexpr int kMatchPlayer = 3;
inline constexpr int kNewHand = 4;
inline constexpr int kDraw = 5;
inline constexpr int kOffer = 6;
inline constexpr int kClaim = 7;
inline constexpr int kHandResult = 9;
inline constexpr int kWildTile = 14;
inline constexpr int kReveal = 15;
inline constexpr int kSeatStatus = 16;
inline constexpr int kResultItems = 17;
inline constexpr int kLogin = 18;
inline constexpr int kChat = 19;
inline constexpr int kSeated = 20;
inline constexpr int kPlayerLeft = 21;
inline constexpr int kTableClosed = 22;
inline constexpr int kReady = 23;
inline constexpr int kKeepAlive = 24;
inline constexpr int kReconnectLogin = 28;
inline constexpr int kReconnectReply = 29;
inline constexpr int kRestoreSeat = 40;
inline constexpr int kRestoreHeader = 41;
}  // namespace cmd

// Bytes of a frame at fixed offsets, bounds-checked so that a handler's mistake is a caught fault.
std::uint8_t FrameByte(const Frame& frame, std::size_t offset);

}  // namespace tarvex
