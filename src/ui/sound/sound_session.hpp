#pragma once
// Opening and closing the sound output, and what the table's handlers ask of it: an effect, a
// clip in a seat's voice, a quick phrase. Each asks only while SoundOn is set.
#include <string>
#include <string_view>

#include "model/tile.hpp"
#include "ui/sound/sound_state.hpp"
#include "ui/sound/voices.hpp"

namespace tarvex {

struct Client;

// The effect files and the voice directory, from the program directory.
void BuildSoundTable(Client& client);
// Start-up: every flag on, the sound table; with SoundOn the output opens and the tune starts.
void StartSoundOutput(Client& client);
// Closing the table window: the main sound stops.
void StopSoundOutput(Client& client);

// Effect 1..6 on the main channel at full volume.
void PlayEffect(Client& client, int number);
// The seat's clip with the given suffix ("02.wav") on the main channel at full volume.
void PlaySeatClip(Client& client, int view, std::string_view suffix);
// The tile's spoken name in the voice of the seat at view.
void PlayTileClip(Client& client, int view, TileCode tile);
// Quick phrase `index` of list 1 or 2 in the speaker's voice, on the speaker's voice channel.
// Chat calls this for every received phrase; a phrase without a file is simply silent.
void PlayPhraseClip(Client& client, int view, int list, int index);
// The background tune, looped at full volume (start-up and the music switch).
void PlayTune(Client& client);

}  // namespace tarvex
