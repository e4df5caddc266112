// Placeholders for the steps of modules still to be built (see hooks.hpp).
#include "app/hooks.hpp"

namespace tarvex {

void LoginStep(Client&) {}
void WatchStep(Client&) {}
void DiscardBlinkStep(Client&) {}
void BlinkStep(Client&) {}
void TurnCountdownStep(Client&) {}
void HideWordPictures(Client&) {}
void LeaveTable(Client&) {}
void ClearTable(Client&) {}
void HandleLobbyMessage(Client&, const WindowMessage&) {}
void HandleInput(Client&, const InputEvent&) {}

}  // namespace tarvex
