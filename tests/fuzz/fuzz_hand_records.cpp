// The hand-record file read back: byte 0 picks the hand to bring back (bits 0-2) and the table
// it is brought back at (bit 7: after a settled hand, with its lists and history, else just
// logged in); the rest is the file the client finds in its writable folder. A settled table also
// brings the hand back the player's way, by a double-click on the history window's first row,
// and writes the record again from what it read.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "app/events.hpp"
#include "core/client.hpp"
#include "hand/button_bar.hpp"
#include "hand/hand_records.hpp"
#include "prepared_table.hpp"
#include "ui/result_windows.hpp"
#include "ui/scene_names.hpp"

namespace {

// A count read back beyond this is a damaged file; no result list holds more.
constexpr std::size_t kMaxLines = 4096;

void CheckLists(tarvex::Client& c) {
    for (int i = 0; i < 8; ++i) {
        const tarvex::Element& list = tarvex::ResultList(c, i);
        if (list.lines.size() > kMaxLines) __builtin_trap();
        if (list.selectedRow >= static_cast<int>(list.lines.size())) __builtin_trap();
        if (list.topRow < 0) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvex;
    if (size < 1) return -1;
    fuzz::FuzzHarness h;
    const bool settled = (data[0] & 0x80) != 0;
    if (!fuzz::Prepare(h, settled ? fuzz::Stage::Settled : fuzz::Stage::LoggedIn)) __builtin_trap();
    Client& c = h.c();
    std::ofstream(HandRecordPath(c), std::ios::binary)
        .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));

    const int hand = data[0] & 7;
    LoadHandRecord(c, hand);
    CheckLists(c);
    if (settled) {
        fuzz::Press(h, names::kAnNiu, button::kHistory);
        const Element& row = HandNumberList(c);
        InputEvent pick;
        pick.kind = InputKind::DoubleClick;
        pick.window = names::kHero;
        pick.element = names::kNum;
        pick.x = row.left + 2;
        pick.y = row.top + 2;
        OnInput(c, pick);
        CheckLists(c);
    }
    WriteHandRecord(c, hand == 0 ? 1 : hand);
    LoadHandRecord(c, hand == 0 ? 1 : hand);
    CheckLists(c);
    return 0;
}
