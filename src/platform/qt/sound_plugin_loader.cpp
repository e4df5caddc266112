#include "platform/qt/sound_plugin_loader.hpp"

#include <QCoreApplication>
#include <QLibrary>

#include <cstdio>

#include "platform/posix/sound_plugin.hpp"

namespace tarvex::qt {

std::unique_ptr<SoundOutput> LoadSoundOutput(const std::string& logPath,
                                             const std::string& gamesRoot) {
    // A QLibrary going out of scope leaves the library loaded, as the outputs it made need.
    QLibrary plugin(QCoreApplication::applicationDirPath() + "/lib" + kSoundPlugin);
    const auto create =
        reinterpret_cast<CreateSoundOutputFunction>(plugin.resolve(kCreateSoundOutputSymbol));
    if (create == nullptr) {
        std::fprintf(stderr, "sound: %s\n", plugin.errorString().toLocal8Bit().constData());
        return nullptr;
    }
    return std::unique_ptr<SoundOutput>(create(logPath.c_str(), gamesRoot.c_str()));
}

}  // namespace tarvex::qt
