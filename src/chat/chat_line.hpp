#pragma once
// The chat line under the table: what the player typed goes out as a chat frame, Enter at most
// once per 800 ms; a click on another player's head picture or name makes the next line a private
// remark.
#include <string>

namespace tarvex {

struct Client;

inline constexpr int kChatIntervalMs = 800;
inline constexpr std::string_view kTooFast = "（发送消息太快！）";

// Key codes the chat line reacts to, as the renderer reports them (the window system's codes
// and the classic character codes).
inline constexpr int kKeyReturn = 0x01000004;
inline constexpr int kKeyEnter = 0x01000005;
inline constexpr int kKeyBackspace = 0x01000003;
inline constexpr int kCharReturn = 13;
inline constexpr int kCharBackspace = 8;

// Sends the chat input's text as a chat line: the send button (no rate limit).
void SendChatLine(Client& client);
// Sends the chat input's text; byEnter when the Enter key asked (the rate limit is the caller's).
void SendTypedLine(Client& client, bool byEnter);
// The head picture or the name label of view (1..3) was clicked: the next line goes to that
// player alone.
void StartWhisper(Client& client, int view);
// A key pressed in the chat line; cursor is the caret's place in characters.
void ChatKeyPressed(Client& client, int key, int cursor);
// The chat line's text changed (the new text is already in the scene).
void ChatTextChanged(Client& client);
// TimerChat fired: Enter may send again.
void ChatTimerFired(Client& client);
// Builds the text of an outgoing line or phrase from the pending prefix, if the input carries
// it: sets V1 of the frame to the addressee when it does. The prefix is cleared.
std::string OutgoingText(Client& client, const std::string& input, const std::string& line,
                         std::int16_t& addressee);

}  // namespace tarvex
