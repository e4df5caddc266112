/*
 * Tests StateSnapshotJson, the JSON picture of the client state. It reads the output back through
 * the strict test reader, so a repeated key anywhere fails the test. It checks key names and text
 * escaping, the debug JsonWriter's own guard against repeated keys, and that the snapshot file is
 * rewritten with a rising seq after each dispatched frame and each input. It also checks which
 * lines the two-line status area shows.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/events.hpp"
#include "app/json_writer.hpp"
#include "app/state_snapshot.hpp"
#include "fakes.hpp"
#include "json_reader.hpp"
#include "model/atomic_file.hpp"
#include "net/main_loop.hpp"
#include "ui/status_area.hpp"
#include "ui/tile_images.hpp"

namespace tarvex {
namespace {

using testing::Harness;
using testing::JsonValue;
using testing::ParseJson;
using testing::ServerFrame;

TEST(StateSnapshot, NamesTheStateAsTheSystemDoesAndEscapesText) {
    Harness h;
    Client& c = h.c();
    c.table.WildTile = 0x45;
    // A quote, a backslash and markup in a name must come back unchanged after escaping and
    // parsing.
    c.table.Players[1].Name = "a\"b\\<img src=x>";
    SetTilePicture(c, 3, 148);
    AddSystemMessage(c, "第一行");
    // Strict parsing: a key written twice in one object, anywhere, fails here.
    const JsonValue json = ParseJson(StateSnapshotJson(c));
    EXPECT_TRUE(json.Has("seq"));
    EXPECT_EQ(json["table"]["WildTile"].Number(), 0x45);
    const JsonValue& first = json["players"][0];
    const JsonValue& slot = first["Slots"][0];
    // An untouched slot reads as empty, with -1 as its third entry.
    EXPECT_EQ(slot[0].Number(), slot_state::kEmpty);
    EXPECT_EQ(slot[2].Number(), -1);
    EXPECT_EQ(json["players"][1]["Name"].String(), "a\"b\\<img src=x>");
    EXPECT_EQ(json["window"]["HorizontalScale"].Number(), 1);
    EXPECT_EQ(json["hand"]["HandNumber"].Number(), 0);
    for (const char* key : {"TurnSeconds", "TimeoutCount", "TimeoutLimit"})
        EXPECT_TRUE(json["hand"].Has(key)) << key;
    EXPECT_FALSE(json["net"]["LoggedIn"].Bool());
    EXPECT_EQ(json["net"]["EchoPair"].Array().size(), 2u);
    // The stored picture includes kTilePictureResourceBase, so picture index 148 shows up as base
    // plus 148.
    EXPECT_EQ(json["images"][3]["picture"].Number(), kTilePictureResourceBase + 148);
    const JsonValue& elements = json["elements"];
    EXPECT_EQ(elements["Sysmsg"][0]["lines"][0].String(), "第一行");
    EXPECT_FALSE(elements.Has("MJ_Image"));  // tiles are under images only
    EXPECT_TRUE(json["windows"].Object().empty());
    EXPECT_TRUE(json["dialogs"].Array().empty());
}

TEST(StateSnapshot, AStrictReaderRefusesARepeatedKeyAndADebugWriterNeverWritesOne) {
    EXPECT_THROW(ParseJson(R"({"a":1,"b":{"a":2},"a":3})"), std::runtime_error);
    EXPECT_NO_THROW(ParseJson(R"({"a":1,"b":{"a":2}})"));
#ifdef NDEBUG
    // Only debug builds check the writer for repeated keys, so the rest of this test is skipped
    // under NDEBUG.
    GTEST_SKIP() << "the repeated-key check is a debug build's";
#else
    JsonWriter j;
    j.BeginObject().Field("a", 1);
    j.Key("b").BeginObject().Field("a", 2).EndObject();  // the same key in another object is fine
    EXPECT_THROW(j.Field("a", 3), std::logic_error);
#endif
}

TEST(StateSnapshot, IsRewrittenAfterEveryDispatchedFrameAndInput) {
    Harness h;
    Client& c = h.c();
    const auto path = std::filesystem::temp_directory_path() /
                      ("tarvex-snap-" + std::to_string(::getpid()) + ".json");
    c.snapshotPath = path.string();
    h.socket.connected = true;
    StartTimerBong(c);
    h.Arrive(ServerFrame(8));
    h.Ticks(3);
    std::string text;
    ASSERT_TRUE(ReadWholeFile(c.snapshotPath, text));
    // The ticks that handle one frame write the first snapshot, seq 1; the input that follows
    // writes seq 2.
    EXPECT_EQ(ParseJson(text)["seq"].Number(), 1);
    OnInput(c, InputEvent{.kind = InputKind::Click});
    ASSERT_TRUE(ReadWholeFile(c.snapshotPath, text));
    EXPECT_EQ(ParseJson(text)["seq"].Number(), 2);
    std::filesystem::remove(path);
}

TEST(StatusArea, NewestMessageGoesBelow) {
    Harness h;
    Client& c = h.c();
    AddSystemMessage(c, "A");
    EXPECT_EQ(StatusLine(c, 0), "A");
    EXPECT_EQ(StatusLine(c, 1), "");
    AddSystemMessage(c, "B");
    AddSystemMessage(c, "C");
    EXPECT_EQ(StatusLine(c, 0), "B");
    EXPECT_EQ(StatusLine(c, 1), "C");
}

}  // namespace
}  // namespace tarvex
