#pragma once
// What the program looks up in the sound plug-in: the name of the library beside the program and
// its one entry point, which makes a sound output (log path, games root; both may be empty).
namespace tarvex {

class SoundOutput;

inline constexpr char kSoundPlugin[] = "tarvex-sound";
inline constexpr char kCreateSoundOutputSymbol[] = "TarvexCreateSoundOutput";
using CreateSoundOutputFunction = SoundOutput* (*)(const char* logPath, const char* gamesRoot);

}  // namespace tarvex
