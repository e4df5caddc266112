// The real sound output on SDL2_mixer, on SDL's dummy driver (no sound card needed): the
// attenuation conversion, the main channel's replace-and-loop, four voice channels at once, a
// missing file, and the sound log.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/posix/sdl_sound_output.hpp"

namespace tarvex::posix {
namespace {

namespace fs = std::filesystem;

// MixVolume takes an attenuation in hundredths of a decibel and yields SDL_mixer's 0 to 128
// volume, rounded to the nearest step. For example, -2000 is -20 dB, 10^(-20/20) is 0.1, and 0.1 ×
// 128 = 12.8, which gives 13. The loop checks that less attenuation never gives a quieter volume.
TEST(MixVolume, FollowsTheDecibelsAsAnAmplitudeFactor) {
    EXPECT_EQ(MixVolume(0), 128);
    EXPECT_EQ(MixVolume(300), 128);  // no gain above full
    EXPECT_EQ(MixVolume(-600), 64);  // 10^(−6/20) = 0.501
    EXPECT_EQ(MixVolume(-800), 51);  // the voice channels: 0.398
    EXPECT_EQ(MixVolume(-2000), 13);
    EXPECT_EQ(MixVolume(-3000), 4);
    EXPECT_EQ(MixVolume(-10000), 0);  // DirectSound's silence
    for (int a = -3000; a < 0; a += 100) EXPECT_LE(MixVolume(a), MixVolume(a + 100)) << a;
}

// WAV fields are little-endian, so the low byte goes first: 0x1234 is written as 0x34, 0x12.
void Put16(std::ofstream& out, std::uint16_t v) {
    out.put(static_cast<char>(v & 0xFF)).put(static_cast<char>(v >> 8));
}
// Writing the low half first keeps the whole 32-bit value little-endian.
void Put32(std::ofstream& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}

// A 16-bit mono PCM WAV of a sine tone.
void WriteTone(const fs::path& path, double seconds, double hertz) {
    constexpr std::uint32_t kRate = 22050;
    // The fraction is dropped. Three seconds give 66150 samples, which is 132300 data bytes.
    const auto samples = static_cast<std::uint32_t>(seconds * kRate);
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // The RIFF size counts everything after this field: 4 bytes of "WAVE", the 8-byte fmt chunk
    // header, the 16-byte fmt body and the 8-byte data chunk header make 36, and the samples come
    // after.
    Put32(out, 36 + samples * 2);
    out.write("WAVEfmt ", 8);
    // The fmt body says PCM (1), one channel, the rate, a byte rate of two bytes per sample, a
    // block of 2 and 16 bits.
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, 1);
    Put32(out, kRate);
    Put32(out, kRate * 2);
    Put16(out, 2);
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) {
        // An amplitude of 0.3 stays well inside the int16 range. Going through int16 to uint16
        // keeps the two's-complement bits of negative samples.
        const double v = 0.3 * std::sin(2 * M_PI * hertz * i / kRate);
        Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v * 32767)));
    }
}

// If the log was never written, the stream fails at once and the result is empty.
std::vector<std::string> Lines(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class SdlOutput : public ::testing::Test {
  protected:
    void SetUp() override {
        // This is set before each test opens the output, so no sound card is needed. The 1
        // overwrites any value already in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The process id and the test name keep concurrent runs and tests from sharing files, and
        // TearDown removes the whole tree.
        root = fs::temp_directory_path() /
               ("tarvex-sound-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root / "common/music");
        fs::create_directories(root / "common/vorlask");
        fs::create_directories(root / "tarvex");
        WriteTone(root / "common/music/majiang.wav", 3, 440);
        WriteTone(root / "common/music/dapai.wav", 2, 880);
        // These are the four voice files v27101300101.wav to v27401300101.wav, with tones from 300
        // to 600 Hz.
        for (int v = 0; v < 4; ++v)
            WriteTone(root / ("common/vorlask/v27" + std::to_string(10 * (v + 1)) + "1300101.wav"),
                      2, 300 + 100 * v);
        log = root / "sound.log";
    }
    void TearDown() override { fs::remove_all(root); }

    // The path goes through "tarvex/..". The expected log lines show it without that step,
    // relative to the base given to the output.
    std::string Music(const char* name) const {
        return (root / "tarvex/../common/music" / name).string();
    }

    fs::path root;
    fs::path log;
};

TEST_F(SdlOutput, ALoopedTuneIsReplacedByAnEffect) {
    SdlSoundOutput out(log.string(), (root / "tarvex/..").string());
    ASSERT_TRUE(out.Open());
    // Stopping when nothing plays still succeeds and is logged.
    ASSERT_TRUE(out.StopMain());
    ASSERT_TRUE(out.PlayMain(Music("majiang.wav"), true));
    // The volume scale ends at 3000 for full volume. The value minus 3000 is the attenuation, so
    // 2200 becomes -800, which is 51.
    ASSERT_TRUE(out.SetMainVolume(3000));
    EXPECT_TRUE(out.MainPlaying());
    EXPECT_EQ(out.MainMixVolume(), 128);
    // The new file takes the main channel from the looped tune.
    ASSERT_TRUE(out.PlayMain(Music("dapai.wav"), false));
    EXPECT_TRUE(out.MainPlaying());
    EXPECT_EQ(out.MainFile(), Music("dapai.wav"));
    // Out of range: ignored, the volume stays.
    EXPECT_TRUE(out.SetMainVolume(3001));
    // Rejected values still return true and leave no log line.
    EXPECT_TRUE(out.SetMainVolume(-1));
    EXPECT_EQ(out.MainMixVolume(), 128);
    ASSERT_TRUE(out.SetMainVolume(2200));
    EXPECT_EQ(out.MainMixVolume(), MixVolume(-800));
    ASSERT_TRUE(out.StopMain());
    EXPECT_FALSE(out.MainPlaying());
    EXPECT_EQ(Lines(log), (std::vector<std::string>{
                              "open ok", "main stop", "main play common/music/majiang.wav loop",
                              "main volume 3000", "main play common/music/dapai.wav once",
                              "main volume 2200", "main stop"}));
}

TEST_F(SdlOutput, FourVoiceChannelsPlayAtOnceEightDecibelsDown) {
    SdlSoundOutput out(log.string(), root.string());
    ASSERT_TRUE(out.Open());
    ASSERT_TRUE(out.PlayMain(Music("majiang.wav"), true));
    for (int v = 0; v < 4; ++v)
        out.PlayVoice(v,
                      (root / ("common/vorlask/v27" + std::to_string(10 * (v + 1)) + "1300101.wav"))
                          .string());
    // Channel 4 writes no log line, so there are six lines: open, the main play and the four
    // voices.
    out.PlayVoice(4, Music("dapai.wav"));  // no such channel: nothing
    for (int v = 0; v < 4; ++v) {
        EXPECT_TRUE(out.VoicePlaying(v)) << v;
        // Each voice channel plays 8 dB down, and 51 is MixVolume(-800).
        EXPECT_EQ(out.VoiceMixVolume(v), 51) << v;
    }
    EXPECT_TRUE(out.MainPlaying());  // the voices leave the main channel alone
    const auto lines = Lines(log);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[2], "voice 0 play common/vorlask/v27101300101.wav");
    EXPECT_EQ(lines[5], "voice 3 play common/vorlask/v27401300101.wav");
}

TEST_F(SdlOutput, AMissingFileIsSilentAndLogged) {
    SdlSoundOutput out(log.string(), root.string());
    ASSERT_TRUE(out.Open());
    ASSERT_TRUE(out.PlayMain(Music("majiang.wav"), true));
    // The tune stops for a file that is not there, and nothing plays instead.
    ASSERT_TRUE(out.PlayMain(Music("nothing.wav"), false));
    EXPECT_FALSE(out.MainPlaying());
    out.PlayVoice(1, (root / "common/vorlask/v0.wav").string());
    EXPECT_FALSE(out.VoicePlaying(1));
    // Not a WAV at all: as silent.
    std::ofstream(root / "common/music/bad.wav") << "not a sound";
    // A file that exists but does not parse is logged as "(unreadable)" rather than "(missing)".
    ASSERT_TRUE(out.PlayMain(Music("bad.wav"), false));
    EXPECT_FALSE(out.MainPlaying());
    const auto lines = Lines(log);
    // There are five lines: open, the looped tune, the missing tune, the missing voice and the
    // unreadable file.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[2], "main play common/music/nothing.wav once (missing)");
    EXPECT_EQ(lines[3], "voice 1 play common/vorlask/v0.wav (missing)");
    EXPECT_EQ(lines[4], "main play common/music/bad.wav once (unreadable)");
}

TEST_F(SdlOutput, WithoutADriverOpeningFailsAndNothingPlays) {
    // This overrides the dummy driver from SetUp. Later calls still return true, but they play
    // nothing and log nothing after "open failed".
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlSoundOutput out(log.string(), root.string());
    EXPECT_FALSE(out.Open());
    EXPECT_TRUE(out.PlayMain(Music("majiang.wav"), true));
    EXPECT_FALSE(out.MainPlaying());
    EXPECT_EQ(Lines(log), (std::vector<std::string>{"open failed"}));
}

}  // namespace
}  // namespace tarvex::posix
