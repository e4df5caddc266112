/*
 * Loads the quick phrases that robots say from both phrase lists of a chat ini file, and builds
 * the chat frame that carries one of them. Each phrase keeps its list and its 1-based key, so a
 * receiver can look up its own copy.
 */
#include "phrases.hpp"

#include "chat/ini_file.hpp"
#include "chat/quick_phrases.hpp"

namespace tablesim {

std::vector<QuickPhrase> ReadQuickPhrases(const std::string& path, const tarvex::GbkCodec& gbk) {
    const tarvex::classIniFile file(gbk, path);
    std::vector<QuickPhrase> phrases;
    for (int list = 1; list <= 2; ++list) {
        const std::vector<std::string> texts = tarvex::ReadPhraseList(file, list);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            // Empty entries are skipped but their keys are still counted: if the second entry is
            // empty, the third phrase keeps number 3.
            if (!texts[i].empty()) phrases.push_back({list, static_cast<int>(i + 1), texts[i]});
        }
    }
    return phrases;
}

Frame QuickPhraseFrame(int seat, const std::string& nickname, const QuickPhrase& phrase,
                       const tarvex::GbkCodec& gbk) {
    Frame f = MakeFrame(cmd::kChat, SeatBit(seat), phrase.list, 0, 0, phrase.number);
    // The character limit covers the nickname prefix and the phrase together. PutBytes then also
    // cuts the bytes at the end of the chat text field.
    const std::string text =
        gbk.Encode(nickname + "说道: " + phrase.text, tarvex::kMaxChatCharacters);
    PutBytes(f, tarvex::kPayloadOffset, tarvex::kChatTextEnd - tarvex::kPayloadOffset, text);
    return f;
}

}  // namespace tablesim
