#pragma once
// The quick phrases: two lists read from chat.ini beside the program, the phrase window huifu
// that the two phrase buttons open, and sending a double-clicked phrase as a chat line.
#include <string>
#include <vector>

namespace tarvex {

struct Client;
class classIniFile;

// At most this many phrases a list: the phrase number travels in one byte, and a wild "num" must
// not make the start-up read for ever.
inline constexpr int kMaxPhrases = 255;

// The phrases of both lists in the file ("num" rounded to the nearest whole number; a missing
// key gives an empty phrase, a missing section an empty list).
std::vector<std::string> ReadPhraseList(const classIniFile& file, int list);
// Reads chat.ini once and fills the phrase window's lists.
void LoadPhrases(Client& client);
// Phrase button k (1 or 2): opens the window on list k, switches to it, or closes the window.
void TogglePhraseWindow(Client& client, int list);
// Sends phrase `index` (from 0) of list k as a chat line; nothing when there is no such phrase.
void SendPhrase(Client& client, int list, int index);

}  // namespace tarvex
