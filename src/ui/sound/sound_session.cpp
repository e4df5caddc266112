#include "ui/sound/sound_session.hpp"

namespace tarvex {

// Nothing to do until the module is built: the client runs without it.
void StartSoundOutput(Client&) {}
void StopSoundOutput(Client&) {}
void AssignVoices(Client&) {}

}  // namespace tarvex
