/*
 * Sends sound to the SoundOutput port, but only once OpenSound has opened it; until then every
 * call here does nothing. A failed open, or a later loss of the output, turns SoundOn off, marks
 * the output missing and logs it. A failing main-channel call also turns SoundOn off through
 * OutputFailed.
 */
#include "ui/sound/sound_channels.hpp"

#include "core/client.hpp"

namespace tarvex {
namespace {

// The port, when the output was opened at start-up; none otherwise.
SoundOutput* Output(Client& client) {
    return client.sound.outputOpen ? client.ports.sound : nullptr;
}

void OutputFailed(Client& client, const char* what) {
    client.sound.SoundOn = kClear;
    client.ports.process->Log(std::string("sound: ") + what + " failed; game sounds are off");
}

}  // namespace

void OpenSound(Client& client) {
    // A second call changes nothing once the output is open.
    if (client.sound.outputOpen) return;
    // A null port is handled the same way as a port whose Open fails.
    if (client.ports.sound != nullptr && client.ports.sound->Open()) {
        client.sound.outputOpen = true;
        client.sound.outputMissing = false;
        return;
    }
    client.sound.SoundOn = kClear;
    client.sound.outputMissing = true;
    client.ports.process->Log("sound: no sound output; the table stays silent");
}

void LoseSoundOutput(Client& client) {
    // It only acts once the output has opened, so a repeated loss logs only once.
    if (!client.sound.outputOpen) return;
    client.sound.outputOpen = false;
    client.sound.outputMissing = true;
    client.sound.SoundOn = kClear;
    client.ports.process->Log("sound: no sound output; the table stays silent");
}

void PlayMain(Client& client, const std::string& file, bool looped) {
    if (SoundOutput* out = Output(client); out && !out->PlayMain(file, looped))
        OutputFailed(client, "playing on the main channel");
}

void StopMain(Client& client) {
    if (SoundOutput* out = Output(client); out && !out->StopMain())
        OutputFailed(client, "stopping the main channel");
}

void SetMainVolume(Client& client, int level) {
    // Levels outside 0..kFullVolume are dropped before they reach the port.
    if (level < 0 || level > kFullVolume) return;
    if (SoundOutput* out = Output(client); out && !out->SetMainVolume(level))
        OutputFailed(client, "setting the main volume");
}

void PlayVoice(Client& client, const std::string& file, int channel) {
    if (channel < 0 || channel >= kVoiceChannels) return;
    // Unlike the main-channel calls, voice playback never turns SoundOn off.
    if (SoundOutput* out = Output(client)) out->PlayVoice(channel, file);
}

}  // namespace tarvex
