/*
 * Reads two phrase lists from chat.ini in the program directory, puts them in the phrase window's
 * two list elements, switches which list that window shows, and sends a chosen phrase as a chat
 * frame. LoadPhrases runs once per client and is called by TogglePhraseWindow before it touches
 * the window, so the lists are filled before either is first shown. SendPhrase reads chat.Phrases
 * as LoadPhrases left it and ignores an index outside it.
 */
#include "chat/quick_phrases.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "chat/chat_line.hpp"
#include "chat/chat_windows.hpp"
#include "chat/ini_file.hpp"
#include "core/client.hpp"
#include "net/frame_codec.hpp"
#include "ui/scene.hpp"
#include "ui/scene_names.hpp"

namespace tarvex {
namespace {

std::string SectionOf(int list) {
    // Section "Phrase1" or "Phrase2" of chat.ini.
    return "Phrase" + std::to_string(list);
}

std::string_view ListName(int list) {
    // Any value other than 1 names the second list; callers let only 1 or 2 through.
    return list == 1 ? names::kList1 : names::kList2;
}

// The leading number of a text, as the settings files were always read: "3", " 2.6 ", "4 个"; 0
// when it does not start with one.
double LeadingNumber(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    // strtod skips leading blanks and stops at the first character that cannot continue the
    // number, so "4 个" reads 4. A text with no number, or one giving infinity or NaN, yields 0, so
    // the clamp below always gets a finite value.
    if (end == begin || !std::isfinite(value)) return 0;
    return value;
}

}  // namespace

std::vector<std::string> ReadPhraseList(const classIniFile& file, int list) {
    const std::string section = SectionOf(list);
    const double num = LeadingNumber(file.GetIniKey(section, "num"));
    // Under the default rounding mode, 2.6 becomes 3 and 2.5 becomes 2. A negative count becomes 0
    // and anything above kMaxPhrases becomes 255.
    const int count = static_cast<int>(std::clamp(std::nearbyint(num), 0.0, double(kMaxPhrases)));
    std::vector<std::string> keys;
    keys.reserve(static_cast<std::size_t>(count));
    // Keys "1" to "count" are fetched in one GetIniKeys call, in order, so phrase i sits at index
    // i - 1.
    for (int i = 1; i <= count; ++i) keys.push_back(std::to_string(i));
    return file.GetIniKeys(section, keys);
}

void LoadPhrases(Client& client) {
    ChatState& chat = client.chat;
    if (chat.phrasesLoaded) return;
    // The flag is set before the file is read, so later calls never read it again, even when the
    // file was missing.
    chat.phrasesLoaded = true;
    const classIniFile file(client.gbk, client.ports.files->ProgramDirectory() + "/chat.ini");
    BuildChatWindows(client);
    SceneWindow& window = client.scene.Floating(names::kHuifu);
    for (int list = 1; list <= 2; ++list) {
        chat.Phrases.at(static_cast<std::size_t>(list - 1)) = ReadPhraseList(file, list);
        // List k goes to index k - 1 of chat.Phrases, and the window's list element gets the same
        // lines.
        window.At(ListName(list)).lines = chat.Phrases.at(static_cast<std::size_t>(list - 1));
    }
}

void TogglePhraseWindow(Client& client, int list) {
    if (list != 1 && list != 2) return;
    LoadPhrases(client);
    client.scene.HideFloating(names::kTalk);
    SceneWindow& window = client.scene.Floating(names::kHuifu);
    Element& wanted = window.At(ListName(list));
    // 3 - list is the other list: 1 gives 2 and 2 gives 1.
    Element& other = window.At(ListName(3 - list));
    // Pressing the button of the list already showing in an open window closes it. Otherwise the
    // wanted list is shown and the other hidden.
    if (window.visible && wanted.visible) {
        window.visible = false;
        return;
    }
    wanted.visible = true;
    other.visible = false;
    // The window is placed and raised only when it was hidden, so switching lists in an open
    // window keeps it where it is.
    if (!window.visible) {
        PlaceAtChatWindow(client, window);
        window.visible = true;
        window.raiseRequested = true;
    }
}

void SendPhrase(Client& client, int list, int index) {
    if (list != 1 && list != 2) return;
    // An observer's phrase would go out under the watched player's name.
    if (client.table.ObserverMode) return;
    const auto& phrases = client.chat.Phrases.at(static_cast<std::size_t>(list - 1));
    if (index < 0 || static_cast<std::size_t>(index) >= phrases.size()) return;
    FrameHeader header;
    header.command = cmd::kChat;
    header.seat = client.table.Players[0].Seat;
    header.value[0] = static_cast<std::int16_t>(list);
    // The list number travels in value[0] and the phrase number, counted from 1, in value[3]:
    // index 0 of list 2 sends 2 and 1.
    header.value[3] = static_cast<std::int16_t>(index + 1);
    Element& input = ChatInput(client);
    client.frames.OutgoingChatText =
        OutgoingText(client, input.text, phrases[static_cast<std::size_t>(index)], header.value[1]);
    // The input's text is cleared only after OutgoingText has taken it, and before the frame is
    // sent.
    input.text.clear();
    SendFrame(client, header);
    client.scene.HideFloating(names::kHuifu);
    client.frame.focusChat = true;
}

}  // namespace tarvex
