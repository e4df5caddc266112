#pragma once
// The chat state of a table: the chat line's rate limit and private-remark prefix, the chat
// button's blink, the quick phrases, the word list and the four speech bubbles.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/flags.hpp"

namespace tarvex {

// One speech bubble (floating window "speak" + view): fades in, holds, fades out.
struct SpeechBubble {
    bool fading = false;  // its fade steps run on the bubble timer
    int counter = 0;      // grows by the fade-in step each tick
    int target = 0;       // the opacity that the fade-out counts down
};

struct ChatState {
    bool ChatAllowed = true;    // cleared for 800 ms after a line sent with Enter
    std::string WhisperPrefix;  // "你对" + nickname + "说: " while a private remark is typed
    std::uint8_t WhisperTarget = 0;  // seat bit of the addressee; 0 when none
    std::string WhisperSaved;        // the input text when a Backspace was pressed in the prefix
    bool PrefixCut = false;          // that Backspace is waiting for its text change
    std::int16_t ChatBlink = 0;      // blink steps of the chat button still to run
    Flag16 MatchStarted = kClear;    // speech bubbles are shown only while set

    // The quick phrases of chat.ini, lists 1 and 2, read once.
    std::array<std::vector<std::string>, 2> Phrases;
    bool phrasesLoaded = false;
    // The words taken out of received lines, in the order they are applied.
    std::vector<std::string> words;

    std::array<SpeechBubble, 4> bubbles;
    double lastFadeSnapshot = -1;  // clock of the last snapshot a fade step wrote

    bool talkAltDown = false;  // Alt pressed in the chat window, waiting for C
};

}  // namespace tarvex
