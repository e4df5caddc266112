/*
 * Resets the table between hands in two halves. ResetTableVisuals clears hand pictures, slot
 * states and the operation buttons; ResetHandState clears scores, cursors, counters, the wild tile
 * and the result items. PrepareNextHand runs both around ClearTable, optionally rewinds the rings,
 * and then sets TableResetDone, which callers test so that each hand is prepared once.
 */
#include "hand/hand_reset.hpp"

#include "core/client.hpp"
#include "hand/clear_table.hpp"
#include "hand/offer.hpp"
#include "hand/table_elements.hpp"
#include "net/frame_codec.hpp"
#include "turn/wild_tile.hpp"
#include "ui/scene_names.hpp"
#include "ui/table_geometry.hpp"

namespace tarvex {
namespace {

// Images 0 to 44 keep their wall pictures; from 45 to the end of the family each image is hidden
// and set to picture 0.
constexpr int kFirstHandImage = 45;  // images below stay as the wall pictures give them

}  // namespace

void ResetTableVisuals(Client& client) {
    TableState& t = client.table;
    t.LastDiscardImage = -1;
    client.turn.PrevBlinkImage = -1;
    ResetTileSteps(client);
    ElementFamily& images = client.scene.table.AddFamily(names::kMJImage, kTileImageCount);
    for (std::size_t i = kFirstHandImage; i < images.items.size(); ++i) {
        images.items[i].visible = false;
        images.items[i].picture = 0;
    }
    for (PlayerRecord& record : t.Players) {
        for (Slot& slot : record.Slots) slot.State = slot_state::kEmpty;
    }
    if (ElementFamily* operations = client.scene.table.FindFamily(names::kOperation)) {
        for (Element& button : operations->items) {
            button.enabled = false;
            button.visible = false;
        }
    }
    client.results.CapKind.fill(0);
    for (std::string& text : client.frames.SeatText) text.clear();
    client.scene.table.At(names::kWildPlaque).designPicture = kWildPlaquePicture;
    client.scene.table.At(names::kWildTileImage).visible = false;
    // The dealer label text is cleared only for a seated player; in observer mode it stays.
    if (!t.ObserverMode) TableElement(client.scene.table, names::kZhuang).text.clear();
}

void ResetHandState(Client& client) {
    TableState& t = client.table;
    ResultState& r = client.results;
    for (int s = 0; s < kViewCount; ++s) {
        PlayerRecord& record = t.Players[static_cast<std::size_t>(s)];
        record.HandScore = 0;
        record.IsDealer = kClear;
        ResetPlayerRecord(record, s);  // slots, hand and meld cursors, wild and kong counts
        client.frames.SeatText[static_cast<std::size_t>(s)].clear();
    }
    t.WildTile = -1;
    t.DrawFromFront = kSet;
    client.input.MayDiscard = kClear;
    t.View3Discards.fill(0);
    t.View3DiscardCount = 0;
    for (auto& row : t.SetAsideImages) row.fill(0);
    t.WinnerSeat = -1;
    client.seating.FillCounter = 0;
    client.turn.RevealedTiles = {};
    client.turn.NextWallTiles.fill(0);
    client.turn.NextWallImages.fill(0);
    client.turn.NextWallCount = 0;
    client.turn.restore.awaitingSeats = false;
    StartHandResults(r);
    client.hand.HandInProgress = kClear;
}

void StartHandResults(ResultState& results) {
    for (auto& items : results.ResultItems) items.fill(0);
    results.HandAmount.fill(0);
    results.resultFrameCounter = 0;
}

void PrepareNextHand(Client& client, bool resetRings) {
    // Visuals first, then ClearTable lays out the wall, then the records; TableResetDone is set
    // only after every step has run.
    ResetTableVisuals(client);
    ClearTable(client);
    ResetHandState(client);
    if (resetRings) RewindRings(client);
    client.hand.TableResetDone = kSet;
}

// Start-up builds only the empty table; the hand state is set up separately by SetUpTableState.
void BuildTable(Client& client) {
    ClearTable(client);
}

void SetUpTableState(Client& client) {
    ResetHandState(client);
    ResetWinDialogState(client);
}

}  // namespace tarvex
