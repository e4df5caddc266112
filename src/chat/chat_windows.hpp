#pragma once
// The chat's windows: the chat history window (Talk, its list Text1), the quick-phrase window
// (huifu, its lists List1 and List2) and the chat line on the table (Chat).
#include <string>

namespace tarvex {

struct Client;
struct Element;
class SceneWindow;

// Builds the two floating windows (hidden) the first time; later calls leave them as they are.
void BuildChatWindows(Client& client);
// The two phrase buttons (imgword1, imgword2) beside the status area, placed for the layout.
void PlacePhraseButtons(Client& client);
// The chat line under the table, and the history list of the chat window.
Element& ChatInput(Client& client);
Element& ChatHistory(Client& client);
// Puts a window where the chat window opens: over the lower part of the table picture.
void PlaceAtChatWindow(const Client& client, SceneWindow& window);
// Appends one line to the history and scrolls it to its last line.
void AppendHistoryLine(Client& client, std::string line);

}  // namespace tarvex
