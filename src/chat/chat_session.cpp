/*
 * Routes the table's chat input and drives the chat button's blink. HandleChatInput picks a
 * handler by the event's window: the table (the chat line's keys, Enter with no focus, head
 * pictures, phrase buttons, status area), the chat history window (closed by its label, the window
 * close, or Alt then C) and the phrase window (row selection, double-click sends). BlinkStep
 * counts ChatState::ChatBlink down one step per tick, alternating the button's lit and normal
 * pictures, and ChatBlinkPending tells whether another step would change anything. StartChat
 * builds the windows and reads the phrases and word list before they are used.
 */
#include "chat/chat_session.hpp"

#include "chat/chat_line.hpp"
#include "chat/chat_receive.hpp"
#include "chat/chat_windows.hpp"
#include "chat/quick_phrases.hpp"
#include "core/client.hpp"
#include "hand/button_bar.hpp"
#include "ui/picture_tables.hpp"
#include "ui/scene.hpp"
#include "ui/scene_names.hpp"

namespace tarvex {
namespace {

constexpr int kChatNormalEntry = 2;  // the chat button's pictures in the button table
constexpr int kChatLitEntry = 3;
constexpr int kKeyAlt = 0x01000023;
constexpr int kVirtualKeyAlt = 18;
constexpr int kKeyC = 67;
constexpr int kAltModifier = 4;

void ShowChatButton(Client& client, bool lit) {
    // When the button picture table is shorter than the wanted entry, the button keeps its picture
    // rather than reading past the table's end.
    const auto entry = static_cast<std::size_t>(lit ? kChatLitEntry : kChatNormalEntry);
    if (entry >= client.pictures.ButtonPictures.size()) return;
    Element& chatButton = client.scene.table.At(names::kAnNiu, button::kChat);
    AssignPicture(client, chatButton, client.pictures.ButtonPictures[entry]);
}

// Rows of kListRowHeight counted from the list's top, offset by topRow, the first row shown: with
// top 30, y 55, topRow 4 and rows 10 high this gives 4 + 2 = 6. Points above the list or past its
// last line give -1.
int RowAt(const Element& list, double y) {
    if (y < list.top) return -1;
    const int row = list.topRow + static_cast<int>((y - list.top) / kListRowHeight);
    return row < static_cast<int>(list.lines.size()) ? row : -1;
}

// True means the chat consumed the event; false lets the caller's own handling run.
bool HandleTableChatInput(Client& client, const InputEvent& event) {
    const bool click = event.kind == InputKind::Click;
    if (event.element == names::kChat) {
        if (event.kind == InputKind::KeyDown) ChatKeyPressed(client, event.key, event.cursor);
        if (event.kind == InputKind::TextChanged) ChatTextChanged(client);
        // Only key presses and text changes on the chat line are claimed; other events on it fall
        // through.
        return event.kind == InputKind::KeyDown || event.kind == InputKind::TextChanged;
    }
    // Enter on the table (the chat line without the focus) sends the chat line all the same.
    if (event.kind == InputKind::KeyDown && event.element.empty() &&
        (event.key == kKeyReturn || event.key == kKeyEnter || event.key == kCharReturn)) {
        // The line has no focus here, so cursor 0 is passed instead of the event's.
        ChatKeyPressed(client, event.key, 0);
        return true;
    }
    // The head picture, or the name beside it: a seat's video pane covers the picture while it
    // is shown, never the name.
    if (click && (event.element == names::kTou || event.element == names::kNid) &&
        event.index >= 1) {
        // Indices below 1 start no private remark.
        StartWhisper(client, event.index);
        return false;  // the head picture's own click (the player card) still runs
    }
    if (click && (event.element == names::kImgword1 || event.element == names::kImgword2)) {
        // imgword1 opens phrase list 1, imgword2 list 2.
        TogglePhraseWindow(client, event.element == names::kImgword1 ? 1 : 2);
        return true;
    }
    if (click && (event.element == names::kSysmsg || event.element == names::kLbchat)) {
        ToggleChatWindow(client);
        return true;
    }
    return false;
}

// Alt+C can arrive as two key presses or as C with the Alt modifier bit; talkAltDown remembers the
// first form's Alt, and any other key clears it, so Alt, then another key, then C does not close.
// Every event of this window returns true.
bool HandleTalkInput(Client& client, const InputEvent& event) {
    SceneWindow& talk = client.scene.Floating(names::kTalk);
    ChatState& chat = client.chat;
    // The close label, or the window's own close.
    if ((event.kind == InputKind::Click && event.element == names::kLabel1) ||
        event.kind == InputKind::WindowClose) {
        talk.visible = false;
    } else if (event.kind == InputKind::KeyDown) {
        if (event.key == kKeyAlt || event.key == kVirtualKeyAlt) {
            chat.talkAltDown = true;
        } else if (event.key == kKeyC && (chat.talkAltDown || (event.modifiers & kAltModifier))) {
            chat.talkAltDown = false;
            talk.visible = false;
        } else {
            chat.talkAltDown = false;
        }
    }
    return true;
}

bool HandlePhraseWindowInput(Client& client, const InputEvent& event) {
    SceneWindow& window = client.scene.Floating(names::kHuifu);
    if ((event.kind == InputKind::Click && event.element == names::kLabel1) ||
        event.kind == InputKind::WindowClose) {
        window.visible = false;
        return true;
    }
    // The element name selects the list, so at most one of the two iterations acts.
    for (int list = 1; list <= 2; ++list) {
        const std::string_view name = list == 1 ? names::kList1 : names::kList2;
        if (event.element != name) continue;
        Element& e = window.At(name);
        const int row = RowAt(e, event.y);
        if (event.kind == InputKind::MouseDown || event.kind == InputKind::Click) {
            // A press or click outside the rows stores -1, clearing the selection; a double-click
            // only acts on a real row.
            e.selectedRow = row;
        } else if (event.kind == InputKind::DoubleClick && row >= 0) {
            e.selectedRow = row;
            SendPhrase(client, list, row);
        }
    }
    return true;
}

}  // namespace

// Building the windows comes first: the phrase and word readers may fill lists that the windows
// hold.
void StartChat(Client& client) {
    client.chat.ChatAllowed = true;
    BuildChatWindows(client);
    PlacePhraseButtons(client);
    LoadPhrases(client);
    LoadWordList(client);
}

void StartMatchChat(Client& client) {
    client.chat.MatchStarted = kSet;
}

void EndMatchChat(Client& client) {
    CloseSpeechBubbles(client);
    client.chat.MatchStarted = kClear;
}

// ChatHistory builds the windows if needed, so this works before StartChat; the selection and
// scroll are reset with the lines.
void ClearChatHistory(Client& client) {
    Element& history = ChatHistory(client);
    history.lines.clear();
    history.selectedRow = -1;
    history.topRow = 0;
}

// True while blink steps remain; otherwise true only when the button is not hovered yet shows a
// picture other than the normal one, the case a further BlinkStep restores. A hovered button or a
// too-short picture table gives false.
bool ChatBlinkPending(const Client& client) {
    if (client.chat.ChatBlink >= 1) return true;
    const auto entry = static_cast<std::size_t>(kChatNormalEntry);
    if (client.buttons.hover.at(button::kChat) || entry >= client.pictures.ButtonPictures.size())
        return false;
    return client.scene.table.At(names::kAnNiu, button::kChat).picture !=
           client.pictures.ButtonPictures[entry];
}

// Example: ChatBlink 4 shows normal (4 is even) and leaves 3; then lit, normal, lit; at 0 the next
// call restores the normal picture unless the pointer is on the button.
void BlinkStep(Client& client) {
    ChatState& chat = client.chat;
    if (chat.ChatBlink < 1) {
        // Left lit while the pointer rests on it.
        if (!client.buttons.hover.at(button::kChat)) ShowChatButton(client, false);
        return;
    }
    const bool odd = chat.ChatBlink % 2 != 0;
    chat.ChatBlink = static_cast<std::int16_t>(chat.ChatBlink - 1);
    ShowChatButton(client, odd);
}

// Events of any other window are not the chat's and return false.
bool HandleChatInput(Client& client, const InputEvent& event) {
    if (event.window == names::kTable) return HandleTableChatInput(client, event);
    if (event.window == names::kTalk) return HandleTalkInput(client, event);
    if (event.window == names::kHuifu) return HandlePhraseWindowInput(client, event);
    return false;
}

}  // namespace tarvex
