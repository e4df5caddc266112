/*
 * Looks up the sound plug-in's factory and wraps the output it makes in a unique_ptr; when the
 * lookup fails, it prints the reason to stderr and returns null.
 */
#include "platform/qt/sound_plugin_loader.hpp"

#include <cstdio>

#include "platform/posix/sound_plugin.hpp"
#include "platform/qt/plugin_entry.hpp"

namespace tarvex::qt {

std::unique_ptr<SoundOutput> LoadSoundOutput(const std::string& logPath,
                                             const std::string& gamesRoot) {
    std::string problem;
    const auto create = reinterpret_cast<CreateSoundOutputFunction>(
        ResolvePluginEntry(kSoundPlugin, kCreateSoundOutputSymbol, &problem));
    if (create == nullptr) {
        std::fprintf(stderr, "sound: %s\n", problem.c_str());
        return nullptr;
    }
    // The factory gets C strings, and the pointer it returns is owned by the caller from here on.
    return std::unique_ptr<SoundOutput>(create(logPath.c_str(), gamesRoot.c_str()));
}

}  // namespace tarvex::qt
