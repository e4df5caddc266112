#pragma once
// The chat session of a table: start-up, the match's bubbles, the chat button's blink, the
// history, and the chat's share of the player's input.
#include "chat/speech_bubbles.hpp"
#include "ui/input_event.hpp"

namespace tarvex {

struct Client;

// At start-up: sending allowed, the chat windows built, the phrases and the word list read.
void StartChat(Client& client);
// A match starts (its players arrive): bubbles may be shown.
void StartMatchChat(Client& client);
// Leaving the table: bubbles closed, the match-started flag cleared.
void EndMatchChat(Client& client);
void ClearChatHistory(Client& client);
// The chat button's blink, one step each blink tick.
void BlinkStep(Client& client);
// Whether the next step would change anything: a blink under way, or the button left lit.
bool ChatBlinkPending(const Client& client);
// Clicks and keys that belong to the chat: the chat line, the head pictures, the phrase buttons,
// the status area, the chat and phrase windows. True when the event was the chat's alone.
bool HandleChatInput(Client& client, const InputEvent& event);

}  // namespace tarvex
