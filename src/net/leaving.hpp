#pragma once
// Leaving a table: telling the server, resetting the client to its idle, minimised state, the
// two exit dialogs, the table-closed command and closing the table window.
#include <string>

#include "net/frame.hpp"

namespace tarvex {

struct Client;

inline constexpr double kLeaveWaitSeconds = 0.4;
inline constexpr double kLeaveWaitAfterReconnectSeconds = 0.8;

// The leave frame: command 16 with V3 = 0 and the local seat bit.
Frame LeaveFrame(const Client& client);
// Tells the server (when connected) and stops all traffic.
void LeaveSequence(Client& client);
// Back to the empty table: the idle, minimised client that waits for the lobby's message 22.
void LeaveTable(Client& client);
// LeaveTable, the hand and table resets, then the screen goes back to the lobby.
void ExitToLobby(Client& client);
// Command 22.
void HandleTableClosed(Client& client, const FrameHeader& header);
// The window's close box: ends the client without a word to the server or the lobby.
void CloseTableWindow(Client& client);

}  // namespace tarvex
