#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "model/journal_format.hpp"

namespace tarvex {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Payload(std::size_t n, std::uint8_t seed) {
    Bytes p(n);
    std::iota(p.begin(), p.end(), seed);
    return p;
}

// A journal of a header and three frames: one received, one sent, one marker.
Bytes SmallJournal() {
    Bytes out(kJournalMark.begin(), kJournalMark.end());
    const std::string header = JournalHeaderText({{"user", "alice"}, {"observer", "0"}});
    AppendJournalRecord(out, JournalKind::Header, 5, Bytes(header.begin(), header.end()));
    AppendJournalRecord(out, JournalKind::Received, 1'000'000, Payload(272, 1));
    AppendJournalRecord(out, JournalKind::Sent, 1'050'000, Payload(272, 7));
    AppendJournalRecord(out, JournalKind::ConnectionLost, 2'000'000, {});
    return out;
}

TEST(JournalFormat, Crc32IsTheUsualOne) {
    const std::string check = "123456789";
    EXPECT_EQ(Crc32(Bytes(check.begin(), check.end())), 0xCBF43926U);
}

TEST(JournalFormat, RecordsReadBackAsWritten) {
    const Bytes bytes = SmallJournal();
    const JournalContents j = ReadJournal(bytes);
    ASSERT_TRUE(j.marked);
    EXPECT_TRUE(j.stop.empty());
    EXPECT_EQ(j.ignoredBytes, 0u);
    EXPECT_EQ(j.goodBytes, bytes.size());
    ASSERT_EQ(j.records.size(), 4u);
    EXPECT_EQ(j.records[0].kind, JournalKind::Header);
    EXPECT_EQ(JournalHeaderField(j.records[0], "user"), "alice");
    EXPECT_EQ(JournalHeaderField(j.records[0], "observer"), "0");
    EXPECT_EQ(JournalHeaderField(j.records[0], "use"), "");
    EXPECT_EQ(j.records[1].kind, JournalKind::Received);
    EXPECT_EQ(j.records[1].micros, 1'000'000u);
    EXPECT_EQ(j.records[1].payload, Payload(272, 1));
    EXPECT_EQ(j.records[2].kind, JournalKind::Sent);
    EXPECT_EQ(j.records[2].payload, Payload(272, 7));
    EXPECT_EQ(j.records[3].kind, JournalKind::ConnectionLost);
    EXPECT_TRUE(j.records[3].payload.empty());
}

// A kill may cut the file anywhere: every cut reads back to the records wholly before it, and
// says how much it ignored, never that the file is damaged.
TEST(JournalFormat, EveryCutReadsBackToAWholeRecordPrefix) {
    const Bytes whole = SmallJournal();
    const JournalContents all = ReadJournal(whole);
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        const Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        const JournalContents j = ReadJournal(part);
        SCOPED_TRACE("cut at " + std::to_string(cut));
        EXPECT_FALSE(j.Damaged()) << j.stop;
        EXPECT_EQ(j.goodBytes + j.ignoredBytes, cut);
        ASSERT_LE(j.records.size(), all.records.size());
        for (std::size_t i = 0; i < j.records.size(); ++i)
            EXPECT_EQ(j.records[i].payload, all.records[i].payload);
        if (cut > kJournalMark.size() && j.ignoredBytes > 0) {
            EXPECT_EQ(j.stop, "truncated");
        }
    }
}

// One byte flipped anywhere in a record is found; the records before it still read, the
// damaged one and everything after it do not.
TEST(JournalFormat, AFlippedByteIsDetectedWhereverItIs) {
    const Bytes whole = SmallJournal();
    // The second frame record (sent) starts after the mark, the header and the first frame.
    const JournalContents all = ReadJournal(whole);
    std::size_t start = kJournalMark.size();
    for (int r = 0; r < 2; ++r) start += kJournalRecordOverhead + all.records[r].payload.size();
    const std::size_t size = kJournalRecordOverhead + 272;
    const struct {
        const char* part;
        std::size_t offset;
    } cases[] = {
        {"length", 0},
        {"length's complement", 3},
        {"kind", 4},
        {"time", 7},
        {"payload start", 13},
        {"payload end", 13 + 271},
        {"checksum", size - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        Bytes bad = whole;
        bad[start + c.offset] ^= 0x10;
        const JournalContents j = ReadJournal(bad);
        EXPECT_TRUE(j.Damaged()) << j.stop;
        EXPECT_EQ(j.records.size(), 2u);
        EXPECT_EQ(j.goodBytes, start);
        EXPECT_EQ(j.ignoredBytes, bad.size() - start);
    }
}

TEST(JournalFormat, OtherFilesAreNotJournals) {
    const std::string text = "[juNum:1]\ncount( 0 )=1\n";
    const JournalContents j = ReadJournal(Bytes(text.begin(), text.end()));
    EXPECT_FALSE(j.marked);
    EXPECT_TRUE(j.records.empty());
    EXPECT_EQ(j.ignoredBytes, text.size());
    EXPECT_TRUE(j.Damaged());
    EXPECT_FALSE(ReadJournal({}).Damaged());
}

}  // namespace
}  // namespace tarvex
