/*
 * Runs the turn countdown shown on the table. Arming copies TurnSeconds into CountdownSeconds,
 * shows the clock and digits and arms the tick slot. Each tick step takes off one second until the
 * step at zero times the player out and discards for them. Boss mode sets TurnSeconds to 0 so that
 * later turns time out at once, and leaving it restores a fixed number of seconds and clears the
 * timeout count. Stopping and timing out both reset CountdownSeconds for the next arming.
 */
#include "hand/turn_countdown.hpp"

#include <string>
#include <string_view>

#include "core/client.hpp"
#include "core/lifecycle.hpp"
#include "core/lobby_link.hpp"
#include "hand/offer.hpp"
#include "net/main_loop.hpp"
#include "turn/discards.hpp"
#include "ui/layers.hpp"
#include "ui/scene_names.hpp"
#include "ui/sound/sound_session.hpp"
#include "ui/window_frame.hpp"

namespace tarvex {
namespace {

void ShowSeconds(Client& client) {
    Element& digits = client.scene.table.At(names::kNumber);
    digits.text = std::to_string(client.input.CountdownSeconds);
    // Red once fewer than kCountdownWarningBelow (6) seconds remain: 6 stays green and 5 turns
    // red.
    digits.colour =
        client.input.CountdownSeconds < kCountdownWarningBelow ? kCountdownRed : kCountdownGreen;
}

void HideClock(Client& client) {
    client.scene.table.At(names::kTimeImg).visible = false;
    client.scene.table.At(names::kNumber).visible = false;
}

}  // namespace

void ArmTurnCountdown(Client& client) {
    client.input.CountdownSeconds = client.hand.TurnSeconds;
    Element& clock = client.scene.table.At(names::kTimeImg);
    Element& digits = client.scene.table.At(names::kNumber);
    digits.text = std::to_string(client.input.CountdownSeconds);
    digits.colour = kCountdownGreen;
    clock.visible = true;
    digits.visible = true;
    // Placed above the operation buttons, with the digits one layer over the clock image so they
    // draw on top of it.
    clock.z = layers::kButtons + 40;
    digits.z = layers::kButtons + 41;
    ArmSlot(client, TickSlotId::TurnCountdown);
    // The player gets whole seconds from the moment the offer came.
    SlotOf(client, TickSlotId::TurnCountdown).lastStep = client.ports.timers->Now();
}

void StopTurnCountdown(Client& client) {
    DisarmSlot(client, TickSlotId::TurnCountdown);
    client.input.CountdownSeconds = client.hand.TurnSeconds;
    HideClock(client);
}

void TurnCountdownStep(Client& client) {
    InputState& in = client.input;
    // While seconds remain, a step only counts down. With 8 seconds armed, eight steps reach 0 and
    // the ninth times out. The warning sound plays on each step that lands below 6.
    if (in.CountdownSeconds > 0) {
        --in.CountdownSeconds;
        ShowSeconds(client);
        if (in.CountdownSeconds < kCountdownWarningBelow) PlayEffect(client, effect::kWarning);
        return;
    }
    // An open win confirmation is answered with cancel before the client acts for the player.
    if (WinConfirmationOpen(client)) AnswerWinConfirmation(client, kWinCancel);
    // Stops here if the client has ended or the input phase is already kActing or beyond.
    if (client.terminated || in.InputPhase >= phase::kActing) return;
    in.InputPhase = phase::kTimedOut;
    // Timeouts are counted only outside boss mode. With a positive TimeoutLimit, for example 3,
    // the third timeout enters boss mode; a limit of 0 never does.
    if (!client.input.BossMode) {
        ++client.hand.TimeoutCount;
        if (client.hand.TimeoutLimit > 0 && client.hand.TimeoutCount >= client.hand.TimeoutLimit) {
            EnterBossMode(client);
            // EnterBossMode may end the client, and then nothing more may run.
            if (client.terminated) return;
        }
    }
    // Resets for the next arming and disarms the tick before AutoDiscard acts for the player.
    HideClock(client);
    in.CountdownSeconds = client.hand.TurnSeconds;
    DisarmSlot(client, TickSlotId::TurnCountdown);
    AutoDiscard(client);
}

void EnterBossMode(Client& client) {
    client.input.BossMode = kSet;
    for (std::string_view name : {names::kInformation, names::kTalk, names::kVosSet,
                                  names::kFrmExit, names::kHero, names::kScore})
        client.scene.HideFloating(name);
    // With TurnSeconds at 0, each later ArmTurnCountdown starts at 0, so the next step times out.
    client.hand.TurnSeconds = 0;
    SetMinimised(client, true);
    MinimizeLobby(client);  // a lobby that is gone ends the client
}

void LeaveBossMode(Client& client) {
    // Restores kRestoredTurnSeconds (8) only if boss mode was on; the timeout count is cleared
    // either way.
    if (client.input.BossMode) {
        client.hand.TurnSeconds = kRestoredTurnSeconds;
        client.input.BossMode = kClear;
    }
    client.hand.TimeoutCount = 0;
}

}  // namespace tarvex
