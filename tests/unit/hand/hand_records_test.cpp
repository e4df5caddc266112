/*
 * Tests the hand record file. WriteHandRecord stores the eight result lists of one hand in a
 * section named after the hand number, LoadHandRecord copies a hand's section back into the lists,
 * and DeleteHandRecords removes the file. Each test runs in its own temporary program directory,
 * so HandRecordPath lands in a fresh folder that the fixture removes afterwards. The checks read
 * the file both through classIniFile and as raw bytes. They cover trimming on reading, damaged
 * counts, line breaks inside names, an oversized file and a write that runs out of room.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "chat/ini_file.hpp"
#include "hand/hand_records.hpp"
#include "model/atomic_file.hpp"
#include "result_support.hpp"
#include "ui/result_windows.hpp"

namespace tarvex {
namespace {

using Lines = std::vector<std::string>;

class HandRecordsTest : public ::testing::Test {
  protected:
    // The process id and the test name keep this folder apart from other runs and from the other
    // tests of this run.
    HandRecordsTest() {
        dir = std::filesystem::temp_directory_path() /
              ("tarvex-records-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears whatever an earlier run with the same id and test name left, so each test starts
        // from an empty folder.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // With the program directory set here, HandRecordPath resolves to info.kv inside this
        // folder.
        h.files.programDirectory = dir.string();
    }
    ~HandRecordsTest() override { std::filesystem::remove_all(dir); }

    // Fills all eight lists the same way: FillLists("won", 3) gives list 5 the lines "won 5.0",
    // "won 5.1" and "won 5.2", and a count of 0 leaves every list empty.
    void FillLists(const std::string& tag, std::size_t lines) {
        for (int i = 0; i < 8; ++i) {
            Lines& list = ResultList(c, i).lines;
            list.clear();
            for (std::size_t j = 0; j < lines; ++j)
                list.push_back(tag + " " + std::to_string(i) + "." + std::to_string(j));
        }
    }
    // Returns the raw bytes, so tests can see line endings and encoding exactly as written; a
    // failed read is reported as a test failure.
    std::string FileText() {
        std::string bytes;
        EXPECT_TRUE(ReadWholeFile(HandRecordPath(c), bytes));
        return bytes;
    }

    // h is declared before c because c binds to it during member initialisation, which follows
    // declaration order.
    testing::SeatedHarness h;
    Client& c = h.c();
    std::filesystem::path dir;
};

TEST_F(HandRecordsTest, DrawnHandIsRecordedAndBroughtBackWithItsOwnLines) {
    FillLists("won", 3);
    ASSERT_TRUE(WriteHandRecord(c, 1));
    // The four zero-amount result frames below end hand 2 as a draw; loading hand 2 later shows
    // that they also wrote its record.
    c.hand.HandNumber = 2;
    for (int i = 0; i < 8; ++i) ResultList(c, i).lines.clear();
    for (int v = 0; v < 4; ++v) h.Deliver(testing::HandResultFrame(v, 0, 0));
    // On screen, the drawn-hand line carries leading spaces.
    ASSERT_EQ(ResultList(c, 0).lines, Lines({"      黄  庄"}));

    LoadHandRecord(c, 1);
    EXPECT_EQ(ResultList(c, 5).lines[0], "won 5.0");
    LoadHandRecord(c, 2);
    EXPECT_EQ(ResultList(c, 0).lines, Lines({"黄  庄"}));  // the file keeps no leading spaces
    EXPECT_EQ(ResultList(c, 5).lines, Lines({"最终分：0金币"}));
}

TEST_F(HandRecordsTest, TwoHandsWrittenAndReadBack) {
    FillLists("first", 2);
    // List 3 mixes a line with leading spaces, a one-space line and an empty line, to test how
    // each is stored and read back.
    ResultList(c, 3).lines = {"   房间条数： 5", " ", "", "====================", "总分：-10金币"};
    ASSERT_TRUE(WriteHandRecord(c, 1));
    FillLists("second", 3);
    ASSERT_TRUE(WriteHandRecord(c, 2));
    EXPECT_EQ(HandRecordPath(c), (dir / "info.kv").string());

    const classIniFile file(c.gbk, HandRecordPath(c));
    // Every list gets a count key in both sections.
    for (const char* section : {"juNum:1", "juNum:2"}) {
        for (int i = 0; i < 8; ++i) {
            EXPECT_FALSE(file.GetIniKey(section, "count( " + std::to_string(i) + " )").empty())
                << section << i;
        }
    }
    EXPECT_EQ(file.GetIniKey("juNum:1", "count( 3 )"), "5");
    EXPECT_EQ(file.GetIniKey("juNum:2", "count( 7 )( 2 )"), "second 7.2");
    const std::string text = FileText();
    // Sections use CRLF line endings, and a list's count key comes before its line keys.
    EXPECT_NE(text.find("[juNum:1]\r\ncount( 0 )=2\r\ncount( 0 )( 0 )=first 0.0\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("count( 3 )( 1 )= \r\n"), std::string::npos)
        << "a line of one space is written as such";
    EXPECT_NE(text.find("count( 3 )( 4 )=\xD7\xDC\xB7\xD6\xA3\xBA-10\xBD\xF0\xB1\xD2"),
              std::string::npos)
        << "GBK";

    // Back into the lists: hand 1 over hand 2's lines.
    LoadHandRecord(c, 1);
    // List 0 held three lines from the second fill; hand 1's count of 2 trims it to two.
    EXPECT_EQ(ResultList(c, 0).lines, (Lines{"first 0.0", "first 0.1"}))
        << "the count shrinks the list";
    EXPECT_EQ(ResultList(c, 3).lines,
              (Lines{"房间条数： 5", " ", " ", "====================", "总分：-10金币"}))
        << "leading spaces are trimmed; empty lines and a one-space line come back as one space";
    LoadHandRecord(c, 2);
    EXPECT_EQ(ResultList(c, 3).lines, (Lines{"second 3.0", "second 3.1", "second 3.2"}));
}

TEST_F(HandRecordsTest, CountKeysDecideTheLengthAndMissingSectionsChangeNothing) {
    classIniFile file(c.gbk, HandRecordPath(c));
    // Hand 4 is written by hand: counts for lists 3 and 5 only, a single line key, and one count
    // with a fraction.
    ASSERT_TRUE(file.WriteIniKey("juNum:4", "count( 3 )", "2"));
    ASSERT_TRUE(file.WriteIniKey("juNum:4", "count( 3 )( 0 )", "a"));
    ASSERT_TRUE(file.WriteIniKey("juNum:4", "count( 5 )", "3.9"));
    ResultList(c, 3).lines = {"1", "2", "3", "4", "5"};
    ResultList(c, 5).lines = {};
    ResultList(c, 6).lines = {"kept"};
    LoadHandRecord(c, 4);
    EXPECT_EQ(ResultList(c, 3).lines, (Lines{"a", " "}));
    EXPECT_EQ(ResultList(c, 5).lines, (Lines{" ", " ", " "})) << "the whole-number part of 3.9";
    // A list without a count key keeps its lines.
    EXPECT_EQ(ResultList(c, 6).lines, Lines{"kept"});
    // Neither hand 0 nor hand 9 has a section, so these loads leave every list as it was.
    LoadHandRecord(c, 0);
    LoadHandRecord(c, 9);
    EXPECT_EQ(ResultList(c, 3).lines, (Lines{"a", " "}));
    DeleteHandRecords(c);
    EXPECT_FALSE(std::filesystem::exists(HandRecordPath(c)));
    LoadHandRecord(c, 4);  // a missing file behaves like empty sections
    EXPECT_EQ(ResultList(c, 6).lines, Lines{"kept"});
    DeleteHandRecords(c);  // nothing to delete is fine
}

TEST_F(HandRecordsTest, DamagedCountsAndLineBreaksStayHarmless) {
    classIniFile file(c.gbk, HandRecordPath(c));
    // A count far beyond any real list; after the load the list must hold 4096 lines or fewer.
    ASSERT_TRUE(file.WriteIniKey("juNum:1", "count( 0 )", "999999999999"));
    // A negative count and a non-number both empty the list, including list 1, which held a line
    // before.
    ASSERT_TRUE(file.WriteIniKey("juNum:1", "count( 1 )", "-4"));
    ASSERT_TRUE(file.WriteIniKey("juNum:1", "count( 2 )", "abc"));
    ResultList(c, 1).lines = {"x"};
    LoadHandRecord(c, 1);
    EXPECT_LE(ResultList(c, 0).lines.size(), 4096u);
    EXPECT_TRUE(ResultList(c, 1).lines.empty());
    EXPECT_TRUE(ResultList(c, 2).lines.empty());

    // A name with a line break cannot plant a key or a section of its own.
    FillLists("n", 0);
    // CR, LF and a section header inside one line; reading back must still find one line for list
    // 0 and no juNum:9 section.
    ResultList(c, 0).lines = {"[高手]Bob\r\n[juNum:9]\ncount( 0 )=1"};
    ASSERT_TRUE(WriteHandRecord(c, 2));
    EXPECT_TRUE(file.GetIniKey("juNum:9", "count( 0 )").empty());
    LoadHandRecord(c, 2);
    EXPECT_EQ(ResultList(c, 0).lines.size(), 1u);
}

// A record file far larger than a match writes (planted or damaged) is never parsed: the lists
// keep their lines, and the next record replaces the file.
TEST_F(HandRecordsTest, AHugeRecordFileIsReplacedNotParsed) {
    {
        std::ofstream out(HandRecordPath(c), std::ios::binary);
        out << "[juNum:1]\r\ncount( 0 )=1\r\ncount( 0 )( 0 )=planted\r\n";
        const std::string filler(1 << 16, ';');
        // 80 lines of 65,536 bytes each, 5,242,880 bytes in all.
        for (int i = 0; i < 80; ++i) out << filler << "\r\n";  // 5 MiB
    }
    ResultList(c, 0).lines = {"kept"};
    LoadHandRecord(c, 1);
    EXPECT_EQ(ResultList(c, 0).lines, Lines{"kept"});

    FillLists("next", 2);
    // The next write replaces the whole file: the planted section is gone, the file stays under
    // 4096 bytes, and the log says it was replaced.
    ASSERT_TRUE(WriteHandRecord(c, 2));
    EXPECT_LT(FileText().size(), 4096u);
    ASSERT_FALSE(h.process.logs.empty());
    EXPECT_NE(h.process.logs.back().find("replaced"), std::string::npos);
    LoadHandRecord(c, 2);
    EXPECT_EQ(ResultList(c, 7).lines, (Lines{"next 7.0", "next 7.1"}));
}

TEST_F(HandRecordsTest, RewritingAHandReplacesItsSectionAndKeepsTheOthers) {
    FillLists("a", 4);
    ASSERT_TRUE(WriteHandRecord(c, 1));
    ASSERT_TRUE(WriteHandRecord(c, 2));
    FillLists("b", 1);
    ASSERT_TRUE(WriteHandRecord(c, 1));
    const classIniFile file(c.gbk, HandRecordPath(c));
    EXPECT_EQ(file.GetIniKey("juNum:1", "count( 0 )"), "1");
    EXPECT_TRUE(file.GetIniKey("juNum:1", "count( 0 )( 3 )").empty()) << "no stale lines left";
    EXPECT_EQ(file.GetIniKey("juNum:2", "count( 0 )( 3 )"), "a 0.3");
}

// A disk that fills up while a hand is written: the file keeps the hands written before, whole.
TEST_F(HandRecordsTest, AFullDiskLeavesTheEarlierRecordWhole) {
    FillLists("first", 3);
    ASSERT_TRUE(WriteHandRecord(c, 1));
    const std::string before = FileText();

    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // SIGXFSZ is ignored so that writing past the size limit fails with an error instead of ending
    // the test process.
    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previous);
    struct rlimit small = old;
    // The limit is 64 bytes beyond the current file; forty lines per list need far more, so the
    // new version cannot fit.
    small.rlim_cur = before.size() + 64;  // room for less than the next version
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    FillLists("second", 40);
    const bool written = WriteHandRecord(c, 2);
    // The limit and the handler are restored before any check, so a failing check cannot leave
    // them in place for later tests.
    setrlimit(RLIMIT_FSIZE, &old);
    sigaction(SIGXFSZ, &previous, nullptr);

    EXPECT_FALSE(written);
    EXPECT_EQ(FileText(), before);
    std::size_t leftovers = 0;
    // Counts every entry other than info.kv; a temporary file left behind by the failed write
    // would show up here.
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        leftovers += entry.path().filename() != "info.kv";
    EXPECT_EQ(leftovers, 0u) << "no temporary file left behind";
    EXPECT_FALSE(h.process.logs.empty());
    LoadHandRecord(c, 1);
    EXPECT_EQ(ResultList(c, 2).lines, (Lines{"first 2.0", "first 2.1", "first 2.2"}));
}

}  // namespace
}  // namespace tarvex
