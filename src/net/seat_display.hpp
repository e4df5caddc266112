#pragma once
// The per-seat furniture of the table: portrait (Tou), name (Nid), money (Cash) and level
// (Level) labels and the ready mark (OK), indexed by SeatIndex.
#include <string>

namespace tarvex {

struct Client;
struct Element;

// Creates the families (at their designed places) when the layout has not done so yet.
void EnsureSeatElements(Client& client);
Element& SeatElement(Client& client, const char* family, int view);
// Head picture removed; name, money and level labels emptied.
void ClearSeatDisplay(Client& client, int view);
void ShowReadyMark(Client& client, int view, bool shown);
bool ReadyMarkShown(Client& client, int view);
// The resource number of avatar 0..19.
int AvatarPicture(int avatar);

}  // namespace tarvex
