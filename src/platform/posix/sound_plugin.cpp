// The plug-in libtarvex-sound.so: the sound output on SDL2_mixer, made by the program on the
// thread that opens the device, so that SDL and the libraries it brings are mapped there and not
// before the table's first frame.
#include "platform/posix/sound_plugin.hpp"
#include "platform/posix/sdl_sound_output.hpp"

extern "C" __attribute__((visibility("default"))) tarvex::SoundOutput* TarvexCreateSoundOutput(
    const char* logPath, const char* gamesRoot) {
    return new tarvex::posix::SdlSoundOutput(logPath, gamesRoot);
}
