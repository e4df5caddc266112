/*
 * Decodes the fixed-offset fields of a seating frame into a SeatProfile. Little-endian readers
 * turn 8-byte fields into doubles or into a signed coin balance held at its top, and turn 4-byte
 * fields into counts that throw above the signed range. Text fields stop at their first zero byte
 * and are decoded either byte by byte into UTF-8 or as GBK. AvatarIndex and MoneyText turn profile
 * fields into display values.
 */
#include "net/seat_profile.hpp"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "net/gbk_codec.hpp"

namespace tarvex {
namespace {

// Little-endian: the byte at offset is the lowest. Example: bytes 01 02 then zeros give 0x0201 =
// 513.
std::uint64_t Unsigned64(const Frame& frame, std::size_t offset) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < 8; ++i)
        value |= std::uint64_t{FrameByte(frame, offset + i)} << (8 * i);
    return value;
}

// Converted to double, so values above 2^53 can lose their lowest digits.
double Amount(const Frame& frame, std::size_t offset) {
    return static_cast<double>(Unsigned64(frame, offset));
}

// The balance, exact; beyond the signed 64-bit range it is held at its top.
std::int64_t Coins(const Frame& frame, std::size_t offset) {
    const std::uint64_t value = Unsigned64(frame, offset);
    return value > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX
                                                         : static_cast<std::int64_t>(value);
}

// Little-endian like Unsigned64. Example: FF FF FF 7F gives INT32_MAX, while FF FF FF FF
// (4294967295) throws.
std::int32_t Count(const Frame& frame, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= std::uint32_t{FrameByte(frame, offset + i)} << (8 * i);
    if (value > 0x7FFFFFFFu) throw std::out_of_range("profile count out of range");
    return static_cast<std::int32_t>(value);
}

}  // namespace

// Each byte becomes one character through AppendUtf8; a field with no zero byte uses all length
// bytes.
std::string AsciiField(const Frame& frame, std::size_t offset, std::size_t length) {
    std::string text;
    for (std::size_t i = offset; i < offset + length; ++i) {
        const std::uint8_t b = FrameByte(frame, i);
        if (b == 0) break;
        AppendUtf8(b, text);
    }
    return text;
}

std::string GbkField(const Frame& frame, std::size_t offset, std::size_t length,
                     const GbkCodec& gbk) {
    // Finds the end first, then decodes only the bytes before it as one span taken from
    // frame.data().
    std::size_t end = offset;
    while (end < offset + length && FrameByte(frame, end) != 0) ++end;
    return gbk.Decode(std::span<const std::uint8_t>(frame.data() + offset, end - offset));
}

std::string SeatingLoginName(const Frame& frame) {
    return AsciiField(frame, 168, 16);
}

// Byte 208, skipped here, is the ready mark that HandleSeating reads through kReadyMarkOffset.
SeatProfile ParseSeatProfile(const Frame& frame, const GbkCodec& gbk) {
    SeatProfile p;
    p.Nickname = GbkField(frame, 16, 32, gbk);
    p.AvatarCode = AsciiField(frame, 48, 16);
    // An empty avatar code falls back to m1, as in AvatarIndex.
    if (p.AvatarCode.empty()) p.AvatarCode = "m1";
    p.Sex = FrameByte(frame, 64);
    p.Location = GbkField(frame, 72, 8, gbk);
    p.Points = Amount(frame, 80);
    p.Credit = Amount(frame, 88);
    p.Balance = Coins(frame, 96);
    p.ExtraAmount1 = Amount(frame, 104);
    p.LevelText = GbkField(frame, 112, 16, gbk);
    p.ExtraAmount2 = Amount(frame, 128);
    p.ExtraAmount3 = Amount(frame, 136);
    p.ExtraAmount4 = Amount(frame, 144);
    p.Logins = Count(frame, 152);
    p.Disconnects = Count(frame, 156);
    p.Wins = Count(frame, 160);
    p.Losses = Count(frame, 164);
    p.LoginName = SeatingLoginName(frame);
    p.Title = GbkField(frame, 184, 24, gbk);
    p.VoicePart1 = AsciiField(frame, 210, 8);
    p.VoicePart2 = AsciiField(frame, 218, 8);
    p.LastAmount = Amount(frame, 226);
    return p;
}

// Example: "w3" gives 3 − 1 = 2, plus 10 = 12. "m10" gives 10·1 + 0 − 1 = 9. "m0" gives −1, which
// is clamped to 0. Non-digit characters count as 0.
int AvatarIndex(std::string_view code) {
    if (code.empty()) code = "m1";
    auto digit = [&](std::size_t i) {
        const char c = code[i];
        return c >= '0' && c <= '9' ? c - '0' : 0;
    };
    int k = 0;
    if (code.size() == 2) {
        k = digit(1) - 1;
    } else if (code.size() == 3) {
        k = 10 * digit(1) + digit(2) - 1;
    }
    // Codes of another length, and ranks outside 1..10, show the first avatar of the set.
    if (k >= 10 || k < 0) k = 0;
    // Only a leading 'w' picks the second set; any other first letter keeps 0..9.
    if (code.front() == 'w') k += 10;
    return k;
}

std::string MoneyText(std::int64_t amount) {
    return std::to_string(amount) + "金币";
}

}  // namespace tarvex
