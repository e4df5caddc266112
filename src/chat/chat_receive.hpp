#pragma once
#include <string>

#include "net/frame.hpp"

namespace tarvex {

struct Client;

// Takes a chat line (history, ticker, bubbles and voices); the text is already decoded.
void ReceiveChatLine(Client& client, const FrameHeader& header, const std::string& text);
// The dispatch handler of the chat frame: hands its decoded text to ReceiveChatLine.
void HandleChatFrame(Client& client, const FrameHeader& header);

}  // namespace tarvex
