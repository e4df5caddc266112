/*
 * Helpers for building, filling, reading and logging the simulator's frames. MakeFrame and Header
 * go through the shared header codec. The Put and Read helpers handle fixed-offset payload fields:
 * integers are little-endian and text is zero-terminated. DescribeFrame turns a frame into one log
 * line, with the header fields first and then the fields chosen by the command number.
 */
#include "frames.hpp"

#include <cstdio>

#include "net/frame_codec.hpp"
#include "tiles.hpp"

namespace tablesim {

// Only single-bit masks map to a seat, 1 to seat 0 up to 8 to seat 3. Zero, or a mask with several
// bits set, gives -1.
int SeatOfBit(int bit) {
    switch (bit) {
        case 1:
            return 0;
        case 2:
            return 1;
        case 4:
            return 2;
        case 8:
            return 3;
        default:
            return -1;
    }
}

Frame MakeFrame(int command, std::uint8_t seat, int v0, int v1, int v2, int v3, std::uint8_t byte5,
                std::uint8_t byte7) {
    FrameHeader h;
    h.command = static_cast<std::int16_t>(command);
    h.seat = seat;
    h.byte5 = byte5;
    h.byte7 = byte7;
    h.value = {static_cast<std::int16_t>(v0), static_cast<std::int16_t>(v1),
               static_cast<std::int16_t>(v2), static_cast<std::int16_t>(v3)};
    return tarvex::EncodeHeader(h);
}

FrameHeader Header(const Frame& frame) {
    return tarvex::DecodeHeader(frame);
}

// Copies at most maxBytes and never past the end of the frame, and adds no terminator. Bytes of
// the field after the copied ones keep their old values, so a shorter string stays terminated only
// if those bytes were zero.
void PutBytes(Frame& frame, std::size_t offset, std::size_t maxBytes, std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size() && i < maxBytes && offset + i < frame.size(); ++i) {
        frame[offset + i] = static_cast<std::uint8_t>(bytes[i]);
    }
}

void PutU64(Frame& frame, std::size_t offset, std::uint64_t value) {
    // Least significant byte first. at() throws std::out_of_range instead of writing past the
    // frame.
    for (int i = 0; i < 8; ++i) frame.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

void PutI32(Frame& frame, std::size_t offset, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) frame.at(offset + i) = static_cast<std::uint8_t>(u >> (8 * i));
}

std::string ReadBytes(const Frame& frame, std::size_t offset, std::size_t maxBytes) {
    std::string out;
    // Stops at the first zero byte, after maxBytes, or at the end of the frame, whichever comes
    // first. An unterminated field is cut at maxBytes.
    for (std::size_t i = offset; i < offset + maxBytes && i < frame.size() && frame[i] != 0; ++i) {
        out.push_back(static_cast<char>(frame[i]));
    }
    return out;
}

std::uint64_t ReadU64(const Frame& frame, std::size_t offset) {
    std::uint64_t v = 0;
    // Reads from the highest byte down, so the shifts rebuild the little-endian order that PutU64
    // writes.
    for (int i = 7; i >= 0; --i) v = (v << 8) | frame.at(offset + i);
    return v;
}

std::uint16_t RawValue(const Frame& frame, int k) {
    // Unlike the payload integers, the four header values are big-endian at bytes 8 to 15, with
    // value k at 8 + 2k. There is no bounds check, so the frame must hold at least 16 bytes. Bytes
    // FF FE give 0xFFFE, which the callers cast to -2.
    return static_cast<std::uint16_t>((frame[8 + 2 * k] << 8) | frame[9 + 2 * k]);
}

std::string ToGbk(const tarvex::GbkCodec& gbk, std::string_view utf8) {
    return gbk.Encode(utf8);
}

namespace {

const char* CommandName(int c) {
    switch (c) {
        case 1:
            return "deal";
        case 2:
            return "discard";
        case 3:
            return "match-player";
        case 4:
            return "new-hand";
        case 5:
            return "draw";
        case 6:
            return "offer";
        case 7:
            return "claim";
        case 9:
            return "hand-result";
        case 14:
            return "wild";
        case 15:
            return "reveal";
        case 16:
            return "seat-status";
        case 17:
            return "result-items";
        case 18:
            return "login";
        case 19:
            return "chat";
        case 20:
            return "seated";
        case 21:
            return "player-left";
        case 22:
            return "table-closed";
        case 23:
            return "ready";
        case 24:
            return "keep-alive";
        case 28:
            return "reconnect-login";
        case 29:
            return "reconnect-reply";
        case 40:
            return "restore-seat";
        case 41:
            return "restore-header";
        default:
            return "unknown";
    }
}

std::string Tiles(const Frame& f, std::initializer_list<int> ks) {
    std::string out;
    for (int k : ks) {
        // Only the low byte of each value is the tile; zero prints as -.
        const auto t = static_cast<Tile>(RawValue(f, k) & 0xFF);
        if (!out.empty()) out += ' ';
        out += t == 0 ? "-" : TileName(t);
    }
    return out;
}

std::string Gbk(const tarvex::GbkCodec& gbk, const Frame& f, std::size_t off, std::size_t n) {
    return gbk.Decode(ReadBytes(f, off, n));
}

}  // namespace

std::string DescribeFrame(const Frame& f, const tarvex::GbkCodec& gbk) {
    const int c = f[3];
    char head[160];
    std::snprintf(head, sizeof head, "cmd=%d %s seat=0x%x b5=%d b7=%d v=%d,%d,%d,%d", c,
                  CommandName(c), f[6], f[5], f[7], static_cast<std::int16_t>(RawValue(f, 0)),
                  static_cast<std::int16_t>(RawValue(f, 1)),
                  static_cast<std::int16_t>(RawValue(f, 2)),
                  static_cast<std::int16_t>(RawValue(f, 3)));
    std::string out = head;
    switch (c) {
        case 1:
            out += " tiles=" + Tiles(f, {0, 1, 2, 3});
            break;
        case 2:
        case 5:
            out += " tile=" + Tiles(f, {3});
            break;
        case 7:
            out += " tiles=" + Tiles(f, {1, 2, 3});
            break;
        case 14:
            out += " wild=" + Tiles(f, {2}) + " indicator=" + Tiles(f, {3});
            break;
        case 15: {
            // The four values are listed last to first. Then come five raw tile bytes from offset
            // 16, each followed by a space.
            out += " tiles=" + Tiles(f, {3, 2, 1, 0}) + " next=";
            for (int i = 16; i < 21; ++i) out += (f[i] ? TileName(f[i]) : "-") + " ";
            break;
        }
        case 3:
        case 21:
        case 23:
            out += " name=" + ReadBytes(f, 16, 16);
            break;
        case 18:
        case 28:
            // A frame with nothing at 32 and a nonzero byte 15 is printed as a url from offset 16.
            // Any other frame prints a name and the bytes at 260 and 261, so the frame must be at
            // least 262 bytes long.
            if (ReadBytes(f, 32, 64).empty() && f[15] != 0) {
                out += " url=" + ReadBytes(f, 16, 100);
            } else {
                out += " name=" + ReadBytes(f, 16, 16) + " echo=" + std::to_string(f[260]) + "," +
                       std::to_string(f[261]);
            }
            break;
        case 19:
        case 22:
            // Text fields are GBK and are decoded for the log. The name fields of commands 3, 21
            // and 23, and the login at 168, are printed as raw bytes.
            out += " text=" + Gbk(gbk, f, 16, 200);
            break;
        case 20:
            out += " login=" + ReadBytes(f, 168, 16) + " nick=" + Gbk(gbk, f, 16, 32) +
                   " title=" + Gbk(gbk, f, 184, 24) + " level=" + Gbk(gbk, f, 112, 16) +
                   " balance=" + std::to_string(ReadU64(f, 96)) +
                   " ready=" + std::to_string(f[208]);
            break;
        case 9:
            out += " score=" + std::to_string(ReadU64(f, 16));
            break;
        case 17:
            // An entry with a zero amount and an empty level adds nothing to the line.
            if (ReadU64(f, 16) != 0 || f[24] != 0) {
                out +=
                    " amount=" + std::to_string(ReadU64(f, 16)) + " level=" + Gbk(gbk, f, 24, 16);
            }
            break;
        case 40: {
            out += " hand=";
            std::string melds;
            // Scans 24 two-byte entries from offset 16. A high nibble of 1 in the first byte puts
            // the second byte in the hand, printed as ? when it is zero; a nibble of 2 puts it in
            // the melds; any other entry is skipped. The melds print after the hand.
            for (int i = 16; i < 64; i += 2) {
                if ((f[i] & 0xF0) == 0x10) out += (f[i + 1] ? TileName(f[i + 1]) : "?") + " ";
                if ((f[i] & 0xF0) == 0x20) melds += TileName(f[i + 1]) + " ";
            }
            out += "melds=" + melds;
            break;
        }
        default:
            break;
    }
    return out;
}

}  // namespace tablesim
