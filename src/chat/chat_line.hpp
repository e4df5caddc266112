#pragma once
// The chat line under the table: what the player typed goes out as a chat frame.
namespace tarvex {

struct Client;

// Sends the chat input's text as a chat line (the 发送 button and the Enter key).
void SendChatLine(Client& client);

}  // namespace tarvex
