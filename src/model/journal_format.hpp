#pragma once
// The match journal's file format. A journal starts with an 8-byte mark and then holds records,
// each one self-checking so that a reader can tell a whole record from a torn or damaged one:
//
//   u16 length of the body, u16 the same length with every bit inverted,
//   body: u8 kind, u64 monotonic time in microseconds, payload,
//   u32 CRC-32 of the body.
//
// Numbers are little-endian. The first record is the header (kind Header), a few text lines
// "key=value" that say whose table it was. A file cut short anywhere (a kill, a crash) still
// reads back up to its last whole record.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarvex {

inline constexpr std::string_view kJournalMark{"TVXJRN1\n"};
inline constexpr std::size_t kJournalRecordOverhead = 2 + 2 + 1 + 8 + 4;
inline constexpr std::size_t kJournalMaxPayload = 0xFFFF - 1 - 8;

enum class JournalKind : std::uint8_t {
    Header = 0,
    Received = 1,        // a frame the table took from the server, as it was parsed
    Sent = 2,            // a frame the table wrote to the socket
    ConnectionLost = 3,  // the connection watch found the socket closed
    HandEnd = 4,         // a hand was settled or drawn; the journal was flushed here
};

struct JournalRecord {
    JournalKind kind = JournalKind::Header;
    std::uint64_t micros = 0;
    std::vector<std::uint8_t> payload;
};

// What a reader made of a journal's bytes.
struct JournalContents {
    bool marked = false;  // the file starts with kJournalMark
    std::vector<JournalRecord> records;
    std::size_t goodBytes = 0;     // the mark and every whole record
    std::size_t ignoredBytes = 0;  // what follows the last whole record
    // Why the reading stopped before the end: empty when every byte was read, "truncated" when
    // the file ends inside a record (a kill, a crash), otherwise the damage that was found.
    std::string stop;
    bool Damaged() const { return !stop.empty() && stop != "truncated"; }
};

std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

// Appends one record to `out`. The payload is cut at kJournalMaxPayload.
void AppendJournalRecord(std::vector<std::uint8_t>& out, JournalKind kind, std::uint64_t micros,
                         std::span<const std::uint8_t> payload);

// Reads a journal up to its last whole, intact record.
JournalContents ReadJournal(std::span<const std::uint8_t> bytes);

// The header's text, one "key=value" line each, and reading it back.
std::string JournalHeaderText(const std::vector<std::pair<std::string, std::string>>& fields);
std::string JournalHeaderField(const JournalRecord& header, std::string_view key);

}  // namespace tarvex
