/*
 * Checks that StateSnapshotJson carries the result state after a drawn hand. Four zero-amount
 * result frames, with 200 as the third value for view 2, are delivered, and match totals, a cap
 * kind and a profile are set by hand. Each of these must then show up as a JSON fragment, and so
 * must the drawn-hand line.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/state_snapshot.hpp"
#include "result_support.hpp"

namespace tarvex {
namespace {

TEST(HandSnapshot, ShowsTheResultStateProfilesAndResultWindows) {
    testing::SeatedHarness h;
    Client& c = h.c();
    c.profiles[1].Nickname = "Bob";
    c.profiles[1].Balance = 2500;
    for (int v = 0; v < 4; ++v) h.Deliver(testing::HandResultFrame(v, 0, v == 2 ? 200 : 0));
    c.results.MatchTotal = {-300, 0, 400, 0};
    c.results.CapKind[3] = 8;
    const std::string json = StateSnapshotJson(c);
    for (const char* key :
         {"\"WinnerSeat\":-1", "\"CountdownSeconds\":15", "\"StartLocked\":0",
          "\"RoundComplete\":0", "\"MatchTotal\":[-300,0,400,0]", "\"HandAmount\":[0,0,0,0]",
          "\"CapKind\":[0,0,0,8]", "\"PairFan\":[0,0,-56,0]", "\"RestartCountdownOn\":true",
          "\"Nickname\":\"Bob\"", "\"Balance\":2500", "\"Score\":{\"visible\":true",
          "\"Hero\":{\"visible\":false", "黄  庄"}) {
        // Plain text search, so the order of keys in the JSON does not matter.
        EXPECT_NE(json.find(key), std::string::npos) << key;
    }
}

}  // namespace
}  // namespace tarvex
