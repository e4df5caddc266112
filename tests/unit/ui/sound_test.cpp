// Sound (flags, effects, voices, channels) and the sound settings dialog, on the
// fake output.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/state_snapshot.hpp"
#include "fakes.hpp"
#include "hand/button_bar.hpp"
#include "ui/picture_tables.hpp"
#include "ui/scene_names.hpp"
#include "ui/sound/sound_channels.hpp"
#include "ui/sound/sound_session.hpp"
#include "ui/sound/voices.hpp"
#include "ui/sound_dialog.hpp"

namespace tarvex {
namespace {

using testing::Harness;
using Played = std::vector<std::string>;

// A client just started: the output opened and the tune playing, nothing else asked yet.
struct Started {
    // Every test built on Started begins from a running tune, but with the fake's played, volumes
    // and paths logs emptied. Its expectations therefore list only what the test itself caused.
    Started() {
        // outputOpen is cleared so StartSoundOutput goes through its whole opening, the same way
        // the SoundStart tests prepare their clients.
        c().sound.outputOpen = false;
        StartSoundOutput(c());
        // Clearing after the start drops the open, stop and looping tune that the start records,
        // as OpensStopsAndLoopsTheTuneAtFullVolume shows.
        h.sound.played.clear();
        h.sound.volumes.clear();
        h.sound.paths.clear();
    }
    Client& c() { return h.c(); }
    Harness h;
};

// A seat's voice as the seating frame and AssignVoices leave it.
void GiveVoice(SeatProfile& p, std::uint8_t sex, std::string part1, std::string part2,
               std::uint8_t number) {
    // Sets the four fields a voice prefix is built from: part1, part2, then the sex byte and the
    // voice number as digits. For example, "27", "20", sex 1 and number 3 give v272013.
    p.Sex = sex;
    p.VoicePart1 = std::move(part1);
    p.VoicePart2 = std::move(part2);
    p.VoiceNumber = number;
}

TEST(SoundStart, OpensStopsAndLoopsTheTuneAtFullVolume) {
    Harness h;
    h.c().sound.outputOpen = false;
    h.c().sound.SoundOn = kClear;  // start-up turns every flag on again
    StartSoundOutput(h.c());
    // The stop comes before the looped tune, so the main channel is emptied first. The one volume
    // call, 3000, is the top of the range SetMainVolume accepts.
    EXPECT_EQ(h.sound.played, (Played{"open", "stop", "main majiang.wav loop"}));
    EXPECT_EQ(h.sound.volumes, (std::vector<int>{3000}));
    EXPECT_EQ(h.sound.paths.back(), "../common/music/majiang.wav");
    EXPECT_TRUE(h.c().sound.MusicOn && h.c().sound.SystemSoundOn && h.c().sound.SoundOn);
}

TEST(SoundStart, AFailedOpenLeavesTheClientSilentForTheRun) {
    Harness h;
    h.c().sound.outputOpen = false;
    h.sound.opens = false;
    StartSoundOutput(h.c());
    EXPECT_EQ(h.sound.played, (Played{"open"}));
    EXPECT_EQ(h.c().sound.SoundOn, kClear);
    // Not even the settings dialog reaches an output that never opened.
    h.c().sound.SoundOn = kSet;
    // SoundOn was set again just above, yet each of these four calls leaves the log at its single
    // open. The output that never opened blocks them by itself.
    PlayEffect(h.c(), effect::kDiscard);
    PlayTune(h.c());
    StopMain(h.c());
    PlayVoice(h.c(), "x.wav", 1);
    EXPECT_EQ(h.sound.played, (Played{"open"}));
}

TEST(SoundFiles, EffectsAndVoicesLieBesideTheProgramsFolder) {
    Harness h;
    h.files.programDirectory = "/opt/hall/games/tarvex";
    // The shared folder lies one level above the program directory. From /opt/hall/games/tarvex
    // the effects land in /opt/hall/games/common/music/, numbered 1 through 6.
    BuildSoundTable(h.c());
    EXPECT_EQ(h.c().sound.effects[1], "/opt/hall/games/common/music/majiang.wav");
    EXPECT_EQ(h.c().sound.effects[2], "/opt/hall/games/common/music/dapai.wav");
    EXPECT_EQ(h.c().sound.effects[3], "/opt/hall/games/common/music/qupai.wav");
    EXPECT_EQ(h.c().sound.effects[4], "/opt/hall/games/common/music/xipai.wav");
    EXPECT_EQ(h.c().sound.effects[5], "/opt/hall/games/common/music/zhise.wav");
    EXPECT_EQ(h.c().sound.effects[6], "/opt/hall/games/common/music/tishi.wav");
    EXPECT_EQ(h.c().sound.VoiceDirectory, "/opt/hall/games/common/vorlask/");
}

TEST(SoundFiles, TheSpecsExampleVoice) {
    Harness h;
    GiveVoice(h.c().profiles[1], 1, "27", "20", 3);
    // Prefix layout: directory, "v", part1, part2, the sex digit, then the voice number, here v +
    // 27 + 20 + 1 + 3.
    EXPECT_EQ(VoicePrefix(h.c(), 1), "../common/vorlask/v272013");
    // A tile clip is two digits plus .wav. As the cases show, suit nibbles 8 and 4 become digits 4
    // and 8, while 1 and 2 keep theirs; the rank is the units digit.
    EXPECT_EQ(TileClip(0x85), "45.wav");  // dots five: suit digit 4
    EXPECT_EQ(TileClip(0x47), "87.wav");  // characters seven: suit digit 8
    EXPECT_EQ(TileClip(0x23), "23.wav");
    EXPECT_EQ(TileClip(0x15), "15.wav");
    EXPECT_EQ(TileClip(0x2047), "87.wav");  // only the low byte counts
    // A phrase clip is "00", the list, "0", then the phrase number unpadded, so phrase 12 of list
    // 2 becomes 002012.
    EXPECT_EQ(PhraseClip(1, 3), "00103.wav");
    EXPECT_EQ(PhraseClip(2, 12), "002012.wav");
    // Seat 4 has no profile, so the prefix is empty. The Voices tests show that an empty prefix
    // plays nothing.
    EXPECT_EQ(VoicePrefix(h.c(), 4), "");
}

TEST(SoundPlay, WithSoundOffNoEffectOrClipPlaysButTheTuneGoesOn) {
    Started s;
    s.c().sound.SoundOn = kClear;
    PlayEffect(s.c(), effect::kDiscard);
    PlayEffect(s.c(), effect::kWarning);
    // Seat clips, tile clips and phrases are all silenced by SoundOn alone, while MusicOn stays
    // set and no stop is issued.
    PlaySeatClip(s.c(), 1, clip::kPung);
    PlayTileClip(s.c(), 2, 0x47);
    PlayPhraseClip(s.c(), 3, 1, 2);
    EXPECT_TRUE(s.h.sound.played.empty());
    EXPECT_TRUE(s.c().sound.MusicOn);
}

TEST(SoundPlay, EffectTwoReplacesTheTuneOnTheMainChannel) {
    Started s;
    PlayEffect(s.c(), effect::kDiscard);
    // The main channel holds one sound: the discard's stops the tune, which does not come back.
    EXPECT_EQ(s.h.sound.played, (Played{"main dapai.wav"}));
    EXPECT_EQ(s.h.sound.volumes, (std::vector<int>{3000}));
    // Effect numbers 0 and 7 fall outside the table filled for 1 through 6, so neither reaches the
    // output.
    PlayEffect(s.c(), 0);
    PlayEffect(s.c(), 7);
    EXPECT_EQ(s.h.sound.played, (Played{"main dapai.wav"}));
}

TEST(SoundPlay, AWomansCharacterSevenInVoiceThirty) {
    Started s;
    GiveVoice(s.c().profiles[3], 0, "27", "30", 2);
    PlayTileClip(s.c(), 3, 0x47);
    // The whole path traced: ../common/vorlask/ + v + 27 + 30 + sex 0 + number 2 + tile clip 87.
    EXPECT_EQ(s.h.sound.paths.back(), "../common/vorlask/v27300287.wav");
    EXPECT_EQ(s.h.sound.played, (Played{"main v27300287.wav"}));
}

TEST(SoundPlay, PhrasesGoToTheSpeakersVoiceChannel) {
    Started s;
    testing::GiveSeatsVoices(s.c());
    PlayPhraseClip(s.c(), 2, 1, 3);
    PlayPhraseClip(s.c(), 1, 2, 11);
    // Seat 0 is a valid speaker, but list 3 does not exist; only lists 1 and 2 build phrase clips.
    PlayPhraseClip(s.c(), 0, 3, 1);  // no such list
    PlayPhraseClip(s.c(), 4, 1, 1);  // no such seat
    PlayVoice(s.c(), "x.wav", 4);    // no such channel
    PlayVoice(s.c(), "x.wav", -1);
    // Each speaker's phrase goes to the voice channel with the seat's own number, so seats 2 and 1
    // use voices 2 and 1, and the out-of-range channels 4 and -1 are ignored.
    EXPECT_EQ(s.h.sound.played, (Played{"voice 2 v27301300103.wav", "voice 1 v272013002011.wav"}));
    EXPECT_TRUE(s.h.sound.volumes.empty());  // the voice channels keep their own level
}

TEST(SoundPlay, MainVolumeOutsideItsRangeChangesNothing) {
    Started s;
    // The accepted range is 0 through 3000 inclusive. The values just outside it are dropped
    // without a volume call and without touching SoundOn.
    SetMainVolume(s.c(), 3001);
    SetMainVolume(s.c(), -1);
    EXPECT_TRUE(s.h.sound.volumes.empty());
    SetMainVolume(s.c(), 0);
    SetMainVolume(s.c(), 3000);
    EXPECT_EQ(s.h.sound.volumes, (std::vector<int>{0, 3000}));
    EXPECT_TRUE(s.c().sound.SoundOn);
}

TEST(SoundPlay, AnOutputErrorOnTheMainChannelTurnsSoundOff) {
    {
        Started s;
        // A failed stop and a failed volume call both clear SoundOn, so one error silences every
        // later effect.
        s.h.sound.stopFails = true;
        StopMain(s.c());
        EXPECT_EQ(s.c().sound.SoundOn, kClear);
    }
    {
        Started s;
        s.h.sound.volumeFails = true;
        PlayEffect(s.c(), effect::kDice);
        EXPECT_EQ(s.c().sound.SoundOn, kClear);
        // The first dice clip still reached the fake before its volume call failed. This second
        // one finds SoundOn cleared and is dropped, leaving a single play.
        PlayEffect(s.c(), effect::kDice);
        EXPECT_EQ(s.h.sound.MainPlays(), (Played{"zhise.wav"}));
    }
}

TEST(SoundClose, ClosingStopsTheMainSoundOnlyWhileSoundIsOn) {
    Started s;
    StopSoundOutput(s.c());
    EXPECT_EQ(s.h.sound.played, (Played{"stop"}));
    s.c().sound.SoundOn = kClear;
    // With SoundOn clear the close issues no stop at all, so the log keeps only the first stop.
    StopSoundOutput(s.c());
    EXPECT_EQ(s.h.sound.played, (Played{"stop"}));
}

TEST(Voices, MenAndWomenDrawFromTheirPoolsWithoutRepetition) {
    Harness h;
    Client& c = h.c();
    const std::array<std::uint8_t, 4> sexes{1, 1, 0, 1};
    for (std::size_t v = 0; v < 4; ++v) c.profiles[v].Sex = sexes[v];
    // Man 1, man 1 again (taken: the first free, 0), woman 5, man 4.
    h.random.values = {1, 1, 5, 4};
    // Each man's draw is asked with bound 5 and the woman's with bound 6. The second man's 1 was
    // already taken, so he gets the lowest free index, 0. Men end with voice number 3 and the
    // woman with 2.
    AssignVoices(c);
    EXPECT_EQ(h.random.asked, (std::vector<int>{5, 5, 6, 5}));
    const std::array<const char*, 4> part2{"20", "10", "30", "20"};
    const std::array<int, 4> number{3, 3, 2, 3};
    for (std::size_t v = 0; v < 4; ++v) {
        EXPECT_EQ(c.profiles[v].VoicePart1, "27") << v;
        EXPECT_EQ(c.profiles[v].VoicePart2, part2[v]) << v;
        EXPECT_EQ(c.profiles[v].VoiceNumber, number[v]) << v;
    }
    EXPECT_EQ(VoicePrefix(c, 2), "../common/vorlask/v273002");
}

TEST(Voices, AnotherSexByteKeepsTheFramesVoiceParts) {
    Harness h;
    Client& c = h.c();
    for (auto& p : c.profiles) p.Sex = 0;
    c.profiles[1].Sex = 2;
    c.profiles[1].VoicePart1 = "31";
    c.profiles[1].VoicePart2 = "55";
    h.random.values = {0, 0, 0, 0};
    // Sex byte 2 falls in neither pool, so the frame's parts stay. The number still becomes 3, and
    // the three women's draws of 0 resolve to indexes 0, 1 and 2.
    AssignVoices(c);
    EXPECT_EQ(c.profiles[1].VoicePart1, "31");
    EXPECT_EQ(c.profiles[1].VoicePart2, "55");
    EXPECT_EQ(c.profiles[1].VoiceNumber, 3);
    // Three women drew 0: 0, then the first free ones.
    EXPECT_EQ(c.profiles[0].VoicePart2, "10");
    EXPECT_EQ(c.profiles[2].VoicePart2, "20");
    EXPECT_EQ(c.profiles[3].VoicePart2, "30");
}

// The parts of an unknown sex byte come from the server and go into a file name: only digits
// and letters make a voice; a path, a format sign or a space plays no sound at all.
TEST(Voices, AServersVoicePartsThatAreNoVoiceNamePlayNothing) {
    // Each pair has some character outside digits and letters, or a part too long, so the prefix
    // comes out empty.
    const std::vector<std::pair<std::string, std::string>> hostile{
        {"v%s%n", "10"}, {"27", "../../x"}, {"27", "a/b"},
        {"..", "10"},    {"2 7", "10"},     {"27", "123456789"}};
    for (const auto& [part1, part2] : hostile) {
        // A fresh client per case, so each case's played log starts empty.
        Started s;
        GiveVoice(s.c().profiles[1], 7, part1, part2, 3);
        PlayTileClip(s.c(), 1, 0x47);
        PlayPhraseClip(s.c(), 1, 1, 2);
        EXPECT_EQ(VoicePrefix(s.c(), 1), "") << part1 << "|" << part2;
        EXPECT_TRUE(s.h.sound.played.empty()) << part1 << "|" << part2;
    }
    Started s;
    GiveVoice(s.c().profiles[1], 7, "31", "a5", 3);
    PlayTileClip(s.c(), 1, 0x47);
    // Letters pass the check, and an unusual sex byte is written as its digit: v + 31 + a5 + 7 + 3
    // + 87.
    EXPECT_EQ(s.h.sound.played, (Played{"main v31a57387.wav"}));
}

TEST(Voices, TheDialectGivesEveryManBackHisAssignedVoice) {
    Harness h;
    Client& c = h.c();
    c.profiles[0].Sex = 1;
    c.profiles[1].Sex = 0;
    h.random.values = {3, 2};
    AssignVoices(c);
    c.profiles[0].VoicePart1 = "11";
    c.profiles[0].VoicePart2 = "99";
    c.profiles[1].VoicePart1 = "11";
    c.profiles[1].VoicePart2 = "99";
    c.sound.VoiceDirectory.clear();
    // ApplyDialect gives each man the parts his earlier draw chose and resets VoiceDirectory, but
    // leaves women's overwritten parts as they are.
    ApplyDialect(c);
    EXPECT_EQ(c.profiles[0].VoicePart1, "27");
    EXPECT_EQ(c.profiles[0].VoicePart2, "40");
    EXPECT_EQ(c.profiles[1].VoicePart1, "27");
    EXPECT_EQ(c.profiles[1].VoicePart2, "99");  // only the men get theirs back
    EXPECT_EQ(c.sound.VoiceDirectory, "../common/vorlask/");
}

// The dialog over a started client.
struct Dialog : Started {
    Dialog() {
        BuildPictureTables(c());
        BuildSoundDialog(c());
    }
    // There is no null check here, so W relies on BuildSoundDialog having created the kVosSet
    // window.
    SceneWindow& W() { return *c().scene.FindFloating(names::kVosSet); }
    // Switch rows, as the tests use them: 0 is MusicOn, 1 SystemSoundOn, 2 SoundOn, and 3 the
    // dialect, whose picture stays kWuhan.
    int SwitchPicture(int row) {
        return W().At(names::kImgSwitch, static_cast<std::size_t>(row)).picture;
    }
    void Click(const char* element, int index = 0) {
        InputEvent e;
        e.window = names::kVosSet;
        e.element = element;
        e.index = index;
        // The handler must claim every dialog event, so a click sent to a wrong element name fails
        // right where it is made.
        EXPECT_TRUE(HandleSoundDialogInput(c(), e));
    }
};

constexpr int kOff = 134;  // 关闭: the flag is on
constexpr int kOn = 135;   // 开启: the flag is off
constexpr int kWuhan = 137;

TEST(SoundDialog, IsLaidOutWithEverySwitchOnAndTheButtonsWhereTheDesignSays) {
    Dialog d;
    SceneWindow& w = d.W();
    EXPECT_FALSE(w.visible);
    EXPECT_EQ(w.title, "音效设置");
    for (int row = 0; row < 3; ++row) EXPECT_EQ(d.SwitchPicture(row), kOff);
    EXPECT_EQ(d.SwitchPicture(3), kWuhan);
    const Element& ok = w.At(names::kImgOK);
    const Element& cancel = w.At(names::kImgCancel);
    EXPECT_EQ(ok.picture, 130);
    EXPECT_EQ(cancel.picture, 132);
    EXPECT_DOUBLE_EQ(ok.left, 28);
    EXPECT_DOUBLE_EQ(ok.top, 264);
    EXPECT_DOUBLE_EQ(cancel.top, 264);
    // Cancel sits 1.4 OK-widths from the same left edge; with an OK width of 50, that puts it at
    // 98.
    EXPECT_DOUBLE_EQ(cancel.left, 28 + 1.4 * ok.width);
    for (std::size_t row = 0; row < 4; ++row) {
        const Element& caption = w.At(names::kImgCaption, row);
        const Element& sw = w.At(names::kImgSwitch, row);
        // Each switch sits 3 below its caption's top and 20 right of its caption's right edge. A
        // caption at left 50 and width 64 puts its switch at 134.
        EXPECT_DOUBLE_EQ(sw.top, caption.top + 3);
        EXPECT_DOUBLE_EQ(sw.left, caption.left + caption.width + 20);
    }
    EXPECT_EQ(w.At(names::kImgCaption, 0).text, "背景音乐");
}

// The dialog shows the settings as they stand each time it opens: with no sound output the
// game sounds are off, so 功能声音 offers 开启 (and changes when pressed), reopening shows the
// same, and a notice says why nothing sounds.
TEST(SoundDialog, ItOpensOnTheSettingsAsTheyStandAndSaysWhenThereIsNoOutput) {
    for (const bool output : {false, true}) {
        Dialog d;
        d.h.sound.opens = output;
        d.c().sound.outputOpen = false;
        // When the fake refuses to open, OpenSound leaves outputOpen false and SoundOn clear. That
        // is why row 2 first shows kOn in that pass.
        OpenSound(d.c());
        ToggleSettingsWindow(d.c());
        ASSERT_TRUE(d.W().visible);
        const Element& notice = d.W().At(names::kLabel2);
        EXPECT_EQ(notice.visible, !output) << output;
        EXPECT_EQ(notice.text, "没有声音输出设备，游戏没有声音");
        EXPECT_EQ(d.SwitchPicture(2), output ? kOff : kOn) << output;
        d.Click(names::kImgSwitch, 2);
        EXPECT_EQ(d.SwitchPicture(2), output ? kOn : kOff) << "the press shows at once";
        d.Click(names::kImgOK);
        const int shown = d.SwitchPicture(2);
        // Reopening repaints each switch from the flags as they stand, not from the picture last
        // shown.
        ToggleSettingsWindow(d.c());
        EXPECT_EQ(d.SwitchPicture(2), shown) << "the same state, the same picture";
        // A press taken back by 取消 shows as it was the next time too.
        d.Click(names::kImgSwitch, 0);
        d.Click(names::kImgCancel);
        ToggleSettingsWindow(d.c());
        EXPECT_EQ(d.SwitchPicture(0), d.c().sound.MusicOn ? kOff : kOn);
    }
}

TEST(SoundDialog, TheButtonBarOpensAndClosesIt) {
    Dialog d;
    // The dialog is built hidden, and each toggle flips its visibility.
    ToggleSettingsWindow(d.c());
    EXPECT_TRUE(d.W().visible);
    ToggleSettingsWindow(d.c());
    EXPECT_FALSE(d.W().visible);
}

TEST(SoundDialog, MusicPressedTwiceThenCancelChangesNothing) {
    Dialog d;
    d.W().visible = true;
    // The first press stops the tune; the second starts the loop again.
    d.Click(names::kImgSwitch, 0);
    EXPECT_EQ(d.c().sound.MusicOn, kClear);
    EXPECT_EQ(d.SwitchPicture(0), kOn);
    d.Click(names::kImgSwitch, 0);
    EXPECT_EQ(d.c().sound.MusicOn, kSet);
    EXPECT_EQ(d.SwitchPicture(0), kOff);
    EXPECT_EQ(d.h.sound.played, (Played{"stop", "main majiang.wav loop"}));
    // Two presses leave the flag where it began, so 取消 neither stops nor restarts anything, and
    // the log stays as it was.
    d.Click(names::kImgCancel);
    EXPECT_FALSE(d.W().visible);
    EXPECT_EQ(d.c().sound.MusicOn, kSet);
    EXPECT_EQ(d.SwitchPicture(0), kOff);
    EXPECT_EQ(d.h.sound.played, (Played{"stop", "main majiang.wav loop"}));
}

TEST(SoundDialog, MusicPressedOnceThenCancelRestoresItAndItsPicture) {
    Dialog d;
    d.Click(names::kImgSwitch, 0);
    EXPECT_EQ(d.SwitchPicture(0), kOn);
    // 取消 undoes a single press by setting MusicOn again and restarting the loop at volume 3000.
    // All changed-row marks are clear afterward.
    d.Click(names::kImgCancel);
    EXPECT_EQ(d.c().sound.MusicOn, kSet);
    EXPECT_EQ(d.SwitchPicture(0), kOff);
    EXPECT_EQ(d.h.sound.played, (Played{"stop", "main majiang.wav loop"}));
    EXPECT_EQ(d.h.sound.volumes, (std::vector<int>{3000}));
    for (Flag16 changed : d.c().soundDialog.ChangedRows) EXPECT_EQ(changed, kClear);
}

TEST(SoundDialog, OkKeepsThePressesAndTheNextCancelRevertsNothing) {
    Dialog d;
    d.Click(names::kImgSwitch, 1);
    d.Click(names::kImgSwitch, 2);
    // OK keeps the new flags and clears their marks, so the next 取消 reverts none of the earlier
    // presses.
    d.Click(names::kImgOK);
    EXPECT_EQ(d.c().sound.SystemSoundOn, kClear);
    EXPECT_EQ(d.c().sound.SoundOn, kClear);
    EXPECT_EQ(d.SwitchPicture(1), kOn);
    EXPECT_EQ(d.SwitchPicture(2), kOn);
    d.Click(names::kImgCancel);
    EXPECT_EQ(d.c().sound.SystemSoundOn, kClear);
    EXPECT_EQ(d.c().sound.SoundOn, kClear);
    // Pressed once more and cancelled: back to off.
    d.Click(names::kImgSwitch, 2);
    EXPECT_EQ(d.c().sound.SoundOn, kSet);
    EXPECT_EQ(d.SwitchPicture(2), kOff);
    // Only the press made since OK is taken back, returning SoundOn to the off state that OK kept.
    d.Click(names::kImgCancel);
    EXPECT_EQ(d.c().sound.SoundOn, kClear);
    EXPECT_EQ(d.SwitchPicture(2), kOn);
}

TEST(SoundDialog, SwitchingGameSoundsOffLeavesTheTunePlaying) {
    Dialog d;
    // Turning game sounds off neither stops the tune nor plays anything; only effects and clips
    // are silenced afterward.
    d.Click(names::kImgSwitch, 2);
    EXPECT_EQ(d.c().sound.SoundOn, kClear);
    EXPECT_TRUE(d.h.sound.played.empty());  // nothing stopped
    PlayEffect(d.c(), effect::kDiscard);
    EXPECT_TRUE(d.h.sound.played.empty());
    // The music switch still works while game sounds are off.
    d.Click(names::kImgSwitch, 0);
    EXPECT_EQ(d.h.sound.played, (Played{"stop"}));
}

TEST(SoundDialog, TheDialectSwitchReappliesTheVoicesAndKeepsItsPicture) {
    Dialog d;
    Client& c = d.c();
    c.profiles[0].Sex = 1;
    d.h.random.values = {2};
    AssignVoices(c);
    c.profiles[0].VoicePart2 = "77";
    // The dialect press reruns ApplyDialect, which restores the man's drawn part "30" and marks
    // row 3, while the picture keeps kWuhan.
    d.Click(names::kImgSwitch, 3);
    EXPECT_EQ(c.profiles[0].VoicePart2, "30");
    EXPECT_EQ(d.SwitchPicture(3), kWuhan);
    EXPECT_EQ(c.soundDialog.ChangedRows[3], kSet);
    c.profiles[0].VoicePart2 = "77";
    // 取消 does not restore the parts from before the press. It runs the dialect again, so the "77"
    // set just above is replaced once more.
    d.Click(names::kImgCancel);
    EXPECT_EQ(c.profiles[0].VoicePart2, "30");  // 取消 ran it again
}

TEST(SoundDialog, APressOnTheBackgroundDragsIt) {
    Dialog d;
    InputEvent e;
    e.window = names::kVosSet;
    // A left press on no element counts as a press on the background, and it only asks for a move.
    e.kind = InputKind::MouseDown;
    e.button = kLeftButton;
    EXPECT_TRUE(HandleSoundDialogInput(d.c(), e));
    EXPECT_TRUE(d.W().moveRequested);
}

}  // namespace
}  // namespace tarvex

namespace tarvex {
namespace {

TEST(SoundSnapshot, ListsTheFlagsAndEverySeatsVoicePrefix) {
    testing::Harness h;
    testing::GiveSeatsVoices(h.c());
    h.c().sound.SystemSoundOn = kClear;
    h.c().soundDialog.ChangedRows[1] = kSet;
    const std::string json = StateSnapshotJson(h.c());
    // Set flags serialize as -1 and clear ones as 0, both in the flags and in ChangedRows. voices
    // lists each seat's VoicePrefix in seat order.
    EXPECT_NE(json.find("\"sound\":{\"MusicOn\":-1,\"SystemSoundOn\":0,\"SoundOn\":-1,"
                        "\"VoiceDirectory\":\"../common/vorlask/\",\"voices\":["
                        "\"../common/vorlask/v271013\",\"../common/vorlask/v272013\","
                        "\"../common/vorlask/v273013\",\"../common/vorlask/v274013\"],"
                        "\"ChangedRows\":[0,-1,0,0]}"),
              std::string::npos)
        << json.substr(json.find("\"sound\""), 300);
}

}  // namespace
}  // namespace tarvex
