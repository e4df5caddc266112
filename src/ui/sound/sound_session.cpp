/*
 * Opens and closes the sound output and turns the table's requests into plays on the main channel
 * at full volume. BuildSoundTable fills client.sound with the effect paths and the voice
 * directory, which PlayTune, PlayEffect and the clip functions then read, so StartSoundOutput must
 * run before anything is played. PlayEffect and the clip functions return at once while SoundOn is
 * clear. A seat clip is VoicePrefix plus a suffix, and a seat whose prefix comes back empty stays
 * silent.
 */
#include "ui/sound/sound_session.hpp"

#include "core/client.hpp"
#include "ui/sound/sound_channels.hpp"

namespace tarvex {
namespace {

// Entry n is effect n's file name, so effect numbers index the array directly; entry 0 stays
// empty, which is why the size is kCount + 1.
constexpr std::array<const char*, effect::kCount + 1> kEffectFiles{
    "", "majiang.wav", "dapai.wav", "qupai.wav", "xipai.wav", "zhise.wav", "tishi.wav"};

void PlayMainAtFullVolume(Client& client, const std::string& file, bool looped) {
    PlayMain(client, file, looped);
    SetMainVolume(client, kFullVolume);
}

}  // namespace

void BuildSoundTable(Client& client) {
    const std::string dir = client.ports.files->ProgramDirectory();
    // Starting at 1 keeps the empty entry 0 from ever becoming a path.
    for (int n = 1; n <= effect::kCount; ++n)
        client.sound.effects[static_cast<std::size_t>(n)] =
            MusicFile(dir, kEffectFiles[static_cast<std::size_t>(n)]);
    client.sound.VoiceDirectory = BuildVoiceDirectory(dir);
}

void StartSoundOutput(Client& client) {
    SoundState& s = client.sound;
    // All three flags are set before anything else, so every start-up begins with everything on.
    s.MusicOn = s.SystemSoundOn = s.SoundOn = kSet;
    BuildSoundTable(client);
    if (!s.SoundOn) return;
    OpenSound(client);
    // SoundOn is read again after OpenSound, so the tune starts only if the flag is still set once
    // the output is opened.
    if (!s.SoundOn) return;
    StopMain(client);
    PlayTune(client);
}

void StopSoundOutput(Client& client) {
    if (client.sound.SoundOn) StopMain(client);
}

void PlayTune(Client& client) {
    PlayMainAtFullVolume(client, client.sound.effects[effect::kTune], true);
}

void PlayEffect(Client& client, int number) {
    // A number outside 1..kCount plays nothing. Number 1 is kTune, which is played here once and
    // not looped.
    if (!client.sound.SoundOn || number < 1 || number > effect::kCount) return;
    PlayMainAtFullVolume(client, client.sound.effects[static_cast<std::size_t>(number)], false);
}

void PlaySeatClip(Client& client, int view, std::string_view suffix) {
    if (!client.sound.SoundOn || view < 0 || view >= kViewCount) return;
    const std::string prefix = VoicePrefix(client, view);
    if (prefix.empty()) return;  // a voice we cannot name plays nothing
    PlayMainAtFullVolume(client, prefix + std::string(suffix), false);
}

void PlayTileClip(Client& client, int view, TileCode tile) {
    PlaySeatClip(client, view, TileClip(tile));
}

void PlayPhraseClip(Client& client, int view, int list, int index) {
    if (!client.sound.SoundOn || view < 0 || view >= kViewCount) return;
    if (list != 1 && list != 2) return;
    const std::string prefix = VoicePrefix(client, view);
    if (prefix.empty()) return;
    PlayVoice(client, prefix + PhraseClip(list, index), view);
}

}  // namespace tarvex
