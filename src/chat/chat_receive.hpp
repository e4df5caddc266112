#pragma once
// Received chat lines: the speaker's phrase bubble and voice, "你" for the local nickname, the
// word filter, the history window, the status area and the chat button's blink.
#include <string>
#include <string_view>
#include <vector>

#include "net/frame.hpp"

namespace tarvex {

struct Client;

// Takes a chat line whose text the frame reader has already decoded. Nothing in it can end the
// client: a step that cannot be done is skipped.
void ReceiveChat(Client& client, const FrameHeader& header, const std::string& text);
// The dispatch handler of the chat frame: hands its decoded text to ReceiveChat.
void HandleChatFrame(Client& client, const FrameHeader& header);

// Removes every occurrence of every word, in list order, comparing exactly (case included).
std::string FilterWords(const std::vector<std::string>& words, std::string text);
// The word list of a words.txt: one entry a line, blank lines and "#" comments skipped.
std::vector<std::string> ParseWordList(std::string_view fileText);
// Reads words.txt beside the program; a missing file leaves the list empty.
void LoadWordList(Client& client);
// Splits a line into history entries 46 columns wide (a two-byte character counts 2); every
// entry after the first starts with one space.
std::vector<std::string> WrapForHistory(std::string_view text);
// Control characters become spaces and direction marks are dropped, so no line can reorder or
// break what is shown around it.
std::string PlainChatText(std::string_view text);

}  // namespace tarvex
