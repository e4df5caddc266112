// What the match journal and the mirror audit cost the table per frame: appending a frame's
// record (its checksum, the buffer, the writes the buffer causes) and checking a whole table in
// the middle of a hand after a frame. Both report frames per second.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "core/frame_journal.hpp"
#include "fakes.hpp"
#include "hand/clear_table.hpp"
#include "net/dispatch.hpp"
#include "net/frame_codec.hpp"
#ifdef TARVEX_BENCH_POSIX
#include "platform/posix/posix_journal_files.hpp"
#endif
#include "turn/mirror_audit.hpp"
#include "ui/picture_tables.hpp"

namespace {

using namespace tarvex;

// Takes the bytes as a file would and forgets them.
class CountingJournal : public JournalFiles {
  public:
    bool Begin() override { return true; }
    bool Append(std::span<const std::uint8_t> bytes) override {
        written += bytes.size();
        return true;
    }
    bool Sync() override { return true; }
    void End() override {}
    std::size_t written = 0;
};

void BM_JournalFrame(benchmark::State& state) {
    testing::Harness h;
    CountingJournal journal;
    h.c().ports.journal = &journal;
    Frame frame = testing::ServerFrame(5, 4, {0, 0, 0, 0x21});
    for (std::size_t i = kPayloadOffset; i < kFrameSize; ++i)
        frame[i] = static_cast<std::uint8_t>(i);
    for (auto _ : state) JournalRecordEvent(h.c(), JournalKind::Received, frame);
    state.SetItemsProcessed(state.iterations());
    state.counters["bytes_per_frame"] =
        static_cast<double>(journal.written + h.c().journal.buffer.size()) /
        static_cast<double>(state.iterations());
}
BENCHMARK(BM_JournalFrame);

#ifdef TARVEX_BENCH_POSIX
// The same with the real files: one write(2) per record into a journal in /tmp, the cost a frame
// pays for reaching the file at once (a kill keeps it), page cache only, no sync.
void BM_JournalFrameToFile(benchmark::State& state) {
    char folder[] = "/tmp/tarvex-bench-journal-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        state.SkipWithError("no folder in /tmp");
        return;
    }
    {
        testing::Harness h;
        posix::PosixJournalFiles files(folder, 1);
        h.c().ports.journal = &files;
        Frame frame = testing::ServerFrame(5, 4, {0, 0, 0, 0x21});
        for (auto _ : state) JournalRecordEvent(h.c(), JournalKind::Received, frame);
        state.SetItemsProcessed(state.iterations());
        const std::string path = files.CurrentPath();
        EndJournal(h.c());
        std::remove(path.c_str());
    }
    rmdir(folder);
}
BENCHMARK(BM_JournalFrameToFile);
#endif

void Feed(Client& c, int command, std::uint8_t seat, std::array<std::int16_t, 4> values = {}) {
    const Frame f = testing::ServerFrame(command, seat, values);
    AppendReceived(c, f);
    ParseFrame(c);
    Dispatch(c, c.frames.Header);
    AuditReceivedFrame(c, c.frames.Header);
}

// A hand dealt and played a few turns, then the audit of it over and over.
void BM_AuditFrame(benchmark::State& state) {
    testing::Harness h;
    Client& c = h.c();
    constexpr std::array<std::uint8_t, 4> kSeatOfView{1, 8, 4, 2};
    for (int v = 0; v < kViewCount; ++v) c.table.Players[v].Seat = kSeatOfView[v];
    BuildPictureTables(c);
    ClearTable(c);
    Feed(c, 4, 8, {1, 2, 3, 4});
    for (int round = 0; round < 3; ++round) {
        for (const std::uint8_t seat : {8, 4, 2, 1}) Feed(c, 1, seat, {0x21, 0x22, 0x23, 0x24});
    }
    for (const std::uint8_t seat : {8, 4, 2, 1}) Feed(c, 5, seat, {0, 0, 0, 0x41});
    Feed(c, 5, 8);
    Feed(c, 14, 1, {0, 0, 0x45, 0x44});
    Feed(c, 2, 8, {0, 0, 0, 0x81});
    Feed(c, 5, 4);
    Feed(c, 2, 4, {0, 0, 0, 0x82});
    if (c.audit.desyncs != 0) state.SkipWithError(c.audit.lastProblem.c_str());
    for (auto _ : state) benchmark::DoNotOptimize(AuditTable(c));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AuditFrame);

}  // namespace
