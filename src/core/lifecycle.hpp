#pragma once
#include <string>

#include "platform/ports/dialogs.hpp"

namespace tarvex {

struct Client;

// Ends the client through the Process port; from then on the core handles no more events.
void Terminate(Client& client, int exitCode);
// The path of a fault the client cannot survive: log the reason, restore the lobby window so
// the player is not left without one, and end.
void FailFatally(Client& client, const std::string& reason);
// A message box, remembered for the state snapshot.
DialogAnswer ShowMessageBox(Client& client, const std::string& title, const std::string& text,
                            DialogButtons buttons = DialogButtons::Ok);

}  // namespace tarvex
