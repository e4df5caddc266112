#pragma once
// The server's offer of operations to the local player (command 6), the five operation buttons
// 吃 碰 杠 胡 过, and the win confirmation dialog `zhahu`.
#include <cstdint>

#include "net/frame.hpp"
#include "ui/input_event.hpp"

namespace tarvex {

struct Client;

inline constexpr std::uint8_t kWinConfirmOk = 1;
inline constexpr std::uint8_t kWinCancel = 2;
inline constexpr std::uint8_t kWinDialogClosed = 0;

// Command 6: lights the offered buttons, lets a hand with a spare tile discard, and starts the
// turn countdown. An offer for another seat is ignored.
void HandleOffer(Client& client, const FrameHeader& header);

// A click on operation button i; only a lit button, with the connection up and the offer still
// open, does anything.
void OperationClicked(Client& client, int button);
// The pass as the pass button gives it, for the right-click paths of the table.
void PassFromTable(Client& client);

// Operation buttons back to their idle pictures, disabled and hidden (a new hand).
void ResetOperationButtons(Client& client);
// The same, and the chow and kong choices taken away too (the client acting for the player).
void ResetOfferButtons(Client& client);
void HideOperationButton(Client& client, int button);

// The answer of the win confirmation: kWinConfirmOk, kWinCancel, or kWinDialogClosed when the
// dialog was closed another way. Does nothing unless the dialog is open.
void AnswerWinConfirmation(Client& client, std::uint8_t answer);
bool WinConfirmationOpen(const Client& client);
// The win confirmation back to its start of a hand: WinMode 0, no answer, dialog state 1.
void ResetWinDialogState(Client& client);

// After an answer: nothing offered any more, the countdown stopped, the buttons idle.
void FinishAnswer(Client& client, int button);

// Clicks on the buttons, the chow and kong choices and the confirmation dialog. Returns true
// when the event belonged to them.
bool HandleOfferInput(Client& client, const InputEvent& event);

}  // namespace tarvex
