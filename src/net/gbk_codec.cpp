/*
 * Converts text between GBK (code page 936) and UTF-8 with two iconv handles, one per direction,
 * opened once per codec. Each non-ASCII character goes through ConvertOne on its own. A character
 * iconv refuses therefore becomes a single '?' and the rest of the text survives. Encode and
 * CountCharacters share NextCodePoint, so both count one character per invalid byte.
 */
#include "net/gbk_codec.hpp"

#include <iconv.h>

#include <array>
#include <stdexcept>

namespace tarvex {
namespace {

iconv_t Handle(void* h) {
    return static_cast<iconv_t>(h);
}

// Converts one complete character; false when iconv refuses it.
bool ConvertOne(void* handle, const char* in, std::size_t inLen, std::string& out) {
    // Passing null input resets the handle's conversion state, so each character starts from the
    // initial state whatever came before.
    iconv(Handle(handle), nullptr, nullptr, nullptr, nullptr);
    std::array<char, 16> buffer{};
    char* src = const_cast<char*>(in);
    char* dst = buffer.data();
    std::size_t dstLeft = buffer.size();
    // Nothing is appended on failure, because output is copied only after all input was consumed.
    // An inLen above zero means iconv stopped partway.
    if (iconv(Handle(handle), &src, &inLen, &dst, &dstLeft) == static_cast<std::size_t>(-1) ||
        inLen != 0) {
        return false;
    }
    out.append(buffer.data(), buffer.size() - dstLeft);
    return true;
}

}  // namespace

GbkCodec::GbkCodec() : toUtf8_(iconv_open("UTF-8", "CP936")), toGbk_(iconv_open("CP936", "UTF-8")) {
    // iconv_open reports failure as the handle (iconv_t)-1.
    const auto failed = reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)
    if (toUtf8_ == failed || toGbk_ == failed) {
        throw std::runtime_error("the C library has no GBK (CP936) converter");
    }
}

GbkCodec::~GbkCodec() {
    iconv_close(Handle(toUtf8_));
    iconv_close(Handle(toGbk_));
}

void GbkCodec::DecodeCharacter(std::uint8_t lead, std::uint8_t trail, bool twoBytes,
                               std::string& out) const {
    if (!twoBytes) {
        if (lead < 0x80) {
            out.push_back(static_cast<char>(lead));
            return;
        }
        const char single = static_cast<char>(lead);
        if (!ConvertOne(toUtf8_, &single, 1, out)) out.push_back('?');
        return;
    }
    const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    if (!ConvertOne(toUtf8_, pair, 2, out)) out.push_back('?');
}

std::string GbkCodec::Decode(std::span<const std::uint8_t> gbk) const {
    std::string out;
    // Reserving one and a half times the input fits the usual case of two GBK bytes becoming three
    // UTF-8 bytes.
    out.reserve(gbk.size() * 3 / 2);
    for (std::size_t i = 0; i < gbk.size(); ++i) {
        const std::uint8_t b = gbk[i];
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
        } else if (i + 1 < gbk.size()) {
            // Any byte of 0x80 or more takes the next byte as its trail, whether or not it is a
            // valid one. iconv decides, and a refused pair becomes one '?'.
            DecodeCharacter(b, gbk[i + 1], true, out);
            ++i;
        } else {
            // A lead byte at the very end has no trail and is tried alone.
            DecodeCharacter(b, 0, false, out);
        }
    }
    return out;
}

std::string GbkCodec::Decode(std::string_view gbk) const {
    return Decode(std::span(reinterpret_cast<const std::uint8_t*>(gbk.data()), gbk.size()));
}

std::string GbkCodec::Encode(std::string_view utf8, std::size_t maxCharacters) const {
    std::string out;
    std::size_t pos = 0;
    std::size_t characters = 0;
    // ASCII, converted and unconvertible characters all count toward maxCharacters.
    while (pos < utf8.size() && characters < maxCharacters) {
        const std::size_t start = pos;
        const char32_t cp = NextCodePoint(utf8, pos);
        ++characters;
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp == 0xFFFD || !ConvertOne(toGbk_, utf8.data() + start, pos - start, out)) {
            out.push_back('?');
        }
    }
    return out;
}

char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int length = 0;
    char32_t cp = 0;
    // Lead patterns 110xxxxx, 1110xxxx and 11110xxx give 2, 3 and 4 bytes. A continuation byte, or
    // 0xF8 and above, is invalid.
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
    } else {
        // Every invalid case advances by one byte only, so the next byte is examined again as a
        // possible lead.
        ++pos;
        return 0xFFFD;
    }
    if (pos + length > text.size()) {
        ++pos;
        return 0xFFFD;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char c = byte(pos + k);
        if ((c & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms: C0 80 decodes to 0, which is below kMinimum[2] = 0x80. Also rejects
    // code points past 0x10FFFF and UTF-16 surrogates.
    if (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return 0xFFFD;
    }
    pos += length;
    return cp;
}

void AppendUtf8(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        // Example: U+4E2D gives E4 B8 AD.
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::size_t CountCharacters(std::string_view utf8) {
    std::size_t pos = 0;
    std::size_t count = 0;
    while (pos < utf8.size()) {
        NextCodePoint(utf8, pos);
        ++count;
    }
    return count;
}

}  // namespace tarvex
