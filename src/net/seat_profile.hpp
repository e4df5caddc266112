#pragma once
// The profile of a seated player, one per view, filled from the seating frame (command 20), and
// the per-table seating counters.
// Settlement adds each hand's money to the balance and points and counts wins and losses.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/flags.hpp"
#include "net/frame.hpp"

namespace tarvex {

class GbkCodec;

struct SeatProfile {
    std::string Nickname;
    std::string AvatarCode;
    std::uint8_t Sex = 0;  // 1 male, 0 female
    std::string Location;
    double Points = 0;
    double Credit = 0;
    std::int64_t Balance = 0;  // whole coins, exact
    double ExtraAmount1 = 0;
    std::string LevelText;  // replaced by the result frames of a hand
    double ExtraAmount2 = 0;
    double ExtraAmount3 = 0;
    double ExtraAmount4 = 0;
    std::int32_t Logins = 0;
    std::int32_t Disconnects = 0;
    std::int32_t Wins = 0;
    std::int32_t Losses = 0;
    std::string LoginName;
    std::string Title;
    std::string VoicePart1;
    std::string VoicePart2;
    std::uint8_t VoiceNumber = 0;
    double LastAmount = 0;
};

struct SeatingState {
    std::array<Frame, 4> observerSlots{};  // an observer's seating frames; free while byte 3 is 0
    std::int16_t FillCounter = 0;
    Flag16 FillPending = kClear;
};

inline constexpr std::size_t kReadyMarkOffset = 208;
inline constexpr int kAvatarCount = 20;

// Reads the profile out of a seating frame. A count that does not fit a signed 32-bit number
// throws (a handler fault).
SeatProfile ParseSeatProfile(const Frame& frame, const GbkCodec& gbk);
// The login name of a seating frame (bytes 168..183).
std::string SeatingLoginName(const Frame& frame);
// Single-byte text from a fixed field, up to its first zero byte.
std::string AsciiField(const Frame& frame, std::size_t offset, std::size_t length);
// GBK text from a fixed field, up to its first zero byte, as UTF-8.
std::string GbkField(const Frame& frame, std::size_t offset, std::size_t length,
                     const GbkCodec& gbk);
// Avatar 0..19 of an avatar code: "m1".."m10" are 0..9, "w1".."w10" 10..19; an empty code
// counts as "m1".
int AvatarIndex(std::string_view code);
// The balance as the money label shows it: a whole decimal number and "金币".
std::string MoneyText(std::int64_t amount);

}  // namespace tarvex
