/*
 * Wraps a sound output that is built and opened on a thread of its own, so the event loop never
 * waits for it. Open moves the state from Closed to Opening and starts the thread unless Hold has
 * deferred it. While Opening, Run queues each call, and Opened, posted back to the event loop
 * through context_, replays the queue in order or turns the state to Failed and tells the core
 * through link_. Once Open, calls go straight to the output; while Closed or Failed they are
 * dropped but still reported as succeeding.
 */
#include "platform/qt/background_sound_output.hpp"

#include <QTimer>

#include "app/events.hpp"
#include "platform/qt/qt_ports.hpp"

namespace tarvex::qt {
namespace {

// A second of a busy table's sounds; older calls would only play late.
constexpr std::size_t kMostWaiting = 64;

}  // namespace

BackgroundSoundOutput::BackgroundSoundOutput(CoreLink& link, MakeOutput make)
    : link_(link), make_(std::move(make)) {}

BackgroundSoundOutput::~BackgroundSoundOutput() {
    // Waits for an opener that is still running, since its lambda writes output_ and posts to
    // context_, both members of this object.
    if (opener_.joinable()) opener_.join();
}

void BackgroundSoundOutput::Hold() {
    held_ = true;
    // The single shot is tied to context_, so it never fires after this object is gone; an earlier
    // Proceed makes this one do nothing.
    QTimer::singleShot(kLongestHoldMs, &context_, [this] { Proceed(); });
}

void BackgroundSoundOutput::Proceed() {
    if (!held_) return;
    held_ = false;
    // An Open that came during the hold left the state at Opening with no thread; the thread
    // starts here instead.
    if (state_ == State::Opening) StartOpening();
}

bool BackgroundSoundOutput::Open() {
    // A repeated Open starts no second thread and answers true while Opening or Open, false only
    // after a failure.
    if (state_ != State::Closed) return state_ != State::Failed;
    state_ = State::Opening;
    if (!held_) StartOpening();
    return true;
}

void BackgroundSoundOutput::StartOpening() {
    opener_ = std::thread([this] {
        output_ = make_();
        const bool ok = output_ != nullptr && output_->Open();
        QMetaObject::invokeMethod(
            &context_, [this, ok] { Opened(ok); }, Qt::QueuedConnection);
    });
}

void BackgroundSoundOutput::Opened(bool ok) {
    // Joining before output_ is read makes the thread's writes visible here and leaves opener_ no
    // longer joinable for the destructor.
    opener_.join();
    bool failed = !ok;
    if (ok) {
        state_ = State::Open;
        // The call stands before || so every waiting call is played even after one has failed;
        // failed ends true if any did.
        for (const Call& call : waiting_) failed = !call(*output_) || failed;
    }
    waiting_.clear();
    if (failed) {
        state_ = State::Failed;
        link_.Deliver([](Client& c) { OnSoundOutputLost(c); });
    }
}

bool BackgroundSoundOutput::Run(Call call) {
    switch (state_) {
        case State::Open:
            return call(*output_);
        case State::Opening:
            // At 64 waiting, a 65th call pushes out the oldest, so at most 64 are ever kept.
            if (waiting_.size() == kMostWaiting) waiting_.pop_front();
            waiting_.push_back(std::move(call));
            return true;
        case State::Closed:
        case State::Failed:
            return true;  // nothing to play on; the core already knows or never asked
    }
    return true;
}

bool BackgroundSoundOutput::PlayMain(const std::string& path, bool looped) {
    return Run([path, looped](SoundOutput& o) { return o.PlayMain(path, looped); });
}

bool BackgroundSoundOutput::StopMain() {
    return Run([](SoundOutput& o) { return o.StopMain(); });
}

bool BackgroundSoundOutput::SetMainVolume(int level) {
    return Run([level](SoundOutput& o) { return o.SetMainVolume(level); });
}

void BackgroundSoundOutput::PlayVoice(int channel, const std::string& path) {
    Run([channel, path](SoundOutput& o) {
        o.PlayVoice(channel, path);
        return true;
    });
}

}  // namespace tarvex::qt
