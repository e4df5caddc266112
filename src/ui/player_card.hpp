#pragma once
// The player card: a small translucent window with a seated player's profile, shown while the
// pointer rests on that player's portrait or video picture.
namespace tarvex {

struct Client;
struct InputEvent;

// Shows the card of view k (0..3) when it is hidden and the seat has a player; overVideo picks
// the place below a video picture instead of a portrait. A shown card stays where it is.
void ShowPlayerCard(Client& client, int view, bool overVideo);
void HidePlayerCard(Client& client);

// Pointer over a portrait or video picture shows the card; anywhere else, or a key, hides it.
// Returns false: the table's own handlers still see the event.
bool HandlePlayerCardInput(Client& client, const InputEvent& event);

}  // namespace tarvex
