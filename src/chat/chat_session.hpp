#pragma once
// The chat session of a table: the blink of the chat button, the history and the bubbles.
#include <string>

namespace tarvex {

struct Client;

// The chat button's blink, one step each blink tick.
void BlinkStep(Client& client);
void ClearChatHistory(Client& client);
void CloseSpeechBubbles(Client& client);
void EndMatchChat(Client& client);  // bubbles closed, match-started flag cleared

}  // namespace tarvex
