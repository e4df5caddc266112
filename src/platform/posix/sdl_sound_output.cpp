/*
 * Plays the core's sounds through SDL_mixer. Open brings up the audio subsystem and one mixer
 * channel per chunks_ slot; until open_ is set, every other call does nothing and reports success.
 * Each mixer channel owns the chunk in its slot: Clear halts the channel and frees that chunk
 * before Load stores a new one, so no freed chunk is still playing. Each call adds one line to the
 * optional log, with files named relative to the games root.
 */
#include "platform/posix/sdl_sound_output.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace tarvex::posix {
namespace {

constexpr int kMainChannel = 0;
constexpr int kFrequency = 22050;  // the rate soundgen writes
constexpr int kChunkSize = 1024;

// Voice channel 0..3 is mixer channel 1..4, after the main channel 0.
int MixChannelOfVoice(int channel) {
    return 1 + channel;
}

}  // namespace

// Example: -800 gives 10^(-0.4) ≈ 0.398, times 128 rounds to 51. -3000 (level 0) gives about
// 0.0316 × 128 ≈ 4, so level 0 is quiet rather than silent.
int MixVolume(int attenuationHundredths) {
    if (attenuationHundredths >= 0) return MIX_MAX_VOLUME;
    const double factor = std::pow(10.0, attenuationHundredths / 2000.0);
    return std::clamp(static_cast<int>(std::lround(factor * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

// Trailing slashes are trimmed, keeping a lone "/", so LogName can add exactly one.
SdlSoundOutput::SdlSoundOutput(const std::string& logPath, const std::string& gamesRoot)
    : gamesRoot_(std::filesystem::path(gamesRoot).lexically_normal().generic_string()) {
    while (gamesRoot_.size() > 1 && gamesRoot_.back() == '/') gamesRoot_.pop_back();
    // A log that cannot be opened only loses the log; the sound still plays.
    if (!logPath.empty()) {
        log_ = std::fopen(logPath.c_str(), "a");
        if (log_ == nullptr) std::fprintf(stderr, "sound log: cannot write %s\n", logPath.c_str());
    }
}

SdlSoundOutput::~SdlSoundOutput() {
    // Every channel is halted first, so no chunk is freed while the mixer still plays it.
    if (open_) {
        Mix_HaltChannel(-1);
        for (int c = 0; c < static_cast<int>(chunks_.size()); ++c) Clear(c);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (log_ != nullptr) std::fclose(log_);
}

bool SdlSoundOutput::Open() {
    if (open_) return true;
    // SIGINT and SIGTERM stay the program's: SDL would otherwise turn them into quit events
    // nobody reads, and the client would no longer end when told to.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A failed Open leaves open_ false, so a later Open tries again and the other calls stay
    // no-ops.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "sound: %s\n", SDL_GetError());
        Log("open failed");
        return false;
    }
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kChunkSize) != 0) {
        std::fprintf(stderr, "sound: %s\n", Mix_GetError());
        // The audio subsystem is released here, because with open_ false the destructor will not
        // release it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        Log("open failed");
        return false;
    }
    // Five channels: the main one and the four voices, one for each chunks_ slot.
    Mix_AllocateChannels(static_cast<int>(chunks_.size()));
    Mix_Volume(kMainChannel, MIX_MAX_VOLUME);
    for (int c = 0; c < kVoiceChannels; ++c)
        Mix_Volume(MixChannelOfVoice(c), MixVolume(kVoiceAttenuation));
    open_ = true;
    Log("open ok");
    return true;
}

void SdlSoundOutput::Clear(int mixChannel) {
    // at() checks the index, so a mixer channel outside 0..4 throws.
    Mix_Chunk*& chunk = chunks_.at(static_cast<std::size_t>(mixChannel));
    Mix_HaltChannel(mixChannel);
    if (chunk != nullptr) {
        Mix_FreeChunk(chunk);
        chunk = nullptr;
    }
}

void SdlSoundOutput::Load(int mixChannel, const std::string& path, bool looped,
                          std::string& logLine) {
    std::error_code ec;
    // Checking here lets the log tell a missing file from an unreadable one. Either way the slot
    // stays empty, as both callers Clear it first.
    if (!std::filesystem::is_regular_file(path, ec)) {
        logLine += " (missing)";
        return;
    }
    // The stream is closed here: SDL_mixer 2.6 leaks it when it cannot read the file.
    SDL_RWops* stream = SDL_RWFromFile(path.c_str(), "rb");
    // Passing 0 leaves the stream for the next line to close, whether or not the load worked.
    Mix_Chunk* chunk = stream != nullptr ? Mix_LoadWAV_RW(stream, 0) : nullptr;
    if (stream != nullptr) SDL_RWclose(stream);
    if (chunk == nullptr) {
        logLine += " (unreadable)";
        return;
    }
    // The chunk is stored before it plays, so the next Clear frees it even when playback fails.
    chunks_.at(static_cast<std::size_t>(mixChannel)) = chunk;
    // -1 loops until halted; 0 plays once.
    if (Mix_PlayChannel(mixChannel, chunk, looped ? -1 : 0) < 0) logLine += " (not played)";
}

bool SdlSoundOutput::PlayMain(const std::string& path, bool looped) {
    if (!open_) return true;
    Clear(kMainChannel);
    // mainFile_ names the request even when the file turns out missing or unreadable.
    mainFile_ = path;
    std::string line = "main play " + LogName(path) + (looped ? " loop" : " once");
    Load(kMainChannel, path, looped, line);
    Log(line);
    return true;
}

bool SdlSoundOutput::StopMain() {
    if (!open_) return true;
    // A chunk always starts from its beginning: halting is stopping and rewinding.
    Mix_HaltChannel(kMainChannel);
    Log("main stop");
    return true;
}

bool SdlSoundOutput::SetMainVolume(int level) {
    // Levels outside 0..kFullVolume are ignored and still return true. Example: level 2200 is
    // -800, mix volume 51; level 3000 is 128.
    if (!open_ || level < 0 || level > kFullVolume) return true;
    Mix_Volume(kMainChannel, MixVolume(level - kFullVolume));
    Log("main volume " + std::to_string(level));
    return true;
}

void SdlSoundOutput::PlayVoice(int channel, const std::string& path) {
    if (!open_ || channel < 0 || channel >= kVoiceChannels) return;
    const int mixChannel = MixChannelOfVoice(channel);
    Clear(mixChannel);
    // The voice volume is set again on every play, kVoiceAttenuation below full.
    Mix_Volume(mixChannel, MixVolume(kVoiceAttenuation));
    std::string line = "voice " + std::to_string(channel) + " play " + LogName(path);
    Load(mixChannel, path, false, line);
    Log(line);
}

bool SdlSoundOutput::MainPlaying() const {
    return open_ && Mix_Playing(kMainChannel) != 0;
}

bool SdlSoundOutput::VoicePlaying(int channel) const {
    return open_ && channel >= 0 && channel < kVoiceChannels &&
           Mix_Playing(MixChannelOfVoice(channel)) != 0;
}

int SdlSoundOutput::MainMixVolume() const {
    // -1 makes Mix_Volume report the current volume without changing it.
    return open_ ? Mix_Volume(kMainChannel, -1) : 0;
}

int SdlSoundOutput::VoiceMixVolume(int channel) const {
    return open_ ? Mix_Volume(MixChannelOfVoice(channel), -1) : 0;
}

void SdlSoundOutput::Log(const std::string& line) {
    // Each line is flushed at once, so a reader of the file sees each call as soon as it returns.
    if (log_ == nullptr) return;
    std::fputs(line.c_str(), log_);
    std::fputc('\n', log_);
    std::fflush(log_);
}

// Example: with root /opt/t/games, /opt/t/games/./snd/a.wav is logged as snd/a.wav. Paths outside
// the root keep their whole normalized form.
std::string SdlSoundOutput::LogName(const std::string& path) const {
    const std::string tidy = std::filesystem::path(path).lexically_normal().generic_string();
    const std::string root = gamesRoot_ + "/";
    return tidy.starts_with(root) ? tidy.substr(root.size()) : tidy;
}

}  // namespace tarvex::posix
