/*
 * Turns an incoming chat frame into history lines, a status message, and for phrase kinds 1 and 2
 * a bubble and voice clip. ReceiveChat maps the sender's seat bit to a view and handles any
 * phrase. Control and direction characters are then removed from the text. The local nickname is
 * replaced by kYou, words from words.txt are removed, and the result is wrapped into history
 * entries. LoadWordList must run before filtering has any words to use.
 */
#include "chat/chat_receive.hpp"

#include "chat/chat_windows.hpp"
#include "chat/speech_bubbles.hpp"
#include "core/client.hpp"
#include "model/atomic_file.hpp"
#include "model/tile.hpp"
#include "ui/sound/sound_session.hpp"
#include "ui/status_area.hpp"

namespace tarvex {
namespace {

constexpr std::size_t kHistoryWidth = 46;
constexpr std::size_t kStatusCharacters = 45;
constexpr std::int16_t kBlinkSteps = 8;
constexpr std::string_view kSystemNotice = "系统提示";
constexpr std::string_view kYou = "你";

// Seats are one-bit masks, so any other value, including 0 or a mix of bits, names no seat.
bool SingleSeatBit(std::uint8_t seat) {
    return seat == 1 || seat == 2 || seat == 4 || seat == 8;
}

// Direction controls: marks, embeddings, overrides and isolates.
bool DirectionControl(char32_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

std::string FirstCharacters(std::string_view text, std::size_t count) {
    std::size_t pos = 0;
    // Keeps the first count code points whatever their byte length. If the text is shorter, it is
    // returned whole.
    for (std::size_t n = 0; n < count && pos < text.size(); ++n) NextCodePoint(text, pos);
    return std::string(text.substr(0, pos));
}

// The speaker's phrase: a bubble when it can be seen, the clip in the speaker's voice.
void ShowPhrase(Client& client, int view, const FrameHeader& header) {
    const int list = header.value[0];
    const int number = header.value[3];
    // ReceiveChat passes only kinds 1 and 2, so the index is 0 or 1. at() throws if the phrase
    // table has fewer lists.
    const auto& phrases = client.chat.Phrases.at(static_cast<std::size_t>(list - 1));
    std::string phrase;
    // An out-of-range number leaves the phrase empty, which means no bubble, but the clip is still
    // played.
    if (number >= 1 && static_cast<std::size_t>(number) <= phrases.size())
        phrase = phrases[static_cast<std::size_t>(number - 1)];
    // A sender with no view gets neither a bubble nor a clip.
    if (view < 0) return;
    if (!phrase.empty() && !client.scene.table.minimized && client.chat.MatchStarted) {
        ShowBubble(client, view, PlainChatText(phrase));
        client.frame.focusChat = true;
    }
    PlayPhraseClip(client, view, list, number);
}

}  // namespace

std::string PlainChatText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const char32_t c = NextCodePoint(text, pos);
        // Direction controls are dropped outright, so they cannot reorder the rest of the line.
        if (DirectionControl(c)) continue;
        // C0 controls, DEL, C1 controls and the line and paragraph separators each become a space,
        // which keeps the text on one line.
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c == 0x2028 || c == 0x2029) {
            out.push_back(' ');
        } else if (c == 0xFFFD) {
            out.push_back('?');  // an invalid byte
        } else {
            out.append(text.substr(start, pos - start));
        }
    }
    return out;
}

std::vector<std::string> WrapForHistory(std::string_view text) {
    std::vector<std::string> entries;
    std::size_t lineStart = 0;
    std::size_t width = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t c = NextCodePoint(text, pos);
        const bool last = pos >= text.size();
        // An entry closes once the running width reaches 46. The character that tripped the check
        // is included, because pos is already past it. With 48 ASCII characters, the 47th closes a
        // 47-character entry and the 48th becomes " x". Empty text gives no entries.
        if (last || width >= kHistoryWidth) {
            std::string entry = entries.empty() ? std::string() : std::string(" ");
            entry.append(text.substr(lineStart, pos - lineStart));
            entries.push_back(std::move(entry));
            lineStart = pos;
            width = 0;
        }
        // The character just closed counts towards the next line, as the history always wrapped.
        width += c < 0x80 ? 1 : 2;
    }
    return entries;
}

std::string FilterWords(const std::vector<std::string>& words, std::string text) {
    // Until nothing is left: taking one word out must not leave another (or itself) behind,
    // as "fufuckck" would in a single pass.
    for (bool changed = true; changed;) {
        changed = false;
        for (const std::string& word : words) {
            // An empty word would match at every position forever, so it is skipped.
            if (word.empty()) continue;
            for (std::size_t at = text.find(word); at != std::string::npos;
                 at = text.find(word, at)) {
                text.erase(at, word.size());
                changed = true;
            }
        }
    }
    return text;
}

std::vector<std::string> ParseWordList(std::string_view fileText) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < fileText.size()) {
        std::size_t end = fileText.find('\n', start);
        if (end == std::string_view::npos) end = fileText.size();
        std::string_view line = fileText.substr(start, end - start);
        start = end + 1;
        // Trailing CR, spaces and tabs are trimmed first, so Windows line ends and padded lines
        // work.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        // A three-byte marker at the start of a line is removed after the trim.
        if (line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
        // Empty lines and lines beginning with '#' add no word.
        if (line.empty() || line.front() == '#') continue;
        words.emplace_back(line);
    }
    return words;
}

void LoadWordList(Client& client) {
    std::string bytes;
    // The list is cleared first, so when the file is missing or unreadable, no words are filtered.
    client.chat.words.clear();
    if (ReadWholeFile(client.ports.files->ProgramDirectory() + "/words.txt", bytes))
        client.chat.words = ParseWordList(bytes);
}

void ReceiveChat(Client& client, const FrameHeader& header, const std::string& received) {
    const std::uint8_t local = client.table.Players[0].Seat;
    // A seat that is no single seat bit names no view: the line is still shown, unspoken.
    const int view =
        SingleSeatBit(header.seat) && SingleSeatBit(local) ? ViewOfSeat(local, header.seat) : -1;
    const int kind = header.value[0];
    // Phrases are handled before the text, so the bubble and clip come ahead of the history entry.
    if (kind == 1 || kind == 2) ShowPhrase(client, view, header);

    std::string text = PlainChatText(received);
    const std::string& nickname = client.profiles[0].Nickname;
    // System notices keep the nickname. Otherwise only the first occurrence is replaced with kYou.
    if (!text.starts_with(kSystemNotice) && !nickname.empty()) {
        if (const std::size_t at = text.find(nickname); at != std::string::npos)
            text.replace(at, nickname.size(), kYou);
    }
    text = FilterWords(client.chat.words, std::move(text));

    for (std::string& entry : WrapForHistory(text)) AppendHistoryLine(client, std::move(entry));
    AddSystemMessage(client, FirstCharacters(text, kStatusCharacters));
    // The blink starts for any line not from view 0, including the -1 of an unnamed seat.
    if (view != 0) client.chat.ChatBlink = kBlinkSteps;
}

void HandleChatFrame(Client& client, const FrameHeader& header) {
    ReceiveChat(client, header, client.frames.ReceivedChatText);
}

}  // namespace tarvex
