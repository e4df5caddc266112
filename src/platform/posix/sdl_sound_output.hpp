#pragma once
// The sound output on SDL2_mixer: mixer channel 0 is the main channel, channels 1..4 the voice
// channels 0..3. Playback runs in SDL's audio thread; no call waits for a sound to end. With a
// log path, every call is also written to that file, one line each, flushed at once (the
// TARVEX_SOUND_LOG contract of DESIGN.md).
#include <array>
#include <cstdio>
#include <string>

#include "platform/ports/sound_output.hpp"

struct Mix_Chunk;

namespace tarvex::posix {

// SDL_mixer's linear volume (0..128) of an attenuation in hundredths of a decibel: the amplitude
// factor 10^(attenuation / 2000), so −600 halves it and −800 leaves 0.398 of it. No attenuation
// or a gain gives full volume.
int MixVolume(int attenuationHundredths);

class SdlSoundOutput : public SoundOutput {
  public:
    // gamesRoot: the install tree's games/ folder; logged files are named below it.
    SdlSoundOutput(const std::string& logPath, const std::string& gamesRoot);
    ~SdlSoundOutput() override;
    SdlSoundOutput(const SdlSoundOutput&) = delete;
    SdlSoundOutput& operator=(const SdlSoundOutput&) = delete;

    bool Open() override;
    bool PlayMain(const std::string& path, bool looped) override;
    bool StopMain() override;
    bool SetMainVolume(int level) override;
    void PlayVoice(int channel, const std::string& path) override;

    // What the channels hold now, for tests.
    bool MainPlaying() const;
    bool VoicePlaying(int channel) const;
    const std::string& MainFile() const { return mainFile_; }
    int MainMixVolume() const;
    int VoiceMixVolume(int channel) const;

  private:
    void Log(const std::string& line);
    std::string LogName(const std::string& path) const;
    // Halts a mixer channel and frees what it held.
    void Clear(int mixChannel);
    // Loads the file onto a mixer channel and plays it; the log line gets what went wrong.
    void Load(int mixChannel, const std::string& path, bool looped, std::string& logLine);

    bool open_ = false;
    std::string gamesRoot_;
    std::FILE* log_ = nullptr;
    std::array<Mix_Chunk*, 1 + kVoiceChannels> chunks_{};
    std::string mainFile_;
};

}  // namespace tarvex::posix
