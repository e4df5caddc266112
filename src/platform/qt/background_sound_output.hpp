#pragma once
// Opens a sound output on a thread of its own. A sound device can be slow to open, and without
// one SDL's probe waits out a sleep of its own before it gives up: neither may hold up the
// table's first frame. Until the output is open, calls are kept in their order and played then;
// if it cannot open they are dropped, and the core hears of it as a lost output.
#include <QObject>
#include <deque>
#include <functional>
#include <memory>
#include <thread>

#include "platform/ports/sound_output.hpp"

namespace tarvex::qt {

class CoreLink;

class BackgroundSoundOutput : public SoundOutput {
  public:
    // `make` runs on the thread too: loading the output's libraries is part of opening it. A
    // null output is one that cannot open.
    using MakeOutput = std::function<std::unique_ptr<SoundOutput>()>;
    BackgroundSoundOutput(CoreLink& link, MakeOutput make);
    ~BackgroundSoundOutput() override;
    BackgroundSoundOutput(const BackgroundSoundOutput&) = delete;
    BackgroundSoundOutput& operator=(const BackgroundSoundOutput&) = delete;

    // Starts the opening and says yes; a failure comes later, as OnSoundOutputLost.
    bool Open() override;
    // Until Proceed (or at most kLongestHoldMs), an Open waits to start: the plug-in's loading
    // would otherwise take the dynamic loader from under the first frame's own plug-ins.
    void Hold();
    void Proceed();
    static constexpr int kLongestHoldMs = 1000;
    bool PlayMain(const std::string& path, bool looped) override;
    bool StopMain() override;
    bool SetMainVolume(int level) override;
    void PlayVoice(int channel, const std::string& path) override;

  private:
    enum class State { Closed, Opening, Open, Failed };
    using Call = std::function<bool(SoundOutput&)>;
    void StartOpening();
    // Plays the call now, keeps it for later, or drops it, as the state says.
    bool Run(Call call);
    // On the event loop once the thread has done: plays what waited, or reports the loss.
    void Opened(bool ok);

    CoreLink& link_;
    MakeOutput make_;
    std::unique_ptr<SoundOutput> output_;  // the thread's alone while Opening
    State state_ = State::Closed;
    bool held_ = false;
    std::deque<Call> waiting_;
    std::thread opener_;
    QObject context_;  // the queued call back lives and dies with this object
};

}  // namespace tarvex::qt
