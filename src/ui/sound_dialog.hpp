#pragma once
// The sound settings dialog "音效设置" (VosSet): four rows of a caption and a switch —
// background music, system sound, game sounds, dialect — and 确定 / 取消. Switches act at once;
// 取消 reverts every row pressed an odd number of times since the dialog last closed. Nothing
// is stored: every run starts with everything on.
#include <array>

#include "model/flags.hpp"
#include "ui/input_event.hpp"

namespace tarvex {

struct Client;

namespace sound_row {
inline constexpr int kMusic = 0;
inline constexpr int kSystemSound = 1;
inline constexpr int kSound = 2;
inline constexpr int kDialect = 3;
inline constexpr int kCount = 4;
}  // namespace sound_row

inline constexpr int kSoundDialogOk = 0;
inline constexpr int kSoundDialogCancel = 1;

struct SoundDialogState {
    // Inverted at every press of a row's switch, cleared when the dialog closes.
    std::array<Flag16, sound_row::kCount> ChangedRows{};
};

// Lays the dialog out, hidden, with every switch as a new run has it. Needs the picture tables.
void BuildSoundDialog(Client& client);
// The dialog as the settings stand: each switch's picture from its flag (as the dialog opens,
// whatever was pressed and undone before), and the notice when there is no sound output.
void ShowSoundSettings(Client& client);
// A click on a row's switch.
void PressSwitch(Client& client, int row);
// A click on 确定 (kSoundDialogOk) or 取消 (kSoundDialogCancel).
void CloseSoundDialog(Client& client, int button);
// The dialog's own input; true when the event was the dialog's.
bool HandleSoundDialogInput(Client& client, const InputEvent& event);

}  // namespace tarvex
