#pragma once
// Steps the main loop and the event router call into modules that are not built yet. Each does
// nothing for now; the module that owns it moves the declaration into its own header and the
// definition out of hooks_pending.cpp.
#include "platform/ports/window_bus.hpp"
#include "ui/input_event.hpp"

namespace tarvex {

struct Client;

void LoginStep(Client& client);             // login: sends the login frame once connected
void WatchStep(Client& client);             // connection watch and reconnect
void DiscardBlinkStep(Client& client);      // the latest discard's blink
void BlinkStep(Client& client);             // the chat button's blink
void TurnCountdownStep(Client& client);     // one second of the turn countdown
void HideWordPictures(Client& client);      // the claim-word pictures after 2 s
void LeaveTable(Client& client);            // back to the idle, minimised client
void ClearTable(Client& client);
void HandleLobbyMessage(Client& client, const WindowMessage& message);
void HandleInput(Client& client, const InputEvent& event);

}  // namespace tarvex
