#pragma once
// GBK (code page 936) to and from the program's UTF-8 text, through iconv.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tarvex {

class GbkCodec {
  public:
    GbkCodec();
    ~GbkCodec();
    GbkCodec(const GbkCodec&) = delete;
    GbkCodec& operator=(const GbkCodec&) = delete;

    // Whole GBK text to UTF-8; a byte pair that is no GBK character becomes "?".
    std::string Decode(std::span<const std::uint8_t> gbk) const;
    std::string Decode(std::string_view gbk) const;
    // One character: a single byte below 0x80, or a lead and a trail byte. Appends UTF-8.
    void DecodeCharacter(std::uint8_t lead, std::uint8_t trail, bool twoBytes,
                         std::string& out) const;

    // UTF-8 to GBK; a character without a GBK code becomes "?" (0x3F). At most maxCharacters
    // characters are taken. Invalid UTF-8 bytes count as one unencodable character each.
    std::string Encode(std::string_view utf8, std::size_t maxCharacters = SIZE_MAX) const;

  private:
    void* toUtf8_;
    void* toGbk_;
};

// Splits UTF-8 into code points one at a time; an invalid byte comes out as U+FFFD and counts
// as one character.
char32_t NextCodePoint(std::string_view text, std::size_t& pos);
void AppendUtf8(char32_t codePoint, std::string& out);
std::size_t CountCharacters(std::string_view utf8);

}  // namespace tarvex
