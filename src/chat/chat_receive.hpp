#pragma once
#include <string>

#include "net/frame.hpp"

namespace tarvex {

struct Client;

// Takes a chat line the moment its frame is parsed (history, ticker, bubbles and voices).
void ReceiveChatLine(Client& client, const FrameHeader& header, const std::string& text);

}  // namespace tarvex
