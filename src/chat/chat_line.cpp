/*
 * Builds and sends outgoing chat lines, rate-limits Enter, and manages a private-remark prefix
 * kept at the front of the input. StartWhisper writes the prefix and target seat. SendTypedLine
 * strips the prefix, and OutgoingText turns it into the sent text and addressee. The text goes
 * into client.frames.OutgoingChatText before SendFrame. A Backspace inside the prefix is handled
 * in two steps: ChatKeyPressed saves the text and sets PrefixCut, then ChatTextChanged removes the
 * whole prefix.
 */
#include "chat/chat_line.hpp"

#include "chat/chat_windows.hpp"
#include "core/client.hpp"
#include "net/frame_codec.hpp"
#include "net/gbk_codec.hpp"
#include "ui/scene.hpp"

namespace tarvex {
namespace {

constexpr std::string_view kSays = "说道: ";

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// The prefix without its leading "你": "对" + nickname + "说: ".
std::string_view PrefixForOthers(std::string_view prefix) {
    std::size_t pos = 0;
    // Skips exactly one code point, whatever its byte length, so the multi-byte first character
    // goes whole.
    NextCodePoint(prefix, pos);
    return prefix.substr(pos);
}

bool Observer(const Client& client) {
    return client.table.ObserverMode != kClear;
}

}  // namespace

std::string OutgoingText(Client& client, const std::string& input, const std::string& line,
                         std::int16_t& addressee) {
    ChatState& chat = client.chat;
    const std::string& nickname = client.profiles[0].Nickname;
    std::string text;
    // The input must still begin with the full prefix. If the user edited any part of it, the line
    // goes out as a public remark.
    if (!chat.WhisperPrefix.empty() && input.starts_with(chat.WhisperPrefix)) {
        addressee = chat.WhisperTarget;
        text = nickname + std::string(PrefixForOthers(chat.WhisperPrefix)) + line;
    } else {
        text = nickname + std::string(kSays) + line;
    }
    // The prefix is cleared on every call, so a whisper covers one line only.
    chat.WhisperPrefix.clear();
    return text;
}

void SendTypedLine(Client& client, bool) {
    ChatState& chat = client.chat;
    Element& input = ChatInput(client);
    const std::string typed = input.text;
    // The prefix ends in a space, so both sides are trimmed: a line of only the prefix is empty.
    if (typed.empty() || Trimmed(typed) == Trimmed(chat.WhisperPrefix)) return;
    FrameHeader header;
    header.command = cmd::kChat;
    header.seat = client.table.Players[0].Seat;
    const bool whisper = !chat.WhisperPrefix.empty() && typed.starts_with(chat.WhisperPrefix);
    const std::string line = whisper ? typed.substr(chat.WhisperPrefix.size()) : typed;
    // header.value[1] is set to the target seat only for a whisper; otherwise it keeps the
    // header's default.
    std::string text = OutgoingText(client, typed, line, header.value[1]);
    input.text.clear();
    // The text must be stored before SendFrame, which sends the header.
    client.frames.OutgoingChatText = std::move(text);
    SendFrame(client, header);
}

void SendChatLine(Client& client) {
    // An observer's line would go out under the watched player's name.
    if (Observer(client)) return;
    SendTypedLine(client, false);
}

void StartWhisper(Client& client, int view) {
    if (!client.net.LoggedIn || Observer(client) || view < 1 || view > 3) return;
    const std::string& nickname = client.profiles.at(static_cast<std::size_t>(view)).Nickname;
    if (nickname.empty()) return;
    ChatState& chat = client.chat;
    Element& input = ChatInput(client);
    std::string rest = input.text;
    // The prefix of an earlier click is replaced, never stacked.
    if (!chat.WhisperPrefix.empty() && rest.starts_with(chat.WhisperPrefix))
        rest.erase(0, chat.WhisperPrefix.size());
    // The target is the player's seat, not the view number clicked.
    chat.WhisperTarget = client.table.Players.at(static_cast<std::size_t>(view)).Seat;
    chat.WhisperPrefix = "你对" + nickname + "说: ";
    input.text = chat.WhisperPrefix + rest;
    client.frame.focusChat = true;
}

void ChatKeyPressed(Client& client, int key, int cursor) {
    ChatState& chat = client.chat;
    Element& input = ChatInput(client);
    if (key == kKeyReturn || key == kKeyEnter || key == kCharReturn) {
        if (Observer(client)) return;
        if (chat.ChatAllowed) {
            chat.ChatAllowed = false;
            // Enter sends once, then the Chat timer reopens the gate; ChatTimerFired stops the
            // timer, so each Start gives a single reopening.
            client.ports.timers->Start(TimerId::Chat, kChatIntervalMs);
            SendTypedLine(client, true);
        } else if (!input.text.empty()) {
            AppendHistoryLine(client, std::string(kTooFast));
            input.text.clear();
        }
        return;
    }
    if ((key == kKeyBackspace || key == kCharBackspace) && !chat.WhisperPrefix.empty()) {
        chat.WhisperSaved = input.text;
        // A Backspace at the very start deletes nothing and changes no text.
        if (cursor > 0 && cursor <= static_cast<int>(CountCharacters(chat.WhisperPrefix)))
            chat.PrefixCut = true;
    }
}

void ChatTextChanged(Client& client) {
    ChatState& chat = client.chat;
    if (!chat.PrefixCut) return;
    chat.PrefixCut = false;
    Element& input = ChatInput(client);
    // The whole prefix goes with one Backspace; what was typed after it stays.
    std::string rest = chat.WhisperSaved;
    // If the saved text no longer starts with the prefix, the current input is kept as it is.
    if (rest.starts_with(chat.WhisperPrefix))
        rest.erase(0, chat.WhisperPrefix.size());
    else
        rest = input.text;
    input.text = std::move(rest);
    chat.WhisperPrefix.clear();
    chat.WhisperTarget = 0;
    chat.WhisperSaved.clear();
}

void ChatTimerFired(Client& client) {
    client.ports.timers->Stop(TimerId::Chat);
    client.chat.ChatAllowed = true;
}

}  // namespace tarvex
