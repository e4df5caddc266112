#include "chat/chat_receive.hpp"

#include "core/client.hpp"

namespace tarvex {

// History, ticker, bubbles and voices come with the chat module; the text is already decoded.
void ReceiveChatLine(Client&, const FrameHeader&, const std::string&) {}

void HandleChatFrame(Client& client, const FrameHeader& header) {
    ReceiveChatLine(client, header, client.frames.ReceivedChatText);
}

}  // namespace tarvex
