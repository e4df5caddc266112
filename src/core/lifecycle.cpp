#include "core/lifecycle.hpp"

#include "core/client.hpp"
#include "core/frame_journal.hpp"
#include "core/lobby_link.hpp"

namespace tarvex {

void Terminate(Client& client, int exitCode) {
    if (client.terminated) return;
    client.terminated = true;
    client.exitCode = exitCode;
    // The frames since the last hand end go to the journal before anything else can fail.
    EndJournal(client);
    client.ports.process->Terminate(exitCode);
}

void FailFatally(Client& client, const std::string& reason) {
    if (client.terminated) return;
    client.ports.process->Log("fatal: " + reason);
    PostToLobby(client, kSysCommand, kScRestore);
    Terminate(client, 1);
}

DialogAnswer ShowMessageBox(Client& client, const std::string& title, const std::string& text,
                            DialogButtons buttons) {
    client.dialogsShown.emplace_back(title, text);
    return client.ports.dialogs->MessageBox(title, text, buttons);
}

}  // namespace tarvex
