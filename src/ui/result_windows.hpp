#pragma once
// The two floating result windows: the result window (Score) with one hand's details and the
// history window (Hero) with a row per hand of the match and the running totals.
#include <cstdint>
#include <string>

namespace tarvex {

// The result window names the hand's winner in red and the others in green.
inline constexpr std::uint32_t kLoserLabelColour = 0x00FF00;
inline constexpr std::uint32_t kWinnerLabelColour = 0xFF0000;

struct Client;
struct InputEvent;
class SceneWindow;
struct Scene;
struct Element;

// The windows with all their elements, built on first use.
SceneWindow& ResultWindow(Scene& scene);
SceneWindow& HistoryWindow(Scene& scene);

// Result lists 0..3 hold each seat's settlement and breakdown, 4..7 each seat's final line.
Element& ResultList(Client& client, int list);
// History lists: the hand numbers and, per seat, the money of each hand.
Element& HandNumberList(Client& client);
Element& HistoryList(Client& client, int view);
Element& HistoryTotal(Client& client, int view);

void ShowResultWindow(Client& client);
// The result window after a hand: at once when the table is on screen, else when it comes back.
void ShowResultWhenTableShows(Client& client);
// Colours the seats' names in the result window: the winner's (a view 0..3) red, the others
// green; every one green for a hand nobody won (-1).
void MarkWinner(Client& client, int winner);
// The seat's avatar (0..19) and nickname in both windows.
void ShowSeatInRecordWindows(Client& client, int view, int avatar, const std::string& nickname);
// Leaving a table: every seat's picture, name and lists removed, the cap kinds cleared and both
// windows hidden.
void ClearRecordWindows(Client& client);

// Empties the hand-number list, the four per-seat lists and the four totals (a new match).
void ClearHistory(Client& client);
// Hides both windows (the exit dialog and the Start button put them away).
void HideRecordWindows(Client& client);
// Centred over the table window, shown, each non-empty seat list scrolled to its last row.
void ShowHistoryWindow(Client& client);

// Mouse and close input on the two windows; false for every other window.
bool HandleResultWindowsInput(Client& client, const InputEvent& event);

}  // namespace tarvex
