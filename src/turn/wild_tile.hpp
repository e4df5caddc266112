#pragma once
// The wild tile of the hand (command 14) and the indicator tile that named it, lying face up on
// the back end of the wall and moving with it after every replacement draw.
#include "net/frame.hpp"

namespace tarvex {

struct Client;

// The plaque's window-design pictures: the usual one and the one of a flagged announcement.
inline constexpr const char* kWildPlaquePicture = "wild_plaque";
inline constexpr const char* kWildPlaqueAltPicture = "wild_plaque_alt";

void HandleWildTile(Client& client, const FrameHeader& header);  // command 14
// The plaque with the wild tile's large picture on it, as the live announcement and the restore
// both show it.
void ShowWildPlaque(Client& client);
void ShowIndicator(Client& client);

}  // namespace tarvex
