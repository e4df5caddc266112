#include "model/table_state.hpp"

namespace tarvex {

void ResetPlayerRecord(PlayerRecord& record, int view) {
    for (Slot& slot : record.Slots) slot = Slot{};
    record.HandStart = 4;
    record.HandCount = 0;
    record.WildCount = 0;
    record.RedDragonKongs = 0;
    record.WildKongs = 0;
    // The local seat's melds take slots 1..12; another seat's melds end on its old first hand
    // slot, 2..13.
    record.MeldCursor = view == 0 ? 3 : 4;
}

}  // namespace tarvex
