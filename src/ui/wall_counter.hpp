#pragma once
// The wall counter `ShengPai`: a small label by the top-left corner of the wall that says how
// many tiles are still to be drawn, counted from WallFront and WallBack. Shown from the moment
// the wall is built until the table is cleared; the draws, the indicator and the restore, where
// the two ends move, bring it up to date.
namespace tarvex {

struct Client;

// Shows the count for the wall as it stands now (the label is made on first use).
void UpdateWallCounter(Client& client);
void HideWallCounter(Client& client);

}  // namespace tarvex
