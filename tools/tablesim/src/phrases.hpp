#pragma once
// The quick phrases robots say: the two lists of the chat.ini every client ships, read with the
// client's own reader, and the chat frame a client sends for one of them.
#include <string>
#include <vector>

#include "frames.hpp"

namespace tablesim {

struct QuickPhrase {
    int list = 1;      // 1 or 2: [Phrase1] or [Phrase2]
    int number = 1;    // from 1, the key in its list
    std::string text;  // UTF-8
};

// Every phrase of both lists that has a text; nothing when the file cannot be read.
std::vector<QuickPhrase> ReadQuickPhrases(const std::string& path, const tarvex::GbkCodec& gbk);

// Command 19 exactly as a player's client sends a quick phrase: the speaker's seat bit, V0 the
// list, V3 the number, and "<nickname>说道: <phrase>" in GBK from byte 16 (at most 100
// characters), everything else zero. A receiver shows its own phrase of that number in the
// speaker's bubble and plays it in the speaker's voice; the text goes to its chat history.
Frame QuickPhraseFrame(int seat, const std::string& nickname, const QuickPhrase& phrase,
                       const tarvex::GbkCodec& gbk);

}  // namespace tablesim
