#pragma once
// The lobby window, found by its title on the window bus.
#include <cstdint>

namespace tarvex {

struct Client;

bool FindLobby(Client& client);
// Each returns false when the lobby window is gone; restoring or minimising a lobby that is gone
// ends the client.
bool RestoreLobby(Client& client);
bool MinimizeLobby(Client& client);
bool PostToLobby(Client& client, std::int32_t message, std::int32_t wParam = 0,
                 std::int32_t lParam = 0);
// The client never runs without its lobby: it ends, saying on its error stream which window it
// looked for.
void EndWithoutLobby(Client& client);

}  // namespace tarvex
