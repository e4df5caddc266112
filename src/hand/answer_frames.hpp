#pragma once
// The frames the local player sends during a turn: the discard (command 2) and the answer to
// an offer (command 7). Tiles named by the player carry a tag in the top bits so the server can
// tell them from plain numbers.
#include <cstdint>

#include "model/tile.hpp"

namespace tarvex {

struct Client;

inline constexpr std::int16_t kDiscardTag = 0x4000;
inline constexpr std::int16_t kAnswerTag = 0x2000;

constexpr std::int16_t DiscardValue(TileCode tile) {
    return static_cast<std::int16_t>(kDiscardTag | (tile & 0x0FFF));
}
constexpr std::int16_t AnswerValue(TileCode tile) {
    return static_cast<std::int16_t>(kAnswerTag | (tile & 0x0FFF));
}

// Command 2 with V3 = the tagged tile.
void SendDiscard(Client& client, TileCode tile);
// Command 7, V0 = 1. Sets ReplySent.
void SendPass(Client& client);
// Command 7 with V0 = the meld's type and its three tiles tagged (chow, pung, exposed and
// concealed kong). Sets ReplySent.
void SendMeldAnswer(Client& client, int type, TileCode first, TileCode second, TileCode third);
// Command 7, V0 = 64, V3 = the tagged tile. Sets ReplySent.
void SendOneTileKong(Client& client, TileCode tile);
// Command 7, V0 = 128. Leaves ReplySent as it is: the server may still expect the pass.
void SendWinAnswer(Client& client);

}  // namespace tarvex
