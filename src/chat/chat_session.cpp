#include "chat/chat_session.hpp"
#include "chat/chat_line.hpp"

namespace tarvex {

// Nothing to do until the module is built: the client runs without it.
void BlinkStep(Client&) {}
void ClearChatHistory(Client&) {}
void CloseSpeechBubbles(Client&) {}
void EndMatchChat(Client&) {}
void SendChatLine(Client&) {}

}  // namespace tarvex
