#pragma once
// Pictures of the button bar (AnNiu 0..8) by their entry in the button picture table.
namespace tarvex {

struct Client;

inline constexpr int kButtonCount = 9;
inline constexpr int kStartButton = 2;
inline constexpr int kExitButton = 8;

// Resource number of button picture entry 0..19: 101 + entry, or 379 + entry from entry 2 on
// in the reduced layout.
int ButtonPicture(const Client& client, int entry);
void SetButtonPicture(Client& client, int button, int entry);

}  // namespace tarvex
