/*
 * Encodes and decodes journal records. Each append writes the length and its inverted copy, then
 * the body (kind, time and payload), then a CRC-32 of the body, all little-endian. ReadJournal
 * checks the mark and then walks from record to record. It stops at the first record that is
 * short, has a bad length or fails its checksum, and reports how many bytes were good. The header
 * helpers write and parse the key=value text carried in the first record.
 */
#include "model/journal_format.hpp"

#include <algorithm>
#include <array>

namespace tarvex {
namespace {

// Builds the table for the reflected CRC-32 polynomial 0xEDB88320 at compile time, one entry for
// each byte value.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

// Writes the low `bytes` bytes of value, least significant first: 0x0109 in 2 bytes gives 09 01.
void PutLittle(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
    for (int k = 0; k < bytes; ++k) out.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
}

// Reads count bytes starting at `at` as a little-endian number; the callers check beforehand that
// those bytes exist.
std::uint64_t GetLittle(std::span<const std::uint8_t> bytes, std::size_t at, int count) {
    std::uint64_t value = 0;
    for (int k = 0; k < count; ++k)
        value |= static_cast<std::uint64_t>(bytes[at + static_cast<std::size_t>(k)]) << (8 * k);
    return value;
}

}  // namespace

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    // CRC-32: the register starts as all ones, each byte indexes the table, and the result is
    // inverted at the end.
    std::uint32_t c = 0xFFFFFFFFU;
    for (const std::uint8_t b : bytes) c = kCrcTable[(c ^ b) & 0xFFU] ^ (c >> 8);
    return c ^ 0xFFFFFFFFU;
}

void AppendJournalRecord(std::vector<std::uint8_t>& out, JournalKind kind, std::uint64_t micros,
                         std::span<const std::uint8_t> payload) {
    // The length counts the kind byte and 8 time bytes plus the payload. A 100-byte payload gives
    // length 109, stored as 109 followed by 109 ^ 0xFFFF. The payload cap keeps the length within
    // 16 bits.
    const std::size_t payloadSize = std::min(payload.size(), kJournalMaxPayload);
    const std::size_t length = 1 + 8 + payloadSize;
    PutLittle(out, length, 2);
    PutLittle(out, length ^ 0xFFFFU, 2);
    const std::size_t bodyStart = out.size();
    out.push_back(static_cast<std::uint8_t>(kind));
    PutLittle(out, micros, 8);
    out.insert(out.end(), payload.begin(),
               payload.begin() + static_cast<std::ptrdiff_t>(payloadSize));
    // The CRC covers only the body, from the kind byte to the end of the payload, not the two
    // length words.
    const std::uint32_t crc = Crc32(std::span(out).subspan(bodyStart, length));
    PutLittle(out, crc, 4);
}

JournalContents ReadJournal(std::span<const std::uint8_t> bytes) {
    JournalContents contents;
    const std::size_t markSize = kJournalMark.size();
    // If the bytes are too short or do not start with the mark, all of them are ignored. A short
    // prefix of the mark counts as truncated, anything else as not a journal, and an empty input
    // gets no stop reason.
    if (bytes.size() < markSize ||
        !std::equal(kJournalMark.begin(), kJournalMark.end(), bytes.begin())) {
        contents.ignoredBytes = bytes.size();
        contents.stop =
            bytes.size() < markSize && std::equal(bytes.begin(), bytes.end(), kJournalMark.begin())
                ? "truncated"
                : "not a journal";
        if (bytes.empty()) contents.stop.clear();
        return contents;
    }
    contents.marked = true;
    std::size_t at = markSize;
    while (at < bytes.size()) {
        const std::size_t left = bytes.size() - at;
        if (left < 4) {
            contents.stop = "truncated";
            break;
        }
        const auto length = static_cast<std::size_t>(GetLittle(bytes, at, 2));
        const auto check = static_cast<std::size_t>(GetLittle(bytes, at + 2, 2));
        // A length that does not match its inverted copy, or that is shorter than the 9 bytes of
        // kind and time, is reported as damage rather than truncation.
        if ((length ^ 0xFFFFU) != check || length < 9) {
            contents.stop = "bad record length at byte " + std::to_string(at);
            break;
        }
        // A record needs 4 length bytes, the body and 4 CRC bytes: length 109 needs 117 bytes
        // left.
        if (left < 4 + length + 4) {
            contents.stop = "truncated";
            break;
        }
        const auto body = bytes.subspan(at + 4, length);
        const auto crc = static_cast<std::uint32_t>(GetLittle(bytes, at + 4 + length, 4));
        if (Crc32(body) != crc) {
            contents.stop = "checksum mismatch in the record at byte " + std::to_string(at);
            break;
        }
        JournalRecord record;
        record.kind = static_cast<JournalKind>(body[0]);
        record.micros = GetLittle(body, 1, 8);
        record.payload.assign(body.begin() + 9, body.end());
        contents.records.push_back(std::move(record));
        at += 4 + length + 4;
    }
    // at never passes the end, because each record was checked to fit, so goodBytes plus
    // ignoredBytes equals the input size.
    contents.goodBytes = at;
    contents.ignoredBytes = bytes.size() - std::min(at, bytes.size());
    return contents;
}

std::string JournalHeaderText(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string text;
    for (const auto& [key, value] : fields) {
        std::string clean = value;
        // Newlines in a value become spaces, so a value cannot split into a line of its own.
        std::replace(clean.begin(), clean.end(), '\n', ' ');
        text.append(key).append("=").append(clean).append("\n");
    }
    return text;
}

std::string JournalHeaderField(const JournalRecord& header, std::string_view key) {
    const std::string text(header.payload.begin(), header.payload.end());
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string_view line(text.data() + at, end - at);
        // Only a line that starts with the exact key followed by '=' matches, and the first such
        // line wins; if none matches, the result is an empty string.
        if (line.size() > key.size() && line.substr(0, key.size()) == key &&
            line[key.size()] == '=')
            return std::string(line.substr(key.size() + 1));
        // Moves past the newline; after the last line this goes one past size and ends the loop.
        at = end + 1;
    }
    return {};
}

}  // namespace tarvex
