#include "ui/sound/sound_hooks.hpp"

#include "core/client.hpp"

namespace tarvex {

void PlayEffect(Client& client, int number) {
    if (!client.sound.SoundOn || client.ports.sound == nullptr) return;
    client.ports.sound->PlayEffect(number);
}

void PlayVoice(Client& client, int view, std::string_view clip) {
    if (!client.sound.SoundOn || client.ports.sound == nullptr) return;
    client.ports.sound->PlayVoice(view, std::string(clip));
}

std::string TileClip(TileCode tile) {
    int suit = SuitNibble(tile & 0xFF);
    // The voice files number characters 8 and dots 4, the other way round from the codes.
    if (suit == 4)
        suit = 8;
    else if (suit == 8)
        suit = 4;
    return std::to_string(suit) + std::to_string(RankNibble(tile & 0xFF)) + ".wav";
}

}  // namespace tarvex
