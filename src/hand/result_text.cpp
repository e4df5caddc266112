/*
 * Writes result amounts in decimal, adds them held at the 64-bit ends, and left-pads text by its
 * CountCharacters length rather than its byte count.
 */
#include "hand/result_text.hpp"

#include <cstdint>

#include "net/gbk_codec.hpp"

namespace tarvex {

std::string FormatAmount(std::int64_t value) {
    return std::to_string(value);
}

std::int64_t AddAmounts(std::int64_t a, std::int64_t b, bool* held) {
    std::int64_t sum = 0;
    const bool over = __builtin_add_overflow(a, b, &sum);
    if (held != nullptr) *held = over;
    if (!over) return sum;
    // Overflow goes the way b points: INT64_MAX + 1 gives INT64_MAX.
    return b > 0 ? INT64_MAX : INT64_MIN;
}

std::string RightAligned(std::string_view text, std::size_t width) {
    const std::size_t length = CountCharacters(text);
    std::string out;
    if (length < width) out.assign(width - length, ' ');
    out += text;
    return out;
}

}  // namespace tarvex
