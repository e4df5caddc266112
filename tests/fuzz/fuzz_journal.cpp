// A match journal replayed headless, as `--replay FILE --check` does: the reader takes the bytes
// apart into records and the replay driver plays them on a table on a virtual clock. Whatever
// the bytes (torn records, times that run backwards or leap by centuries, frames of noise, a
// header that names no login), the replay ends, within table time bounded by the records it
// holds, with an exit code the command can give.
//
// Byte 0 picks the form of the rest. Even: the journal's bytes as they stand, for the reader.
// Odd: records to write as a journal with their checksums right, so that mutations reach the
// replay instead of dying at the first checksum: each is u8 kind, u64 time (little-endian),
// u16 payload length (little-endian, cut at what is left), the payload.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "app/replay.hpp"
#include "model/journal_format.hpp"

namespace {

std::string scratch;  // the record file of a replayed match goes here

std::uint64_t Little(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t count) {
    std::uint64_t value = 0;
    for (std::size_t k = 0; k < count; ++k) value |= std::uint64_t{bytes[at + k]} << (8 * k);
    return value;
}

std::vector<std::uint8_t> WriteJournal(std::span<const std::uint8_t> spec) {
    std::vector<std::uint8_t> journal(tarvex::kJournalMark.begin(), tarvex::kJournalMark.end());
    std::size_t at = 0;
    while (spec.size() - at >= 11) {
        const auto kind = static_cast<tarvex::JournalKind>(spec[at]);
        const std::uint64_t micros = Little(spec, at + 1, 8);
        std::size_t length = Little(spec, at + 9, 2);
        at += 11;
        length = std::min(length, spec.size() - at);
        tarvex::AppendJournalRecord(journal, kind, micros, spec.subspan(at, length));
        at += length;
    }
    return journal;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string folder = "/tmp/tarvex-fuzz-journal-XXXXXX";
    if (mkdtemp(folder.data()) == nullptr) std::abort();
    scratch = folder;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvex;
    if (size < 1) return -1;
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    const std::vector<std::uint8_t> written =
        (data[0] & 1) != 0 ? WriteJournal(rest) : std::vector<std::uint8_t>{};
    const std::span<const std::uint8_t> journal = (data[0] & 1) != 0 ? written : rest;
    const ReplayCheckReport report =
        RunReplayCheck(journal, std::set<int>{}, scratch, scratch, nullptr);
    const int code = ReplayCheckExitCode(report);
    if (code < 0 || code > 2) __builtin_trap();
    // Every record may wait at most the longest gap, and a stalled replay gives up after its own
    // bound; the table's last pauses come on top.
    const double records = static_cast<double>(journal.size()) / kJournalRecordOverhead + 1;
    if (report.replaySeconds > records * kLongestReplayGap + kReplayStallSeconds + 60)
        __builtin_trap();
    return 0;
}
