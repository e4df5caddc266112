/*
 * Builds and runs the sound settings dialog in the floating window names::kVosSet.
 * BuildSoundDialog lays out the four caption-and-switch rows, the no-output notice and the two
 * buttons, and ShowSoundSettings redraws the switches from client.sound as the dialog opens. A
 * switch click goes through PressSwitch, which flips the row's ChangedRows mark and applies the
 * change at once through ToggleRow. CloseSoundDialog hides the window and, on cancel, runs
 * ToggleRow again for each marked row. That undoes an odd number of presses on the three flag
 * rows, while on the dialect row it only applies the dialect again.
 */
#include "ui/sound_dialog.hpp"

#include "core/client.hpp"
#include "ui/picture_tables.hpp"
#include "ui/scene.hpp"
#include "ui/scene_names.hpp"
#include "ui/sound/sound_channels.hpp"
#include "ui/sound/sound_session.hpp"
#include "ui/sound/voices.hpp"

namespace tarvex {
namespace {

// Entries of DialogPictures.
constexpr std::size_t kOkPicture = 0;
constexpr std::size_t kCancelPicture = 2;
constexpr std::size_t kSwitchOffPicture = 4;  // 关闭: shown while the flag is on
constexpr std::size_t kSwitchOnPicture = 5;   // 开启: shown while it is off
constexpr std::size_t kDialectPicture = 7;    // 武汉话

// One caption per row, in the order of the sound_row indices; the array's size ties the count to
// sound_row::kCount.
constexpr std::array<const char*, sound_row::kCount> kCaptions{"背景音乐", "系统声音", "功能声音",
                                                               "方言选择"};

// Dialog pixels. 确定 and 取消 stand where the design puts them; the rest is our artwork.
constexpr double kWidth = 226;
constexpr double kHeight = 310;
constexpr double kOkLeft = 28;
constexpr double kButtonsTop = 264;
constexpr double kButtonWidth = 70;
constexpr double kButtonHeight = 29;
constexpr double kCaptionLeft = 30;
constexpr double kFirstCaptionTop = 62;
// Rows stand 46 pixels apart from 62: row 3's caption top is 62 + 3 × 46 = 200, and its switch top
// is 203.
constexpr double kRowStep = 46;
constexpr double kCaptionWidth = 84;
constexpr double kCaptionHeight = 20;
constexpr double kSwitchWidth = 64;
constexpr double kSwitchHeight = 26;
constexpr double kNoticeTop = 228;
// Shown only while outputMissing is set, and only through ShowSoundSettings.
constexpr const char* kNoOutputNotice = "没有声音输出设备，游戏没有声音";

// Every element lookup in this file goes through this floating window, the same name that
// HandleSoundDialogInput matches events against.
SceneWindow& Dialog(Client& client) {
    return client.scene.Floating(names::kVosSet);
}

// Adds or finds the family with count entries, places entry index and makes it visible. A caller
// that wants the element hidden clears visible afterwards, as the notice does.
Element& Put(SceneWindow& w, const char* family, std::size_t index, std::size_t count, double left,
             double top, double width, double height) {
    Element& e = SetRect(w.AddFamily(family, count).items.at(index), left, top, width, height);
    e.visible = true;
    return e;
}

void ShowSwitchPicture(Client& client, int row, std::size_t entry) {
    Element& sw = Dialog(client).At(names::kImgSwitch, static_cast<std::size_t>(row));
    AssignPicture(client, sw, client.pictures.DialogPictures.at(entry));
}

// The picture of a flag's switch: 关闭 offers to switch it off while it is on.
void ShowFlagSwitch(Client& client, int row, Flag16 flag) {
    // Example: while MusicOn is set, entry 4 is shown; once it is clear, entry 5.
    ShowSwitchPicture(client, row, flag ? kSwitchOffPicture : kSwitchOnPicture);
}

// What a press of the row's switch does, and what 取消 does again to undo an odd press.
void ToggleRow(Client& client, int row) {
    SoundState& s = client.sound;
    switch (row) {
        // Music acts on the output at once: clearing the flag stops the main channel, and setting
        // it starts the tune again from the beginning.
        case sound_row::kMusic:
            if (s.MusicOn) {
                s.MusicOn = kClear;
                StopMain(client);
            } else {
                s.MusicOn = kSet;
                PlayTune(client);
            }
            ShowFlagSwitch(client, row, s.MusicOn);
            break;
        case sound_row::kSystemSound:
            // Here the flag changes only its own picture; nothing in this file acts on it.
            s.SystemSoundOn = ToFlag(!s.SystemSoundOn);
            ShowFlagSwitch(client, row, s.SystemSoundOn);
            break;
        case sound_row::kSound:
            // Switching off leaves a sound that is playing alone.
            s.SoundOn = ToFlag(!s.SoundOn);
            ShowFlagSwitch(client, row, s.SoundOn);
            break;
        case sound_row::kDialect:
            // Applying the dialect twice gives the same result as applying it once, so the picture
            // never changes, and a cancel on this row reapplies the dialect rather than undoing
            // it.
            ApplyDialect(client);
            ShowSwitchPicture(client, row, kDialectPicture);
            break;
        // A row outside 0..3 does nothing.
        default:
            break;
    }
}

}  // namespace

// Must run after the picture tables are loaded, because DialogPictures.at throws on a missing
// entry.
void BuildSoundDialog(Client& client) {
    SceneWindow& w = Dialog(client);
    w.title = "音效设置";
    w.width = kWidth;
    w.height = kHeight;
    w.visible = false;
    Element& title = Put(w, names::kLabel1, 0, 1, 20, 16, kWidth - 40, 24);
    title.text = "音效设置";
    title.fontSize = 12;
    for (int row = 0; row < sound_row::kCount; ++row) {
        const auto i = static_cast<std::size_t>(row);
        // Row r's caption top is 62 + 46r. Its switch sits 20 pixels to the right of the 84-pixel
        // caption (left 134) and 3 pixels lower.
        const double top = kFirstCaptionTop + row * kRowStep;
        Element& caption = Put(w, names::kImgCaption, i, sound_row::kCount, kCaptionLeft, top,
                               kCaptionWidth, kCaptionHeight);
        caption.text = kCaptions[i];
        caption.fontSize = 11;
        Put(w, names::kImgSwitch, i, sound_row::kCount, kCaptionLeft + kCaptionWidth + 20, top + 3,
            kSwitchWidth, kSwitchHeight);
        // Clearing the press marks means a rebuilt dialog has nothing left over for a cancel to
        // undo.
        client.soundDialog.ChangedRows[i] = kClear;
        // A new run has every flag on.
        ShowSwitchPicture(client, row,
                          row == sound_row::kDialect ? kDialectPicture : kSwitchOffPicture);
    }
    Element& notice = Put(w, names::kLabel2, 0, 1, 14, kNoticeTop, kWidth - 28, 30);
    notice.text = kNoOutputNotice;
    notice.fontSize = 9;
    notice.colour = 0xC00000;
    // Put made the notice visible; it stays hidden until ShowSoundSettings finds outputMissing
    // set.
    notice.visible = false;
    Element& ok = Put(w, names::kImgOK, 0, 1, kOkLeft, kButtonsTop, kButtonWidth, kButtonHeight);
    AssignPicture(client, ok, client.pictures.DialogPictures.at(kOkPicture));
    // 取消 starts 1.4 button widths right of 确定: 28 + 98 = 126, which leaves a 28-pixel gap after
    // the 70-pixel button.
    Element& cancel = Put(w, names::kImgCancel, 0, 1, kOkLeft + 1.4 * kButtonWidth, kButtonsTop,
                          kButtonWidth, kButtonHeight);
    AssignPicture(client, cancel, client.pictures.DialogPictures.at(kCancelPicture));
}

void ShowSoundSettings(Client& client) {
    // A missing switch family means BuildSoundDialog has not run, so there would be nothing for
    // the lookups below to update.
    if (Dialog(client).FindFamily(names::kImgSwitch) == nullptr) return;  // not built yet
    const SoundState& s = client.sound;
    ShowFlagSwitch(client, sound_row::kMusic, s.MusicOn);
    ShowFlagSwitch(client, sound_row::kSystemSound, s.SystemSoundOn);
    ShowFlagSwitch(client, sound_row::kSound, s.SoundOn);
    ShowSwitchPicture(client, sound_row::kDialect, kDialectPicture);
    if (ElementFamily* notice = Dialog(client).FindFamily(names::kLabel2))
        notice->items.at(0).visible = s.outputMissing;
}

void PressSwitch(Client& client, int row) {
    // An event index outside 0..3 is ignored, so no mark changes.
    if (row < 0 || row >= sound_row::kCount) return;
    Flag16& changed = client.soundDialog.ChangedRows[static_cast<std::size_t>(row)];
    // The mark is flipped rather than set, so two presses of a row clear it again and a cancel
    // leaves that row alone.
    changed = ToFlag(!changed);
    ToggleRow(client, row);
}

void CloseSoundDialog(Client& client, int button) {
    client.scene.HideFloating(names::kVosSet);
    for (int row = 0; row < sound_row::kCount; ++row) {
        Flag16& changed = client.soundDialog.ChangedRows[static_cast<std::size_t>(row)];
        // Only a cancel with a set mark toggles a row back. OK, or any other button number, just
        // clears the marks and keeps every change already applied.
        if (button == kSoundDialogCancel && changed) ToggleRow(client, row);
        changed = kClear;
    }
}

bool HandleSoundDialogInput(Client& client, const InputEvent& event) {
    // Events for other windows are left to their own handlers.
    if (event.window != names::kVosSet) return false;
    // While the window does not exist, its events are still claimed and do nothing.
    if (client.scene.FindFloating(names::kVosSet) == nullptr) return true;
    if (event.kind == InputKind::Click) {
        if (event.element == names::kImgSwitch) {
            PressSwitch(client, event.index);
        } else if (event.element == names::kImgOK) {
            CloseSoundDialog(client, kSoundDialogOk);
        } else if (event.element == names::kImgCancel) {
            CloseSoundDialog(client, kSoundDialogCancel);
        }
        // Every click on the dialog is consumed, even one on a caption or on blank space.
        return true;
    }
    // A press anywhere but on a button drags the dialog.
    if (event.kind == InputKind::MouseDown && event.button == kLeftButton &&
        event.element != names::kImgSwitch && event.element != names::kImgOK &&
        event.element != names::kImgCancel) {
        // The dialog only flags the move here; the move itself is made elsewhere.
        Dialog(client).moveRequested = true;
    }
    return true;
}

}  // namespace tarvex
