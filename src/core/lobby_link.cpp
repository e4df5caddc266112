/*
 * Reaches the lobby window through the window bus by its title. Restore and minimise are system
 * commands posted to it; if either post fails, the client ends through EndWithoutLobby. FindLobby
 * and PostToLobby only report success and never end anything.
 */
#include "core/lobby_link.hpp"

#include "core/client.hpp"
#include "core/lifecycle.hpp"

namespace tarvex {

bool FindLobby(Client& client) {
    return client.ports.bus->FindWindow(client.lobbyTitle);
}

namespace {

// The client never runs without its lobby: a lobby that is gone ends it.
bool SendSystemCommand(Client& client, std::int32_t command) {
    if (PostToLobby(client, kSysCommand, command)) return true;
    EndWithoutLobby(client);
    return false;
}

}  // namespace

bool RestoreLobby(Client& client) {
    return SendSystemCommand(client, kScRestore);
}

bool MinimizeLobby(Client& client) {
    return SendSystemCommand(client, kScMinimize);
}

void EndWithoutLobby(Client& client) {
    // The log is written only on the first ending; Terminate itself returns at once when the
    // client has already ended.
    if (!client.terminated) {
        client.ports.process->Log("the lobby window \"" + client.lobbyTitle +
                                  "\" is not on the window bus; the table client ends with it");
    }
    // A lost lobby ends the client with exit code 0, not as a fatal fault.
    Terminate(client, 0);
}

bool PostToLobby(Client& client, std::int32_t message, std::int32_t wParam, std::int32_t lParam) {
    return client.ports.bus->PostMessage(client.lobbyTitle, WindowMessage{message, wParam, lParam});
}

}  // namespace tarvex
