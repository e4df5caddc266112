// Whole robots-only matches of the real program: sixteen hands, one summary line each, exit 0,
// and the same seed plays the same match.
#include <gtest/gtest.h>

#include <sstream>

#include "loopback.hpp"

namespace tablesim::test {
namespace {

// Splits on newlines; a trailing newline adds no empty last line, so a match of n hands yields n+1
// entries.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Passing false gives the server no port argument and reads no port line; status stays -1 if the
// program outlives the 120-second wait, and Output is only read after Wait.
std::string RunMatch(std::vector<std::string> args, int& status) {
    ServerProcess p(std::move(args), false);
    status = p.Wait(120000);
    return p.Output();
}

TEST(RobotsOnly, SixteenFastHandsPrintSixteenSummaries) {
    int status = -1;
    const std::string out =
        RunMatch({"--robots-only", "--hands", "16", "--fast", "--seed", "21"}, status);
    EXPECT_EQ(status, 0);
    const auto lines = Lines(out);
    // Sixteen per-hand summaries plus the closing "played" line.
    ASSERT_EQ(lines.size(), 17u) << out;
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(lines[i].rfind("hand " + std::to_string(i + 1) + ": ", 0), 0u) << lines[i];
        const bool won = lines[i].find("winner seat") != std::string::npos;
        EXPECT_TRUE(won || lines[i].find("drawn") != std::string::npos) << lines[i];
        if (won) {
            // Four amounts that sum to zero: money only changes hands.
            std::istringstream amounts(lines[i].substr(lines[i].find("amounts") + 7));
            long long sum = 0, a = 0;
            int n = 0;
            while (amounts >> a) sum += a, ++n;
            EXPECT_EQ(n, 4) << lines[i];
            EXPECT_EQ(sum, 0) << lines[i];
        }
    }
    EXPECT_EQ(lines[16].rfind("played 16 hands, cpu ", 0), 0u) << lines[16];
}

TEST(RobotsOnly, TheSameSeedPlaysTheSameMatch) {
    int s1 = -1, s2 = -1, s3 = -1;
    // Everything from the last "played" onward is cut, so the cpu figure in the final line cannot
    // make two equal matches compare unequal.
    auto strip = [](std::string text) { return text.substr(0, text.rfind("played")); };
    const std::string a =
        strip(RunMatch({"--robots-only", "--hands", "8", "--fast", "--seed", "5"}, s1));
    const std::string b =
        strip(RunMatch({"--robots-only", "--hands", "8", "--fast", "--seed", "5"}, s2));
    const std::string c =
        strip(RunMatch({"--robots-only", "--hands", "8", "--fast", "--seed", "6"}, s3));
    EXPECT_EQ(s1, 0);
    EXPECT_EQ(a, b);
    // A different seed must change at least one hand's summary.
    EXPECT_NE(a, c);
}

TEST(RobotsOnly, ASeatOutOfMoneyIsReplacedAndPlayGoesOn) {
    int status = -1;
    const std::string out = RunMatch(
        {"--robots-only", "--hands", "16", "--fast", "--seed", "22", "--broke", "1"}, status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(out.find("out of money: seats 1"), std::string::npos) << out;
    // A seat running out of money does not end the match early: all sixteen hand lines and the
    // final line still appear.
    EXPECT_EQ(Lines(out).size(), 17u);
}

TEST(CommandLine, BadArgumentsAreRefused) {
    // Each argument list, including the empty one, must make the program exit with status 2.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--hands", "x"},
                                                 {"--port", "70000"},
                                                 {"--drop-at", "lunch"},
                                                 {"--turn-seconds", "16"},
                                                 {"--address", "localhost", "--port", "0"},
                                                 {}}) {
        int status = -1;
        RunMatch(args, status);
        EXPECT_EQ(status, 2);
    }
}

}  // namespace
}  // namespace tablesim::test
