/*
 * Tests the frame journal through its JournalFiles port. MemoryJournal keeps each begun file as a
 * byte vector, counts begins, appends and ends, records the file size at each sync, and can be
 * made to refuse Begin or fail Append. The Journal fixture plugs it into the harness and logs in
 * before each test. Records are read back with ReadJournal and checked for kind, order, time, the
 * blanked login key, one append per record, syncing only at a hand end, a new file per table, and
 * a table that keeps running when the journal fails.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../net/connection_fixture.hpp"
#include "core/frame_journal.hpp"
#include "core/lifecycle.hpp"
#include "hand/result_frames.hpp"
#include "net/leaving.hpp"
#include "net/login.hpp"
#include "net/reconnect.hpp"

namespace tarvex {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::Harness;

// The journal's files in memory: what was appended to each, when it was synced, and failures
// to switch on.
class MemoryJournal : public JournalFiles {
  public:
    bool Begin() override {
        ++begun;
        // begun counts refused attempts as well, so a test can check that only one Begin is tried
        // per match.
        if (refuseBegin) return false;
        files.emplace_back();
        return true;
    }
    bool Append(std::span<const std::uint8_t> bytes) override {
        if (failAppend) return false;
        // Appends always go to the last file begun, so Append relies on a successful Begin having
        // come first.
        files.back().insert(files.back().end(), bytes.begin(), bytes.end());
        ++appends;
        return true;
    }
    bool Sync() override {
        // Storing the size at each sync lets a test compare it with the final file size to see
        // that everything written before the hand end was synced.
        synced.push_back(files.back().size());
        return true;
    }
    void End() override { ++ended; }

    std::vector<Bytes> files;
    std::vector<std::size_t> synced;  // file size at each sync
    int begun = 0;
    int appends = 0;
    int ended = 0;
    bool refuseBegin = false;
    bool failAppend = false;
};

class Journal : public ::testing::Test {
  protected:
    void SetUp() override {
        h.c().ports.journal = &journal;
        testing::LogIn(h);
    }
    JournalContents Read(std::size_t file = 0) { return ReadJournal(journal.files.at(file)); }
    // Chat frames from the server, a ring's worth at most at a time.
    void Chat(int n) {
        while (n > 0) {
            // Each batch is at most 50 frames and is followed by 2*now+2 ticks, so a full batch
            // gets 102 ticks before the next batch arrives.
            const int now = std::min(n, 50);
            for (int i = 0; i < now; ++i) h.Arrive(testing::ServerFrame(19, 1));
            h.Ticks(2 * now + 2);
            n -= now;
        }
    }

    Harness h;
    MemoryJournal journal;
};

TEST_F(Journal, TheMatchIsKeptInOrderEachRecordInTheFileAsItIsMade) {
    h.timers.RunFor(5.2);  // a keep-alive goes out
    Chat(3);
    ASSERT_EQ(journal.files.size(), 1u);
    // The seven records are the header, the login sent, its reply, the keep-alive and the three
    // chat frames.
    EXPECT_EQ(Read().records.size(), 7u) << "a kill now would keep every record so far";
    EXPECT_TRUE(journal.synced.empty()) << "only a hand end syncs";

    ShowDrawnHand(h.c());
    ASSERT_EQ(journal.synced.size(), 1u);
    EXPECT_EQ(journal.synced[0], journal.files[0].size()) << "the hand end syncs all it wrote";
    const JournalContents j = Read();
    EXPECT_TRUE(j.stop.empty());
    std::vector<std::pair<JournalKind, int>> seen;
    for (const JournalRecord& r : j.records)
        seen.emplace_back(r.kind, r.payload.size() == kFrameSize ? r.payload[3] : -1);
    const std::vector<std::pair<JournalKind, int>> expected{
        {JournalKind::Header, -1},   {JournalKind::Sent, 18},
        {JournalKind::Received, 18}, {JournalKind::Sent, cmd::kKeepAlive},
        {JournalKind::Received, 19}, {JournalKind::Received, 19},
        {JournalKind::Received, 19}, {JournalKind::HandEnd, -1}};
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].first, expected[i].first) << "record " << i;
        EXPECT_EQ(seen[i].second, expected[i].second) << "record " << i;
    }
    // Starting at 2 compares each record with the one before from the login onward, so the step
    // from the header to the login is not checked.
    for (std::size_t i = 2; i < j.records.size(); ++i)
        EXPECT_GE(j.records[i].micros, j.records[i - 1].micros) << "time runs forward";
    EXPECT_EQ(JournalHeaderField(j.records[0], "user"), "alice");
    // The login goes on record without its key.
    const Bytes& login = j.records[1].payload;
    // Bytes 16 to 20 of the login frame hold the user name, which is kept while the key bytes are
    // zeroed.
    EXPECT_EQ(std::string(login.begin() + 16, login.begin() + 21), "alice");
    for (std::size_t i = kLoginKeyOffset; i < kEchoOffset; ++i) ASSERT_EQ(login[i], 0) << i;
}

TEST_F(Journal, AFatalEndFindsTheRecordsInTheFileAndClosesIt) {
    Chat(2);
    EXPECT_EQ(Read().records.size(), 5u);
    FailFatally(h.c(), "a test");
    const JournalContents j = Read();
    ASSERT_EQ(j.records.size(), 5u) << "header, login, reply and two chat frames";
    EXPECT_EQ(j.records.back().kind, JournalKind::Received);
    EXPECT_EQ(journal.ended, 1);
}

TEST_F(Journal, EachRecordIsOneWriteOfAWholeRecord) {
    const int before = journal.appends;
    const std::uint64_t records = h.c().journal.records;
    const std::size_t size = journal.files[0].size();
    Chat(400);  // about 115 KiB of records, the keep-alives sent meanwhile among them
    // made is the client's own record count, and it includes the keep-alives sent during the chat,
    // hence at least 400.
    const auto made = static_cast<int>(h.c().journal.records - records);
    EXPECT_GE(made, 400);
    EXPECT_EQ(journal.appends - before, made) << "one write per record, no more";
    // Each record adds kJournalRecordOverhead bytes around a kFrameSize payload, so the file grows
    // by an exact multiple of that sum.
    EXPECT_EQ(journal.files[0].size() - size,
              static_cast<std::size_t>(made) * (kJournalRecordOverhead + kFrameSize));
    EXPECT_TRUE(journal.synced.empty()) << "only a hand end syncs";
    const JournalContents j = Read();
    EXPECT_TRUE(j.stop.empty()) << "each write ends on a record's end";
    // An empty buffer shows that no part of a record is held back waiting for a later write.
    EXPECT_TRUE(h.c().journal.buffer.empty());
}

TEST_F(Journal, LeavingTheTableEndsTheMatchAndTheNextBeginsAnotherFile) {
    Chat(1);
    LeaveTable(h.c());
    EXPECT_EQ(journal.ended, 1);
    EXPECT_EQ(Read().records.size(), 4u);
    // A marker alone begins nothing; the next frame of the next table does.
    JournalRecordEvent(h.c(), JournalKind::ConnectionLost, {});
    EXPECT_EQ(journal.begun, 1);
    Relogin(h.c());
    h.Ticks(5);
    EXPECT_EQ(journal.begun, 2);
    ASSERT_EQ(journal.files.size(), 2u);
}

TEST(JournalFailures, AJournalThatCannotBeWrittenNeverStopsTheTable) {
    for (const bool refuseBegin : {true, false}) {
        SCOPED_TRACE(refuseBegin ? "no file" : "writes fail");
        Harness h;
        MemoryJournal journal;
        journal.refuseBegin = refuseBegin;
        // failAppend is set only when Begin succeeds, so the two runs cover a file that never
        // opens and a file whose writes fail.
        journal.failAppend = !refuseBegin;
        h.c().ports.journal = &journal;
        testing::LogIn(h);
        for (int i = 0; i < 3; ++i) h.Arrive(testing::ServerFrame(19, 1));
        h.Ticks(8);
        ShowDrawnHand(h.c());
        for (int i = 0; i < 3; ++i) h.Arrive(testing::ServerFrame(19, 1));
        h.Ticks(8);
        EXPECT_FALSE(h.c().terminated);
        // Seven frames are parsed in all, six of them chat frames, whichever way the journal
        // fails.
        EXPECT_EQ(h.c().frames.parsedFrames, 7u) << "the table went on taking frames";
        EXPECT_EQ(journal.begun, 1) << "one try a match";
        EXPECT_TRUE(h.c().journal.buffer.empty());
        std::size_t lines = 0;
        for (const std::string& line : h.process.logs)
            lines += line.find("journal") != std::string::npos;
        // The failure is logged once, not once for each record that could not be written.
        EXPECT_EQ(lines, 1u);
    }
}

}  // namespace
}  // namespace tarvex
