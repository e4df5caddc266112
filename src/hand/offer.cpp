/*
 * Turns the server's operation offer into lit operation buttons, and a click on one of them into
 * an answer. HandleOffer idles all five buttons, lights those whose bit is set, records them in
 * OfferedOps and arms the turn countdown. OperationClicked and PassFromTable both go through
 * PressButton, which sets the phase to acting, runs the button's step and calls FinishAnswer
 * unless the win confirmation opened. AnswerWinConfirmation then sends the win, reopens the offer
 * without the win button, or passes. HandleOfferInput routes clicks to these handlers and to the
 * chow and kong choices.
 */
#include "hand/offer.hpp"

#include <algorithm>
#include <string_view>

#include "core/client.hpp"
#include "hand/answer_frames.hpp"
#include "hand/meld_choice.hpp"
#include "hand/turn_countdown.hpp"
#include "ui/layers.hpp"
#include "ui/picture_tables.hpp"
#include "ui/scene_names.hpp"
#include "ui/sound/sound_session.hpp"
#include "ui/table_geometry.hpp"
#include "ui/tile_images.hpp"
#include "ui/window_placement.hpp"

namespace tarvex {
namespace {

// The offer bit of each button, by button index. Kong lights for any of the three kong bits in
// 0x70.
constexpr int kOfferBits[op::kCount] = {0x04, 0x08, 0x70, 0x80, 0x01};
constexpr int kConcealedKongBit = 0x20;
constexpr double kDialogWidth = 260;
constexpr double kDialogHeight = 130;

Element& Button(Client& client, int button) {
    return client.scene.table.At(names::kOperation, static_cast<std::size_t>(button));
}

// Each button has three pictures in OperationPictures, starting at 3 × button: the first is the
// idle one and the second the lit one. Idle leaves visibility as it is.
void Idle(Client& client, int button) {
    Element& b = Button(client, button);
    AssignPicture(client, b,
                  client.pictures.OperationPictures.at(3 * static_cast<std::size_t>(button)));
    b.enabled = false;
}

bool Connected(const Client& client) {
    return client.ports.socket->IsConnected();
}

// A hand count of 3n + 2, such as 14 or 11, holds a tile still to be discarded.
bool HoldsSpareTile(const Client& client) {
    return client.table.Players[0].HandCount % 3 == 2;
}

void HideButtons(Client& client, std::initializer_list<int> buttons) {
    for (int b : buttons) HideOperationButton(client, b);
}

void HideAllButtons(Client& client) {
    HideButtons(client, {0, 1, 2, 3, 4});
}

// The dialog's elements are built the first time only; the presence of the LabOk family shows they
// already exist.
SceneWindow& ConfirmationWindow(Client& client) {
    SceneWindow& w = client.scene.Floating(names::kZhahu);
    if (w.FindFamily(names::kLabOk) == nullptr) {
        w.width = kDialogWidth;
        w.height = kDialogHeight;
        const auto place = [](Element& e, double left, double top, double width, double height) {
            e.left = left;
            e.top = top;
            e.width = width;
            e.height = height;
            e.visible = true;
        };
        Element& prompt = w.AddFamily(names::kImage1, 1, 0).items[0];
        place(prompt, 0, 0, kDialogWidth, 90);
        prompt.text = "确定要胡牌吗？";
        prompt.fontSize = 14;
        Element& ok = w.AddFamily(names::kLabOk, 1, 10).items[0];
        place(ok, 40, 92, 70, 29);
        ok.picture = kConfirmButtonPicture;
        Element& cancel = w.AddFamily(names::kLabCancel, 1, 10).items[0];
        place(cancel, 150, 92, 70, 29);
        cancel.picture = kCancelButtonPicture;
    }
    return w;
}

// Centred on the screen first and then moved by PlaceClearOfHand. Any earlier answer is cleared
// before the dialog opens.
void ShowWinConfirmation(Client& client) {
    SceneWindow& w = ConfirmationWindow(client);
    w.left = (client.layout.screenWidth - w.width) / 2;
    w.top = (client.layout.screenHeight - w.height) / 2;
    PlaceClearOfHand(client, w);
    w.visible = true;
    client.offer.WinConfirmAnswer = 0;
    client.offer.winDialogState = kWinDialogOpen;
}

// Step 2 of a button press, by button; false when the win confirmation took over.
bool RunButton(Client& client, int button) {
    InputState& in = client.input;
    const TileCode discard = client.table.LastDiscardTile;
    switch (button) {
        case op::kChow:
            in.MayDiscard = kClear;
            HideButtons(client, {1, 2, 3, 4});
            PlaySeatClip(client, 0, clip::kChow);
            RunChowChoice(client, discard);
            return true;
        case op::kPung:
            in.MayDiscard = kClear;
            HideAllButtons(client);
            PlaySeatClip(client, 0, clip::kPung);
            AnswerPung(client, discard);
            return true;
        case op::kKong:
            in.MayDiscard = kClear;
            HideButtons(client, {0, 1, 3, 4});
            // Four alike are found by comparing slots three apart, which needs a sorted hand.
            if (client.offer.OfferedKongs & kConcealedKongBit)
                SortHand(client, 0, client.table.Players[0].HandCount);
            RunKongChoice(client);
            return true;
        case op::kWin:
            in.MayDiscard = kClear;
            // WinMode 1 sends the win without asking, while modes 2 and 3 ask first. Returning
            // false leaves the phase at acting, so OperationClicked refuses other buttons until
            // the dialog is answered.
            if (client.offer.WinMode == 1) {
                SendWinAnswer(client);
                PlaySeatClip(client, 0, clip::kWin);
                HideAllButtons(client);
                return true;
            }
            ShowWinConfirmation(client);
            return false;
        default:
            HideAllButtons(client);
            // With a spare tile, the countdown keeps running for the discard. ReplySent keeps a
            // second reply to the same offer from going out.
            if (!HoldsSpareTile(client)) StopTurnCountdown(client);
            if (!client.table.ReplySent) SendPass(client);
            return true;
    }
}

// Any press resets TimeoutCount, and the pressed button goes idle at once.
void PressButton(Client& client, int button) {
    client.input.InputPhase = phase::kActing;
    Idle(client, button);
    SetTileStep(client, 0, kHandTileSize[0]);
    client.hand.TimeoutCount = 0;
    if (RunButton(client, button)) FinishAnswer(client, button);
}

}  // namespace

void HandleOffer(Client& client, const FrameHeader& header) {
    // Only the low four bits of the two seats are compared.
    if (((header.seat ^ client.table.Players[0].Seat) & 0x0F) != 0) return;
    OfferState& offer = client.offer;
    client.table.ReplySent = kClear;
    client.input.InputPhase = phase::kOfferOpen;
    offer.OfferedOps.fill(0);
    // Only the low byte of value[0] carries the button bits.
    const int bits = header.value[0] & 0xFF;
    for (int button = 0; button < op::kCount; ++button) {
        // A button the offer does not list is idle, whatever an earlier offer that went
        // unanswered (the server moved on) left lit on it.
        Idle(client, button);
        if ((bits & kOfferBits[button]) == 0) continue;
        Element& b = Button(client, button);
        b.enabled = true;
        AssignPicture(
            client, b,
            client.pictures.OperationPictures.at(3 * static_cast<std::size_t>(button) + 1));
        offer.OfferedOps[static_cast<std::size_t>(button)] = kOffered;
        // The whole byte is kept, so OfferedKongs tells which of the three kong kinds the offer
        // allows.
        if (button == op::kKong) offer.OfferedKongs = static_cast<std::uint8_t>(bits);
    }
    if (bits & 0x80) {
        // Bit 0 of value[1] asks for confirmation: mode 3 when a chow, pung or kong is offered
        // too, so that cancelling leaves those usable, and mode 2 otherwise.
        if (header.value[1] & 1) {
            const bool meldOffered = offer.OfferedOps[0] == kOffered ||
                                     offer.OfferedOps[1] == kOffered ||
                                     offer.OfferedOps[2] == kOffered;
            offer.WinMode = meldOffered ? 3 : 2;
        } else {
            offer.WinMode = 1;
        }
    }
    // An offer that lists none of the five (the turn's draw, to be discarded from) shows no bar:
    // five grey buttons would only lie over the discard row and answer nothing.
    const bool anyOffered = std::any_of(offer.OfferedOps.begin(), offer.OfferedOps.end(),
                                        [](std::int16_t o) { return o == kOffered; });
    for (int button = 0; button < op::kCount; ++button) {
        Element& b = Button(client, button);
        b.visible = anyOffered;
        b.z = layers::kButtons + 20;
    }
    // Example: a 14-tile hand may discard even when no button is offered.
    if (HoldsSpareTile(client)) client.input.MayDiscard = kSet;
    ArmTurnCountdown(client);
}

// A click needs a valid button that was offered, a connection that is up and an offer that is
// still open.
void OperationClicked(Client& client, int button) {
    if (button < 0 || button >= op::kCount) return;
    if (client.offer.OfferedOps[static_cast<std::size_t>(button)] != kOffered) return;
    if (!Connected(client) || client.input.InputPhase != phase::kOfferOpen) return;
    PressButton(client, button);
}

// Unlike OperationClicked, it checks neither OfferedOps nor the input phase.
void PassFromTable(Client& client) {
    if (!Connected(client)) return;
    PressButton(client, op::kPass);
}

void HideOperationButton(Client& client, int button) {
    Button(client, button).visible = false;
}

void ResetOperationButtons(Client& client) {
    for (int button = 0; button < op::kCount; ++button) {
        Idle(client, button);
        Button(client, button).visible = false;
    }
}

void ResetOfferButtons(Client& client) {
    ResetOperationButtons(client);
    HideMeldChoices(client);
}

// The pass leaves the countdown to RunButton's pass step, which stops it only when no discard is
// owed; every other answer stops it here.
void FinishAnswer(Client& client, int button) {
    client.offer.OfferedOps.fill(0);
    if (button < op::kPass) StopTurnCountdown(client);
    for (int b = 0; b < op::kCount; ++b) Idle(client, b);
    client.input.InputPhase = phase::kAnswered;
}

void ResetWinDialogState(Client& client) {
    client.offer.WinMode = 0;
    client.offer.WinConfirmAnswer = 0;
    client.offer.winDialogState = kWinDialogIdle;
}

bool WinConfirmationOpen(const Client& client) {
    return client.offer.winDialogState == kWinDialogOpen;
}

// A closed dialog is accepted even without a connection, since it sends nothing: it only hides the
// dialog and records the answer.
void AnswerWinConfirmation(Client& client, std::uint8_t answer) {
    OfferState& offer = client.offer;
    if (!WinConfirmationOpen(client)) return;
    if (answer != kWinDialogClosed && !Connected(client)) return;
    ConfirmationWindow(client).visible = false;
    offer.WinConfirmAnswer = answer;
    offer.winDialogState = kWinDialogIdle;
    if (answer == kWinConfirmOk) {
        SendWinAnswer(client);
        PlaySeatClip(client, 0, clip::kWin);
        HideAllButtons(client);
        FinishAnswer(client, op::kWin);
    } else if (answer == kWinCancel && offer.WinMode == 3) {
        // The other offered buttons stay usable.
        offer.OfferedOps[op::kWin] = 0;
        Idle(client, op::kWin);
        if (HoldsSpareTile(client)) client.input.MayDiscard = kSet;
        client.input.InputPhase = phase::kOfferOpen;
    } else if (answer == kWinCancel) {
        // In mode 2, cancelling answers the same way the pass button does.
        HideAllButtons(client);
        if (!HoldsSpareTile(client)) StopTurnCountdown(client);
        if (!client.table.ReplySent) SendPass(client);
        if (HoldsSpareTile(client)) client.input.MayDiscard = kSet;
        // Declining a self-drawn win leaves a discard to make: the countdown keeps running for
        // it, as it does after the pass button.
        FinishAnswer(client, op::kPass);
    }
}

// Every event of the dialog window is consumed, including non-click events and clicks on other
// elements. A close event first answers the dialog as closed.
bool HandleOfferInput(Client& client, const InputEvent& event) {
    if (event.window == names::kZhahu) {
        if (event.kind == InputKind::WindowClose) AnswerWinConfirmation(client, kWinDialogClosed);
        if (event.kind != InputKind::Click) return true;
        if (event.element == names::kLabOk) AnswerWinConfirmation(client, kWinConfirmOk);
        if (event.element == names::kLabCancel) AnswerWinConfirmation(client, kWinCancel);
        return true;
    }
    if (event.window != names::kTable || event.kind != InputKind::Click) return false;
    if (event.element == names::kOperation) {
        OperationClicked(client, event.index);
        return true;
    }
    if (event.element == names::kChi) {
        ChowChoiceClicked(client, event.index);
        return true;
    }
    if (event.element == names::kGang) {
        KongChoiceClicked(client, event.index);
        return true;
    }
    return false;
}

}  // namespace tarvex
