#pragma once
// Building and reading the frames the server exchanges, on top of the core's frame codec, and
// the one-line description of a frame that the trace writes.
#include <cstdint>
#include <string>
#include <string_view>

#include "net/frame.hpp"
#include "net/gbk_codec.hpp"

namespace tablesim {

using tarvex::Frame;
using tarvex::FrameHeader;
namespace cmd = tarvex::cmd;

inline std::uint8_t SeatBit(int seat) {
    return static_cast<std::uint8_t>(1u << seat);
}
// Seat number of a single seat bit, -1 for anything else.
int SeatOfBit(int bit);

Frame MakeFrame(int command, std::uint8_t seat, int v0 = 0, int v1 = 0, int v2 = 0, int v3 = 0,
                std::uint8_t byte5 = 0, std::uint8_t byte7 = 0);
FrameHeader Header(const Frame& frame);  // as a receiver decodes it

// Raw bytes (already encoded) written from offset, cut at maxBytes; the rest stays zero.
void PutBytes(Frame& frame, std::size_t offset, std::size_t maxBytes, std::string_view bytes);
void PutU64(Frame& frame, std::size_t offset, std::uint64_t value);  // little-endian
void PutI32(Frame& frame, std::size_t offset, std::int32_t value);   // little-endian
std::string ReadBytes(const Frame& frame, std::size_t offset, std::size_t maxBytes);  // to a zero
std::uint64_t ReadU64(const Frame& frame, std::size_t offset);
// The full 16-bit value k (big-endian), whatever the command; tagged tiles need the high byte.
std::uint16_t RawValue(const Frame& frame, int k);

// Texts that travel as GBK. Only the server encodes them; the codec is the core's.
std::string ToGbk(const tarvex::GbkCodec& gbk, std::string_view utf8);

std::string DescribeFrame(const Frame& frame, const tarvex::GbkCodec& gbk);

}  // namespace tablesim
