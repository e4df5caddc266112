/*
 * Checks that WriteIniSection replaces a whole section in place and drops every key it is not
 * given, while the sections before and after keep their order and values. The file is stored with
 * CRLF line ends and a blank line between sections.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "chat/ini_file.hpp"
#include "model/atomic_file.hpp"
#include "net/gbk_codec.hpp"

namespace tarvex {
namespace {

TEST(IniFileSections, WholeSectionsAreWrittenAndReadInOneGo) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("tarvex-ini-sections-" + std::to_string(::getpid()) + ".ini");
    // Removing the file first means a file left by an earlier run with the same process id cannot
    // feed old keys into the reads.
    std::filesystem::remove(path);
    GbkCodec gbk;
    classIniFile file(gbk, path.string());
    ASSERT_TRUE(file.WriteIniKey("before", "k", "1"));
    ASSERT_TRUE(file.WriteIniSection(
        "juNum:1", {{"count( 0 )", "2"}, {"count( 0 )( 0 )", "  甲  "}, {"x", ""}}));
    ASSERT_TRUE(file.WriteIniKey("after", "k", "3"));
    // This second write gives juNum:1 only one key, so the other two keys must vanish while the
    // section stays between before and after.
    ASSERT_TRUE(file.WriteIniSection("juNum:1", {{"count( 0 )", "1"}}));

    EXPECT_EQ(file.GetIniKeys("juNum:1", {"count( 0 )", "count( 0 )( 0 )", "x", "missing"}),
              (std::vector<std::string>{"1", "", "", ""}));
    EXPECT_EQ(file.GetIniKey("before", "k"), "1");
    EXPECT_EQ(file.GetIniKey("after", "k"), "3");
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(path.string(), bytes));
    EXPECT_EQ(bytes, "[before]\r\nk=1\r\n\r\n[juNum:1]\r\ncount( 0 )=1\r\n\r\n[after]\r\nk=3\r\n");
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace tarvex
