#include "hand/result_text.hpp"

#include <charconv>
#include <cmath>

#include "net/gbk_codec.hpp"

namespace tarvex {

std::string FormatAmount(double value) {
    if (value == 0) return "0";  // never "-0"
    if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 9e15) {
        return std::to_string(static_cast<std::int64_t>(value));
    }
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::string RightAligned(std::string_view text, std::size_t width) {
    const std::size_t length = CountCharacters(text);
    std::string out;
    if (length < width) out.assign(width - length, ' ');
    out += text;
    return out;
}

}  // namespace tarvex
