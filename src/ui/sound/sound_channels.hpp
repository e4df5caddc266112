#pragma once
// The two kinds of sound channel over the SoundOutput port: the main channel (effects,
// tile and claim clips, the tune) and the four voice channels (quick phrases). An error of the
// output on the main channel turns SoundOn off; nothing here checks SoundOn itself.
#include <string>

namespace tarvex {

struct Client;

// Opens the output; when that fails SoundOn := 0 and the client stays silent for the run.
void OpenSound(Client& client);
// The output found, after it said it opened, that it cannot play (it opens in the background):
// the same as a failed open, SoundOn := 0 and silence for the rest of the run.
void LoseSoundOutput(Client& client);
void PlayMain(Client& client, const std::string& file, bool looped);
void StopMain(Client& client);
// Level 0..3000; other values change nothing.
void SetMainVolume(Client& client, int level);
// Channel 0..3; other channels play nothing.
void PlayVoice(Client& client, const std::string& file, int channel);

}  // namespace tarvex
