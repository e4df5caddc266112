#pragma once
// How the result lists write their numbers and pad their columns.
#include <cstdint>
#include <string>
#include <string_view>

namespace tarvex {

// Plain decimal, every digit, no separators.
std::string FormatAmount(std::int64_t value);
// a + b, held at the ends of the 64-bit range instead of wrapping; `held` tells when it was.
std::int64_t AddAmounts(std::int64_t a, std::int64_t b, bool* held = nullptr);
// The text with spaces put in front up to `width` characters (nothing cut when longer).
std::string RightAligned(std::string_view text, std::size_t width);

// Reads bytes [offset, offset + 8) as a signed 64-bit little-endian integer.
template <typename Bytes>
std::int64_t ReadAmount64(const Bytes& bytes, std::size_t offset) {
    std::uint64_t raw = 0;
    for (std::size_t i = 8; i-- > 0;)
        raw = (raw << 8) | static_cast<std::uint8_t>(bytes.at(offset + i));
    return static_cast<std::int64_t>(raw);
}

}  // namespace tarvex
