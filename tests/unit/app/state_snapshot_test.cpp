#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/events.hpp"
#include "app/json_writer.hpp"
#include "app/state_snapshot.hpp"
#include "fakes.hpp"
#include "model/atomic_file.hpp"
#include "net/main_loop.hpp"
#include "ui/status_area.hpp"
#include "ui/tile_images.hpp"

namespace tarvex {
namespace {

using testing::Harness;
using testing::ServerFrame;

TEST(StateSnapshot, NamesTheStateAsTheSystemDoesAndEscapesText) {
    Harness h;
    Client& c = h.c();
    c.table.WildTile = 0x45;
    c.table.Players[1].Name = "a\"b\\<img src=x>";
    SetTilePicture(c, 3, 148);
    AddSystemMessage(c, "第一行");
    const std::string json = StateSnapshotJson(c);
    for (const char* key :
         {"\"seq\":", "\"table\":{\"WildTile\":69", "\"players\":[", "\"Slots\":[[0,0,-1]",
          "\"window\":{", "\"HorizontalScale\":1", "\"hand\":{\"HandNumber\":0",
          "\"net\":{\"LoggedIn\":false", "\"EchoPair\":[0,0]", "\"images\":[", "\"picture\":349",
          "\"elements\":{\"Sysmsg\":[{", "\"lines\":[\"第一行\"]", "\"windows\":{}",
          "\"dialogs\":[]"}) {
        EXPECT_NE(json.find(key), std::string::npos) << key;
    }
    EXPECT_NE(json.find("\"Name\":\"a\\\"b\\\\<img src=x>\""), std::string::npos);
    EXPECT_EQ(json.find("MJ_Image"), std::string::npos);  // tiles are under images only
}

TEST(StateSnapshot, WritesEachKeyOnceAndADebugWriterRefusesARepeat) {
    Harness h;
    const std::string json = StateSnapshotJson(h.c());
    for (const char* key : {"\"TurnSeconds\":", "\"TimeoutCount\":", "\"TimeoutLimit\":"}) {
        const std::size_t first = json.find(key);
        ASSERT_NE(first, std::string::npos) << key;
        EXPECT_EQ(json.find(key, first + 1), std::string::npos) << key << " written twice";
    }
#ifdef NDEBUG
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
    EXPECT_EQ(text.rfind("{\"seq\":1,", 0), 0u);
    OnInput(c, InputEvent{.kind = InputKind::Click});
    ASSERT_TRUE(ReadWholeFile(c.snapshotPath, text));
    EXPECT_EQ(text.rfind("{\"seq\":2,", 0), 0u);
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
