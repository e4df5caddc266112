// Settling a won hand: twenty result frames dispatched, the result lists composed and the hand
// record written to a file that already holds `range(0)` hands of about 4 KB each. The record is
// one atomic, flushed rewrite per hand, so its cost grows with the match.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fakes.hpp"
#include "hand/hand_records.hpp"
#include "net/dispatch.hpp"
#include "net/frame_codec.hpp"
#include "ui/result_windows.hpp"

namespace {

using namespace tarvex;

Frame ResultFrame(int command, std::uint8_t seatBit, std::array<std::int16_t, 4> values,
                  std::int64_t amount) {
    Frame f = testing::ServerFrame(command, seatBit, values);
    for (std::size_t i = 0; i < 8; ++i)
        f[16 + i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(amount) >> (8 * i));
    return f;
}

void DispatchFrame(Client& c, const Frame& f) {
    c.frames.CurrentFrame = f;
    c.frames.Header = DecodeHeader(f);
    Dispatch(c, c.frames.Header);
}

void BM_SettleHand(benchmark::State& state) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("tarvex-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    testing::Harness h;
    h.files.programDirectory = dir.string();
    Client& c = h.c();
    for (int v = 0; v < 4; ++v)
        c.table.Players[static_cast<std::size_t>(v)].Seat =
            static_cast<std::uint8_t>(1u << ((4 - v) % 4));
    DeleteHandRecords(c);
    for (int i = 0; i < 8; ++i)
        ResultList(c, i).lines.assign(16, "   房间条数： 5 and a line of text");
    for (int n = 1; n <= state.range(0); ++n) WriteHandRecord(c, n);

    // The same next hand each time, so the file keeps its size.
    const int hand = static_cast<int>(state.range(0)) + 1;
    for (auto _ : state) {
        c.hand.HandNumber = hand;
        c.table.WinnerSeat = -1;
        c.results.resultFrameCounter = 0;
        for (auto& items : c.results.ResultItems) items.fill(0);
        for (int v = 0; v < 4; ++v) {
            const auto bit = c.table.Players[static_cast<std::size_t>(v)].Seat;
            DispatchFrame(c, ResultFrame(9, bit, {0, 1, 0, 4}, v == 0 ? 10 : 5));
        }
        for (int v = 0; v < 4; ++v) {
            const auto bit = c.table.Players[static_cast<std::size_t>(v)].Seat;
            const std::int16_t code = v == 0 ? 17 : 0;
            DispatchFrame(c, ResultFrame(17, bit, {code, 1, 1, 1}, 0));
            DispatchFrame(c, ResultFrame(17, bit, {1, 1, 1, 1}, 0));
            DispatchFrame(c, ResultFrame(17, bit, {1, 1, 1, 1}, 0));
            DispatchFrame(c, ResultFrame(17, bit, {1, 1, 1, 0x0201}, v == 0 ? 300 : 100));
        }
        state.PauseTiming();
        for (int k = 0; k < 4; ++k)
            HistoryList(c, k).lines.clear();  // keep the lists the same size
        HandNumberList(c).lines.clear();
        for (int i = 0; i < 8; ++i)
            ResultList(c, i).lines.assign(16, "   房间条数： 5 and a line of text");
        state.ResumeTiming();
    }
    state.counters["file_bytes"] =
        static_cast<double>(std::filesystem::file_size(HandRecordPath(c)));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SettleHand)->Arg(0)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

// Bringing a hand back from a record file made to be slow: one section whose eight counts each
// announce the most lines a list may have, over about 700 kB of keys the loader never asks for.
// Each asked-for key is looked up in one pass over the section, so the cost follows the file's
// size, not the size times the number of keys.
void BM_LoadCraftedRecord(benchmark::State& state) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("tarvex-bench-rec-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    testing::Harness h;
    h.files.programDirectory = dir.string();
    Client& c = h.c();
    {
        std::ofstream out(HandRecordPath(c), std::ios::binary);
        out << "[juNum:1]\r\n";
        for (int list = 0; list < 8; ++list) out << "count( " << list << " )=4096\r\n";
        for (int n = 0; n < 24000; ++n) out << "junk key " << n << "=some value\r\n";
    }
    for (auto _ : state) LoadHandRecord(c, 1);
    state.counters["file_bytes"] =
        static_cast<double>(std::filesystem::file_size(HandRecordPath(c)));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadCraftedRecord)->Unit(benchmark::kMillisecond);

}  // namespace
