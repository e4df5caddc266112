#pragma once
// The sound output: one main channel that holds one sound at a time, and four voice channels
// for the quick phrases. The core names whole file paths and decides what plays when; the
// output loads and plays them and never waits for a sound to end.
#include <string>

namespace tarvex {

// Attenuation of the voice channels against the main channel, in hundredths of a decibel.
inline constexpr int kVoiceAttenuation = -800;
// SetMainVolume's level: 0..kFullVolume, the attenuation being (level − kFullVolume) hundredths
// of a decibel.
inline constexpr int kFullVolume = 3000;
inline constexpr int kVoiceChannels = 4;

class SoundOutput {
  public:
    virtual ~SoundOutput() = default;
    // False when there is no output to play on.
    virtual bool Open() = 0;
    // Stops the main sound, then loads the file and plays it once or looped. A missing or
    // unreadable file only leaves the channel silent; false is an error of the output itself.
    virtual bool PlayMain(const std::string& path, bool looped) = 0;
    // Stops the main sound and rewinds it to its start; false on an error of the output.
    virtual bool StopMain() = 0;
    // Level 0..kFullVolume (others are ignored); false on an error of the output.
    virtual bool SetMainVolume(int level) = 0;
    // Voice channel 0..3 (others play nothing): stops its sound, plays the file once,
    // kVoiceAttenuation below the main channel. Errors are the output's own business.
    virtual void PlayVoice(int channel, const std::string& path) = 0;
};

}  // namespace tarvex
