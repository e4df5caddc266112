/*
 * Tests classIniFile against exact file bytes: GBK decoding, trimming, case-free names, size and
 * length limits, and writes that keep the old file if they fail, plus the GbkCodec it uses. The
 * fixture gives each test an empty temporary directory named after the process id and the test
 * name, and points INIFileName at a file in it. WriteRaw and ReadRaw put exact bytes in and read
 * them back, so both decoded values and stored bytes can be checked.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "chat/ini_file.hpp"
#include "model/atomic_file.hpp"

namespace tarvex {
namespace {

namespace fs = std::filesystem;

class IniFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // Adding the test name gives each test its own directory, and remove_all first clears
        // anything an aborted earlier run left there.
        dir = fs::temp_directory_path() /
              ("tarvex-ini-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        ini.INIFileName = (dir / "chat.ini").string();
    }
    void TearDown() override { fs::remove_all(dir); }
    void WriteRaw(const std::string& bytes) {
        // Binary mode writes the bytes unchanged, so CR, NUL and GBK bytes reach the file exactly
        // as given.
        std::ofstream(ini.INIFileName, std::ios::binary) << bytes;
    }
    std::string ReadRaw() {
        std::string s;
        ReadWholeFile(ini.INIFileName, s);
        return s;
    }

    GbkCodec gbk;
    // ini is built from gbk, and gbk is declared first, so it is constructed before ini uses it.
    classIniFile ini{gbk};
    fs::path dir;
};

TEST_F(IniFile, ReadsGbkValuesTrimmedAndMatchesNamesWithoutCase) {
    // "快点吧" in GBK, with spaces around and CRLF line ends.
    WriteRaw(
        "[Phrase1]\r\nnum=3\r\n1=  \xBF\xEC\xB5\xE3\xB0\xC9  \r\n2=\r\n 3 = last "
        "one\t\r\n[Phrase2]\r\nnum=1\r\n");
    EXPECT_EQ(ini.GetIniKey("Phrase1", "num"), "3");
    EXPECT_EQ(ini.GetIniKey("phrase1", "1"), "快点吧");
    EXPECT_EQ(ini.GetIniKey("Phrase1", "2"), "");
    EXPECT_EQ(ini.GetIniKey("Phrase1", "3"), "last one");
    EXPECT_EQ(ini.GetIniKey("PHRASE2", "NUM"), "1");
    EXPECT_EQ(ini.GetIniKey("Phrase2", "1"), "");    // missing key
    EXPECT_EQ(ini.GetIniKey("Phrase3", "num"), "");  // missing section
}

TEST_F(IniFile, ManyKeysAtOnceReadAsEachKeyAlone) {
    // The first of repeated keys and of repeated sections counts; names match without case;
    // comments and lines without '=' are no keys.
    WriteRaw(
        "[A]\r\nx=1\r\nX=2\r\n;y=3\r\nnot a key\r\nz = \"q\" \r\n[b]\r\nx=4\r\n[a]\r\nw=5\r\n");
    // The list mixes names that should match (x, X) with a commented key, a line without '=' and
    // an absent key, so GetIniKeys is compared with GetIniKey on every kind of line.
    const std::vector<std::string> keys = {"x", "X", "y", ";y", "not a key", "z", "w", "absent"};
    for (const char* section : {"A", "a", "b", "c"}) {
        const std::vector<std::string> many = ini.GetIniKeys(section, keys);
        ASSERT_EQ(many.size(), keys.size());
        for (std::size_t k = 0; k < keys.size(); ++k)
            EXPECT_EQ(many[k], ini.GetIniKey(section, keys[k])) << section << "/" << keys[k];
    }
    // Section "a" resolves to the first [A], so w from the later [a] reads empty, and z comes back
    // without its quotes and spaces.
    EXPECT_EQ(ini.GetIniKeys("a", {"x", "z", "w"}), (std::vector<std::string>{"1", "q", ""}));
}

TEST_F(IniFile, AFileOverTheLimitReadsEmptyAndTheNextWriteReplacesIt) {
    // The 4000 semicolons take the file well over the 1000-byte limit set next, so even k in the
    // first line reads empty.
    WriteRaw("[s]\r\nk=old\r\n" + std::string(4000, ';') + "\r\n");
    ini.byteLimit = 1000;
    EXPECT_EQ(ini.GetIniKey("s", "k"), "");
    EXPECT_TRUE(ini.Oversized());
    // A write while oversized starts from an empty file: section s is gone rather than merged.
    ASSERT_TRUE(ini.WriteIniSection("t", {{"k", "new"}}));
    EXPECT_EQ(ReadRaw(), "[t]\r\nk=new\r\n");
    EXPECT_EQ(ini.GetIniKey("t", "k"), "new");
    EXPECT_FALSE(ini.Oversized());
}

TEST_F(IniFile, AMissingFileReadsEmpty) {
    ini.INIFileName = (dir / "absent.ini").string();
    EXPECT_EQ(ini.GetIniKey("Phrase1", "num"), "");
}

TEST_F(IniFile, ValuesAreCutAt1023CharactersAndLoseTheirNuls) {
    // Three values are written. long is 1500 bytes and is cut to 1023. wide is 1022 bytes plus one
    // two-byte character, so keeping that character would reach 1024 bytes and it is dropped
    // whole.
    WriteRaw("[s]\nlong=" + std::string(1500, 'a') + "\nnul=a" + std::string(1, '\0') +
             "b\nwide=" + std::string(1022, 'x') + "\xC4\xE3\n");
    EXPECT_EQ(ini.GetIniKey("s", "long"), std::string(1023, 'a'));
    EXPECT_EQ(ini.GetIniKey("s", "nul"), "ab");
    EXPECT_EQ(ini.GetIniKey("s", "wide"),
              std::string(1022, 'x'));  // a two-byte character is not split
}

TEST_F(IniFile, WritesCreateReplaceAndDelete) {
    ASSERT_TRUE(ini.WriteIniKey("juNum:1", "count( 0 )", "3"));
    ASSERT_TRUE(ini.WriteIniKey("juNum:1", "count( 0 )( 1 )", "东风 ：+12"));
    ASSERT_TRUE(ini.WriteIniKey("juNum:2", "count( 0 )", "1"));
    ASSERT_TRUE(ini.WriteIniKey("juNum:1", "count( 0 )", "4"));
    // A value of one space is stored, but it reads back empty because reads trim.
    ASSERT_TRUE(ini.WriteIniKey("juNum:1", "count( 1 )", " "));
    EXPECT_EQ(ini.GetIniKey("juNum:1", "count( 0 )"), "4");
    EXPECT_EQ(ini.GetIniKey("juNum:1", "count( 0 )( 1 )"), "东风 ：+12");
    EXPECT_EQ(ini.GetIniKey("juNum:1", "count( 1 )"), "");  // a value of one space reads empty
    EXPECT_EQ(ini.GetIniKey("juNum:2", "count( 0 )"), "1");
    // Stored in GBK, keys of one section together.
    const std::string raw = ReadRaw();
    // The value is checked in its stored GBK bytes, not in UTF-8.
    EXPECT_NE(raw.find("count( 0 )( 1 )=\xB6\xAB\xB7\xE7"), std::string::npos);
    EXPECT_LT(raw.find("count( 1 )"), raw.find("[juNum:2]"));

    ASSERT_TRUE(ini.DelIniKey("juNum:1", "count( 0 )"));
    EXPECT_EQ(ini.GetIniKey("juNum:1", "count( 0 )"), "");
    EXPECT_EQ(ini.GetIniKey("juNum:1", "count( 0 )( 1 )"), "东风 ：+12");
    ASSERT_TRUE(ini.DelIniSec("juNum:1"));
    EXPECT_EQ(ini.GetIniKey("juNum:1", "count( 0 )( 1 )"), "");
    EXPECT_EQ(ini.GetIniKey("juNum:2", "count( 0 )"), "1");
}

TEST_F(IniFile, AFailedWriteLeavesTheOldFileWhole) {
    ASSERT_TRUE(ini.WriteIniKey("a", "k", "old"));
    const std::string before = ReadRaw();
    // A directory where the temporary file would go cannot take it: the write must fail cleanly.
    ini.INIFileName = (dir / "missing-dir" / "chat.ini").string();
    EXPECT_FALSE(ini.WriteIniKey("a", "k", "new"));
    ini.INIFileName = (dir / "chat.ini").string();
    EXPECT_EQ(ReadRaw(), before);
    // No temporary files are left behind.
    int files = 0;
    // Only regular files are counted, and chat.ini must be the only one.
    for (const auto& entry : fs::directory_iterator(dir)) files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1);
}

TEST(GbkCodec, RoundTripsAndReplacesWhatHasNoCode) {
    GbkCodec gbk;
    const std::string text = "武汉麻将 赖子 ABC";
    EXPECT_EQ(gbk.Decode(gbk.Encode(text)), text);
    EXPECT_EQ(gbk.Encode("é😀x"), "\xA8\xA6?x");  // é has a GBK code, the emoji has none
    EXPECT_EQ(gbk.Encode("abcdef", 3), "abc");
    EXPECT_EQ(gbk.Encode("\xFF\xFEz"), "??z");  // invalid UTF-8 bytes
    // CountCharacters counts characters, not bytes: "a你b" is 3 although its UTF-8 form is 5 bytes.
    EXPECT_EQ(CountCharacters("a你b"), 3u);
}

}  // namespace
}  // namespace tarvex
