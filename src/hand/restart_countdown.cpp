#include "hand/restart_countdown.hpp"

#include <string>

#include "core/client.hpp"
#include "hand/hand_reset.hpp"
#include "hand/table_elements.hpp"
#include "net/frame_codec.hpp"
#include "net/main_loop.hpp"
#include "ui/layers.hpp"
#include "ui/picture_tables.hpp"
#include "ui/scene_names.hpp"

namespace tarvex {
namespace {

constexpr int kFirstRedSecond = 6;  // below this the number turns red
constexpr int kStartButton = 2;
constexpr int kContinueEntry = 6;  // the normal 继续 picture in the button picture table
// The countdown sits above the buttons and the status lines, below the dialogs.
constexpr int kCountdownZ = layers::kDialogs - 10;

Element& Number(Client& client) {
    return TableElement(client.scene.table, names::kNumber);
}
Element& TimeImage(Client& client) {
    return TableElement(client.scene.table, names::kTimeImg);
}

void ShowSeconds(Client& client) {
    Element& number = Number(client);
    const int seconds = client.input.CountdownSeconds;
    number.text = std::to_string(seconds);
    number.colour = seconds < kFirstRedSecond ? kCountdownRed : kCountdownGreen;
}

}  // namespace

int StartButtonContinuePicture(const Client& client) {
    return client.pictures.ButtonPictures.at(kContinueEntry);
}

void StartRestartCountdown(Client& client) {
    ArmSlot(client, TickSlotId::RestartCountdown);
    // The first step comes a full second after 15 is shown.
    SlotOf(client, TickSlotId::RestartCountdown).lastStep = client.ports.timers->Now();
    client.input.CountdownSeconds = kRestartSeconds;
    ShowSeconds(client);
    TimeImage(client).visible = true;
    TimeImage(client).z = kCountdownZ;
    Number(client).visible = true;
    Number(client).z = kCountdownZ + 1;
}

void StopRestartCountdown(Client& client) {
    DisarmSlot(client, TickSlotId::RestartCountdown);
    Number(client).visible = false;
    TimeImage(client).visible = false;
}

bool RestartCountdownOn(Client& client) {
    return SlotOf(client, TickSlotId::RestartCountdown).armed;
}

void RestartCountdownStep(Client& client) {
    if (client.input.CountdownSeconds > 0) {
        --client.input.CountdownSeconds;
        ShowSeconds(client);
        return;
    }
    Number(client).visible = false;
    TimeImage(client).visible = false;
    if (!client.hand.TableResetDone) {
        TableElement(client.scene.table, names::kAnNiu, kStartButton).picture =
            StartButtonContinuePicture(client);
        PrepareNextHand(client, true);
    }
    // Ready is sent now, so Start must not send it again, even when another path prepared the
    // table and left Start pressable.
    client.buttons.StartLocked = kSet;
    SendReadyFrame(client);
    DisarmSlot(client, TickSlotId::RestartCountdown);
}

void SendReadyFrame(Client& client) {
    client.buttons.readyOwed = false;
    FrameHeader ready;
    ready.command = cmd::kSeatStatus;
    ready.seat = client.table.Players[0].Seat;
    ready.value = {0, 0, 0, 1};
    SendFrame(client, ready);
}

}  // namespace tarvex
