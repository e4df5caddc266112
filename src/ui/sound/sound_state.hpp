#pragma once
// The sound flags, the effect files and the voice directory. The flags live for the
// run and only the sound settings dialog changes them; every run starts with all three on.
#include <array>
#include <string>

#include "model/flags.hpp"
#include "model/table_state.hpp"

namespace tarvex {

namespace effect {
inline constexpr int kTune = 1;     // the background tune, looped
inline constexpr int kDiscard = 2;  // a discard arrives
inline constexpr int kDraw = 3;     // four tiles dealt; the seat draw at a full table
inline constexpr int kShuffle = 4;  // the wall is built
inline constexpr int kDice = 5;     // the dice roll
inline constexpr int kWarning = 6;  // the last seconds of the turn countdown
inline constexpr int kCount = 6;
}  // namespace effect

struct SoundState {
    Flag16 MusicOn = kSet;
    Flag16 SystemSoundOn = kSet;  // the dialog's second switch; nothing else reads it
    Flag16 SoundOn = kSet;        // every effect and clip is asked for only while this is set
    // Effect n's file at entry n (entry 0 unused).
    std::array<std::string, effect::kCount + 1> effects{};
    // Where the spoken clips lie, with its closing separator.
    std::string VoiceDirectory;
    // The voice part 2 AssignVoices gave each seat, for ApplyDialect.
    std::array<std::string, kViewCount> assignedVoicePart2{};
    // The output opened at start-up; without it nothing reaches the port for the whole run.
    bool outputOpen = false;
    // No output could be opened, or the one there was went away: the settings dialog says so.
    bool outputMissing = false;
};

}  // namespace tarvex
