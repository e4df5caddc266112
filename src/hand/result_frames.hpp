#pragma once
// The result of a hand as the server sends it: four command-9 frames (score and fan number per
// seat) and, unless the hand was drawn, sixteen command-17 frames (scoring items, money change,
// cap and level text, four per seat).
namespace tarvex {

struct Client;
struct FrameHeader;

void HandleHandResult(Client& client, const FrameHeader& header);   // command 9
void HandleResultItems(Client& client, const FrameHeader& header);  // command 17

// All four scores were 0: nobody won (黄庄).
void ShowDrawnHand(Client& client);

// Cap bits of a seat's last result frame as the cap kind 1, 2, 4 or 8; 0 for no cap.
int CapKindOfBits(int capBits);

}  // namespace tarvex
