#pragma once
// Claims, melds, kongs and wins of every seat as the server confirms them (command 7): the
// claim word beside the seat, the meld laid in its row, the hand shortened, and the table made
// ready for the replacement draw after a kong.
#include <array>
#include <cstdint>

#include "model/tile.hpp"
#include "net/frame.hpp"

namespace tarvex {

struct Client;

struct ClaimState {
    std::int16_t wordView = -1;  // the seat whose claim word is showing
};

inline constexpr int kClaimWordPictureBase = 183;  // 吃 碰 杠 暗杠 红中杠 赖子杠 开杠 胡

// Command 7: the player's or the observer's handling, by the client's mode.
void HandleClaimFrame(Client& client, const FrameHeader& header);
void HandleClaim(Client& client, std::uint8_t seatBit, int type, std::array<TileCode, 3> tiles);
void ObserverClaim(Client& client, std::uint8_t seatBit, int type, std::array<TileCode, 3> tiles);

// The claim word's picture (resource) and the seat's clip for a claim; 0 and empty for a pass.
struct ClaimWord {
    int picture = 0;
    const char* clip = "";
};
ClaimWord ClaimWordOf(int type, TileCode tile, TileCode wildTile);

// Stacking of a seat's melds: each slot above the one before, kong tops and set-aside piles over
// them all.
int MeldZ(int view, int slot);
int OverMeldZ(int view, int order);

// The tick hides the claim word again after 2 s.
void HideWordPictures(Client& client);

}  // namespace tarvex
