#pragma once
// What the table handlers ask of the sound: an effect or a clip in a seat's voice, each only
// while sound is on. The output behind them is the SoundOutput port.
#include <string>
#include <string_view>

#include "model/flags.hpp"
#include "model/tile.hpp"

namespace tarvex {

struct Client;

struct SoundFlags {
    Flag16 MusicOn = kSet;
    Flag16 SystemSoundOn = kSet;
    Flag16 SoundOn = kSet;  // every effect and clip is asked for only while this is set
};

namespace effect {
inline constexpr int kDiscard = 2;  // a discard arrives
inline constexpr int kDraw = 3;     // four tiles dealt; the seat draw at a full table
inline constexpr int kShuffle = 4;  // the wall is built
inline constexpr int kDice = 5;     // the dice roll
inline constexpr int kWarning = 6;  // the last seconds of the turn countdown
}  // namespace effect

void PlayEffect(Client& client, int number);
void PlayVoice(Client& client, int view, std::string_view clip);
// The clip that names a tile: the suit digit (honours 1, bamboo 2, characters 8, dots 4), the
// rank, ".wav".
std::string TileClip(TileCode tile);

}  // namespace tarvex
