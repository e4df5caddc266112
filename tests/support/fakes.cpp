/*
 * Implements the fakes' recorded behaviour and the harness that wires them to a client.
 * VirtualScheduler moves a millisecond clock forward by repeatedly picking the earliest due
 * scheduled action or active timer. At the same moment, scheduled actions run before timers, and
 * each timer firing calls OnTimer on the attached client. The socket, bus, dialog and sound fakes
 * keep calls in public vectors for tests to read, with flags to make them fail. Harness builds a
 * Client on all fakes, attaches the scheduler, opens sound and then clears the record.
 */
#include "fakes.hpp"

#include <algorithm>
#include <limits>

#include "net/frame_codec.hpp"
#include "ui/sound/sound_channels.hpp"
#include "ui/sound/sound_session.hpp"

namespace tarvex::testing {

// at() throws for an id outside the table. The interval is at least 1 ms so RunFor always moves
// on: a timer started with 0 at 100 ms is next due at 101, not again at 100.
void VirtualScheduler::Start(TimerId id, int intervalMs) {
    TimerState& t = timers_.at(static_cast<std::size_t>(id));
    t.active = true;
    t.intervalMs = std::max(1, intervalMs);
    t.dueMs = nowMs_ + t.intervalMs;
}

void VirtualScheduler::Stop(TimerId id) {
    timers_.at(static_cast<std::size_t>(id)).active = false;
}

bool VirtualScheduler::IsActive(TimerId id) const {
    return timers_.at(static_cast<std::size_t>(id)).active;
}

void VirtualScheduler::At(double delaySeconds, std::function<void()> action) {
    // Rounds to the nearest millisecond, so 0.0015 s becomes 2 ms and 0.0004 s becomes 0, which is
    // due at once.
    const auto delayMs = static_cast<std::int64_t>(delaySeconds * 1000.0 + 0.5);
    scheduled_.push_back(Scheduled{nowMs_ + delayMs, nextOrder_++, std::move(action)});
}

void VirtualScheduler::RunFor(double seconds) {
    const std::int64_t targetMs = nowMs_ + static_cast<std::int64_t>(seconds * 1000.0 + 0.5);
    for (;;) {
        std::int64_t best = std::numeric_limits<std::int64_t>::max();
        for (const Scheduled& s : scheduled_) best = std::min(best, s.dueMs);
        for (const TimerState& t : timers_) {
            if (t.active) best = std::min(best, t.dueMs);
        }
        // Nothing due by the target means the run is over; both kinds of happening are searched,
        // so the earliest one sets the clock.
        if (best > targetMs) break;
        // max keeps the clock from running backwards when something was already overdue.
        nowMs_ = std::max(nowMs_, best);

        // Scheduled happenings first, in the order they were scheduled.
        auto it = std::min_element(
            scheduled_.begin(), scheduled_.end(), [](const Scheduled& a, const Scheduled& b) {
                return a.dueMs != b.dueMs ? a.dueMs < b.dueMs : a.order < b.order;
            });
        // The action is moved out and erased before it runs, so an action may schedule more
        // without invalidating the iterator or running twice.
        if (it != scheduled_.end() && it->dueMs <= nowMs_) {
            auto action = std::move(it->action);
            scheduled_.erase(it);
            action();
            continue;
        }
        for (std::size_t i = 0; i < timers_.size(); ++i) {
            TimerState& t = timers_[i];
            if (!t.active || t.dueMs > nowMs_) continue;
            // The next due time is set before OnTimer, so a Stop or Start made by the handler is
            // what stays in force.
            t.dueMs = nowMs_ + t.intervalMs;
            const auto id = static_cast<TimerId>(i);
            firings.emplace_back(nowMs_, id);
            if (client_ != nullptr) OnTimer(*client_, id);
            break;  // re-evaluate: the firing may have started or stopped timers
        }
    }
    // The clock ends exactly at the target even if the last event came earlier or nothing was due.
    nowMs_ = std::max(nowMs_, targetMs);
}

void FakeSocket::Connect(const std::string& h, std::uint16_t p) {
    host = h;
    port = p;
    connected = connectSucceeds;
}

void FakeSocket::Send(std::span<const std::uint8_t> bytes) {
    if (!connected) return;
    written.insert(written.end(), bytes.begin(), bytes.end());
}

std::vector<Frame> FakeSocket::Frames() const {
    std::vector<Frame> frames;
    // Only whole frames are cut; a trailing partial frame in written is left out until more bytes
    // come.
    for (std::size_t at = 0; at + kFrameSize <= written.size(); at += kFrameSize) {
        Frame f{};
        std::copy_n(written.begin() + static_cast<std::ptrdiff_t>(at), kFrameSize, f.begin());
        frames.push_back(f);
    }
    return frames;
}

bool FakeBus::PostMessage(const std::string& title, const WindowMessage& message) {
    if (windows.count(title) == 0) return false;
    posted.emplace_back(title, message);
    return true;
}

DialogAnswer FakeDialogs::MessageBox(const std::string& title, const std::string& text,
                                     DialogButtons buttons) {
    shown.emplace_back(title, text);
    if (!answers.empty()) {
        const DialogAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    // With no queued answers, a Yes/No box says Yes and any other box says Ok.
    return buttons == DialogButtons::YesNo ? DialogAnswer::Yes : DialogAnswer::Ok;
}

namespace {

std::string BaseName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    // A path with no slash is already a base name.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool FakeSound::Open() {
    played.emplace_back("open");
    return opens;
}

bool FakeSound::PlayMain(const std::string& path, bool looped) {
    paths.push_back(path);
    played.push_back("main " + BaseName(path) + (looped ? " loop" : ""));
    return true;
}

bool FakeSound::StopMain() {
    played.emplace_back("stop");
    return !stopFails;
}

bool FakeSound::SetMainVolume(int level) {
    volumes.push_back(level);
    return !volumeFails;
}

void FakeSound::PlayVoice(int channel, const std::string& path) {
    paths.push_back(path);
    played.push_back("voice " + std::to_string(channel) + " " + BaseName(path));
}

std::vector<std::string> FakeSound::MainPlays() const {
    std::vector<std::string> out;
    for (const std::string& p : played) {
        if (p.starts_with("main ")) out.push_back(p.substr(5));
    }
    return out;
}

Harness::Harness() {
    Ports ports;
    ports.socket = &socket;
    ports.timers = &timers;
    ports.bus = &bus;
    ports.dialogs = &dialogs;
    ports.files = &files;
    ports.process = &process;
    ports.web = &web;
    ports.random = &random;
    ports.sound = &sound;
    ports.shell = &shell;
    client = std::make_unique<Client>(ports);
    timers.Attach(client.get());
    // The sound table and an open output, as after start-up; the tune's start is not recorded.
    BuildSoundTable(*client);
    OpenSound(*client);
    // Clears the record so tests see only the calls they cause.
    sound.played.clear();
}

void GiveSeatsVoices(Client& client) {
    for (int v = 0; v < kViewCount; ++v) {
        SeatProfile& p = client.profiles[static_cast<std::size_t>(v)];
        p.Sex = 1;
        p.VoicePart1 = "27";
        p.VoicePart2 = std::to_string(10 * (v + 1));
        p.VoiceNumber = 3;
    }
}

std::string SeatClip(int view, const std::string& suffix) {
    // Must stay in step with VoicePart2 in GiveSeatsVoices; for view 2 the result is "main
    // v273013" followed by the suffix.
    return "main v27" + std::to_string(10 * (view + 1)) + "13" + suffix;
}

Frame ServerFrame(int command, std::uint8_t seat, std::array<std::int16_t, 4> values,
                  std::uint8_t byte5, std::uint8_t byte7) {
    FrameHeader h;
    h.command = static_cast<std::int16_t>(command);
    h.seat = seat;
    h.byte5 = byte5;
    h.byte7 = byte7;
    h.value = values;
    // Only header fields are set; the frame's bytes come from EncodeHeader, as the server's would.
    return EncodeHeader(h);
}

}  // namespace tarvex::testing
