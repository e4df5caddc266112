/*
 * Reaches the lobby window through the window bus by the lobby's title, to find it or to post it a
 * restore, a minimise or any other message. Each function returns the bus's own result.
 */
#include "app/lobby_link.hpp"

#include "app/client.hpp"

namespace tarvex {

bool FindLobby(Client& client) { return client.ports.bus->FindWindow(client.lobbyTitle); }

bool RestoreLobby(Client& client) { return PostToLobby(client, kSysCommand, kScRestore); }

bool MinimizeLobby(Client& client) { return PostToLobby(client, kSysCommand, kScMinimize); }

bool PostToLobby(Client& client, std::int32_t message, std::int32_t wParam, std::int32_t lParam) {
    return client.ports.bus->PostMessage(client.lobbyTitle, WindowMessage{message, wParam, lParam});
}

}  // namespace tarvex
