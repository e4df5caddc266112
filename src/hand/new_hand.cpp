#include "hand/new_hand.hpp"

#include "core/client.hpp"
#include "hand/clear_table.hpp"
#include "hand/hand_records.hpp"
#include "hand/hand_reset.hpp"
#include "hand/match_start.hpp"
#include "hand/offer.hpp"
#include "hand/restart_countdown.hpp"
#include "hand/start_animations.hpp"
#include "net/leave_dialogs.hpp"
#include "net/seat_display.hpp"
#include "ui/result_windows.hpp"
#include "ui/wall_counter.hpp"

namespace tarvex {

std::int16_t WallFrontFor(int dealerView, const std::array<std::int16_t, 4>& dice) {
    const int side = ((dealerView + 13 - dice[0] - dice[1]) % 4 + 4) % 4;
    return static_cast<std::int16_t>((2 * (dice[0] + dice[1] + dice[2] + dice[3] + 17 * side)) %
                                     136);
}

void HandleNewHand(Client& client, const FrameHeader& header) {
    client.scene.HideFloating(names::kFrmExit);
    HandCycle& hand = client.hand;
    hand.MustLeave = kClear;
    // The last hand's result and history windows would lie over this hand's operation buttons
    // and take the player's clicks: the deal puts them away (the buttons bring them back).
    HideRecordWindows(client);
    client.buttons.readyOwed = false;
    // A deal must find a table prepared for it. An observer's is prepared here; a player's was
    // prepared by Start, the restart countdown or the others' ready marks, unless the server
    // dealt on before any of those (it may, right after the result). The deal then does what
    // the ready path would have done, once: prepares the table and ends the countdown, whose
    // ready frame would now come in the middle of a dealt hand.
    if (client.table.ObserverMode) {
        PrepareNextHand(client, false);
    } else if (!client.hand.TableResetDone) {
        PrepareNextHand(client, false);
        StopRestartCountdown(client);
        LockStartForNextHand(client);
    }
    StartDiscardBlink(client);
    hand.handStartedThisMatch = true;
    hand.handDealtThisRun = true;
    hand.HandInProgress = kSet;
    // The result frames belong to the hand: a deal that comes before the client's ready frame
    // (the last hand never prepared away) still settles.
    StartHandResults(client.results);
    for (int view = 0; view < kViewCount; ++view) ShowReadyMark(client, view, false);
    ++hand.HandNumber;
    ClearTable(client);
    BuildWallAnimation(client);

    for (int view = 0; view < kViewCount; ++view) {
        PlayerRecord& record = client.table.Players[static_cast<std::size_t>(view)];
        if (record.Seat != header.seat) continue;
        record.IsDealer = kSet;
        std::array<std::int16_t, 4> dice = header.value;
        ThrowDice(client, dice);
        for (std::int16_t& die : dice) {
            if (die == 0) die = 1;
        }
        client.table.WallFront = WallFrontFor(view, dice);
        client.table.WallBack = static_cast<std::int16_t>((client.table.WallFront + 134) % 136);
        break;
    }
    UpdateWallCounter(client);
    ShowCompassAndDealer(client);
    ResetOperationButtons(client);
}

}  // namespace tarvex
