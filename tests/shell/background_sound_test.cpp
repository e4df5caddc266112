// The sound output opening on a thread of its own: what the table asks for before the device is
// open plays once it is, in order, and a device that cannot open turns the table's sound off as
// a failed open at start does. Nothing on the table waits for the device either way.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "fakes.hpp"
#include "platform/qt/background_sound_output.hpp"
#include "platform/qt/qt_ports.hpp"
#include "ui/sound/sound_channels.hpp"
#include "ui/sound/sound_session.hpp"
#include "wait_for.hpp"

namespace tarvex {
namespace {

// A device whose opening lasts until the test lets it end, with the answer the test gives.
class GatedOutput : public SoundOutput {
  public:
    void Release(bool opens) {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
            opens_ = opens;
        }
        changed_.notify_all();
    }
    bool Open() override {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return released_; });
        return opens_;
    }
    bool PlayMain(const std::string& path, bool looped) override {
        calls.push_back("main " + path + (looped ? " loop" : ""));
        return true;
    }
    bool StopMain() override {
        calls.push_back("stop");
        return true;
    }
    bool SetMainVolume(int level) override {
        calls.push_back("volume " + std::to_string(level));
        return true;
    }
    void PlayVoice(int channel, const std::string& path) override {
        calls.push_back("voice " + std::to_string(channel) + " " + path);
    }

    std::vector<std::string> calls;  // only touched on the test's thread

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool released_ = false;
    bool opens_ = false;
};

class BackgroundSound : public ::testing::Test {
  protected:
    void SetUp() override {
        link.Attach(&h.c(), {});
        auto output =
            std::make_shared<std::unique_ptr<SoundOutput>>(std::make_unique<GatedOutput>());
        device = static_cast<GatedOutput*>(output->get());
        sound = std::make_unique<qt::BackgroundSoundOutput>(
            link, [output] { return std::move(*output); });
        h.c().ports.sound = sound.get();
        h.c().sound.outputOpen = false;  // the harness opened its own fake
        // Opens, stops and starts the tune: it returns while the device is still opening.
        StartSoundOutput(h.c());
        PlayVoice(h.c(), "hello.wav", 2);
    }
    void TearDown() override { device->Release(false); }  // never leaves the thread waiting

    testing::Harness h;
    qt::CoreLink link;
    GatedOutput* device = nullptr;
    std::unique_ptr<qt::BackgroundSoundOutput> sound;
};

TEST_F(BackgroundSound, CallsMadeWhileTheDeviceOpensPlayInOrderOnceItIs) {
    EXPECT_TRUE(device->calls.empty());
    device->Release(true);
    ASSERT_TRUE(WaitFor([&] { return device->calls.size() >= 4; })) << device->calls.size();
    ASSERT_EQ(device->calls.size(), 4u) << ::testing::PrintToString(device->calls);
    EXPECT_EQ(device->calls[0], "stop");
    EXPECT_TRUE(device->calls[1].starts_with("main ") &&
                device->calls[1].ends_with("majiang.wav loop"))
        << device->calls[1];
    EXPECT_EQ(device->calls[2], "volume 3000");
    EXPECT_EQ(device->calls[3], "voice 2 hello.wav");
    EXPECT_TRUE(h.c().sound.SoundOn);
    // Once open, a call plays at once.
    PlayVoice(h.c(), "again.wav", 1);
    EXPECT_EQ(device->calls.back(), "voice 1 again.wav");
}

TEST_F(BackgroundSound, ADeviceThatCannotOpenTurnsTheSoundOffAsAFailedOpenDoes) {
    EXPECT_TRUE(h.c().sound.SoundOn);
    device->Release(false);
    ASSERT_TRUE(WaitFor([&] { return !h.c().sound.SoundOn; }));
    EXPECT_TRUE(device->calls.empty());  // what waited is dropped, not played on a dead device
    ASSERT_FALSE(h.process.logs.empty());
    EXPECT_EQ(h.process.logs.back(), "sound: no sound output; the table stays silent");
    PlayEffect(h.c(), 2);
    PlayVoice(h.c(), "late.wav", 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(device->calls.empty());
}

// Held until the table is on screen; a missing plug-in (no output made) is a device that cannot
// open.
TEST(BackgroundSoundHold, AHeldOutputStartsOpeningOnlyOnceLetGo) {
    testing::Harness h;
    qt::CoreLink link;
    link.Attach(&h.c(), {});
    std::atomic<int> made = 0;
    qt::BackgroundSoundOutput sound(link, [&made] {
        ++made;
        return std::unique_ptr<SoundOutput>();
    });
    h.c().ports.sound = &sound;
    h.c().sound.outputOpen = false;
    sound.Hold();
    StartSoundOutput(h.c());
    QCoreApplication::processEvents();
    EXPECT_EQ(made, 0);
    sound.Proceed();
    ASSERT_TRUE(WaitFor([&] { return !h.c().sound.SoundOn; }));
    EXPECT_EQ(made, 1);
}

}  // namespace
}  // namespace tarvex
