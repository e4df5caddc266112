#include "chat/chat_receive.hpp"

namespace tarvex {

// History, ticker, bubbles and voices come with the chat module; the text is already decoded.
void ReceiveChatLine(Client&, const FrameHeader&, const std::string&) {}

}  // namespace tarvex
