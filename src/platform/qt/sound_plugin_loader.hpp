#pragma once
// Loads the sound plug-in (libtarvex-sound.so beside the program) and makes its output. Safe on
// any thread; the library stays loaded for the rest of the run, as its outputs may.
#include <memory>
#include <string>

#include "platform/ports/sound_output.hpp"

namespace tarvex::qt {

// Null when the plug-in is missing or broken; stderr says why.
std::unique_ptr<SoundOutput> LoadSoundOutput(const std::string& logPath,
                                             const std::string& gamesRoot);

}  // namespace tarvex::qt
