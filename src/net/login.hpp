#pragma once
// The login frame, the connect step, the login step of the main loop and the login reply.
#include "net/frame.hpp"

namespace tarvex {

struct Client;

inline constexpr std::size_t kLoginNameOffset = 16;
inline constexpr std::size_t kLoginKeyOffset = 32;

// Builds the login frame (byte 3 = 18) from the user name and key; false when either holds a
// character that is not a single byte.
bool BuildLoginFrame(Client& client);
// Writes the login frame straight to the socket, past the send ring.
void SendLoginFrame(Client& client);
// Connects directly (and starts the tick and the login step) or through the proxy.
void ConnectToServer(Client& client);
// Login slot: tells the lobby we are still connecting; once connected sends the login frame
// and hands over to the connection watch.
void LoginStep(Client& client);
// Command 18.
void HandleLoginReply(Client& client, const FrameHeader& header);
void StartKeepAlive(Client& client);
void StopKeepAlive(Client& client);
// TimerKeepAlive: queues one keep-alive frame (command 24).
void KeepAliveTick(Client& client);

}  // namespace tarvex
