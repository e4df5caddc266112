#pragma once
// The connection watch, the automatic reconnect after a drop during a hand, the reconnect reply
// and the re-login the lobby asks for.
#include "net/frame.hpp"

namespace tarvex {

struct Client;

inline constexpr int kReconnectAttemptLimit = 16;

// Connection-watch slot: a closed socket during a hand starts the reconnect; between hands it
// ends the table visit. False while the socket is connected (nothing done).
bool WatchStep(Client& client);
// Every start begins afresh: the first attempt comes 4 s later, then one every 3 s.
void StartReconnectController(Client& client);
// Stops both reconnect timers (closing the reconnect dialog).
void StopReconnectController(Client& client);
void ReconnectCountdownTick(Client& client);  // TimerReconnect, 1000 ms
void ReconnectAttemptTick(Client& client);    // TimerCount, 3000 ms
void ReconnectAttempt(Client& client);
// Command 29.
void HandleReconnectReply(Client& client, const FrameHeader& header);
// Lobby message 22.
void Relogin(Client& client);

}  // namespace tarvex
