#pragma once
// Fakes of every port and a harness that wires them to a fresh Client. Time is virtual: an
// hour of play runs in milliseconds and no test sleeps.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/events.hpp"
#include "core/client.hpp"
#include "net/frame.hpp"
#include "net/main_loop.hpp"

namespace tarvex::testing {

// Runs named timers and scheduled happenings in virtual time. Timers due at the same moment
// fire in the order of their names' declaration; scheduled happenings run before timers due
// at the same moment.
class VirtualScheduler : public Timers {
  public:
    void Attach(Client* client) { client_ = client; }

    void Start(TimerId id, int intervalMs) override;
    void Stop(TimerId id) override;
    bool IsActive(TimerId id) const override;
    double Now() const override { return static_cast<double>(nowMs_) / 1000.0; }
    TimeOfDay LocalTime() const override { return localTime; }
    TimeOfDay localTime{13, 5, 9};
    void RunEventsFor(double seconds) override { RunFor(seconds); }

    // Runs everything due within the next `seconds` of virtual time.
    void RunFor(double seconds);
    // Schedules something (an arrival, a close, a click) at now + delay.
    void At(double delaySeconds, std::function<void()> action);

    std::int64_t NowMs() const { return nowMs_; }
    // Every timer firing, in order, as (ms, name).
    std::vector<std::pair<std::int64_t, TimerId>> firings;

  private:
    struct TimerState {
        bool active = false;
        int intervalMs = 0;
        std::int64_t dueMs = 0;
    };
    struct Scheduled {
        std::int64_t dueMs;
        std::uint64_t order;
        std::function<void()> action;
    };
    Client* client_ = nullptr;
    std::int64_t nowMs_ = 0;
    std::array<TimerState, static_cast<std::size_t>(TimerId::Count)> timers_{};
    std::vector<Scheduled> scheduled_;
    std::uint64_t nextOrder_ = 0;
};

class FakeSocket : public Socket {
  public:
    void Connect(const std::string& host, std::uint16_t port) override;
    void Close() override { connected = false; }
    bool IsConnected() const override { return connected; }
    void Send(std::span<const std::uint8_t> bytes) override;

    // Frames written so far, cut from the byte stream.
    std::vector<Frame> Frames() const;

    bool connected = false;
    bool connectSucceeds = true;
    std::string host;
    std::uint16_t port = 0;
    std::vector<std::uint8_t> written;
};

class FakeBus : public WindowBus {
  public:
    bool FindWindow(const std::string& title) override { return windows.count(title) > 0; }
    bool PostMessage(const std::string& title, const WindowMessage& message) override;

    std::set<std::string> windows{"Dalmoor"};
    std::vector<std::pair<std::string, WindowMessage>> posted;
};

class FakeDialogs : public Dialogs {
  public:
    DialogAnswer MessageBox(const std::string& title, const std::string& text,
                            DialogButtons buttons) override;

    std::deque<DialogAnswer> answers;  // next answers; Ok (or Yes) when empty
    std::vector<std::pair<std::string, std::string>> shown;
};

class FakeFiles : public Files {
  public:
    std::string ProgramDirectory() const override { return programDirectory; }
    // Written files go beside the program unless a folder of their own is given.
    std::string WritableDirectory() const override {
        return writableDirectory.empty() ? programDirectory : writableDirectory;
    }
    std::string programDirectory = ".";
    std::string writableDirectory;
};

class FakeProcess : public Process {
  public:
    void Log(std::string_view line) override { logs.emplace_back(line); }
    void Terminate(int exitCode) override {
        terminated = true;
        this->exitCode = exitCode;
    }
    bool ClaimSingleInstance() override { return !otherInstanceRunning; }
    std::vector<std::string> logs;
    bool otherInstanceRunning = false;
    bool terminated = false;
    int exitCode = 0;
};

class FakeWebView : public WebView {
  public:
    void Navigate(const std::string& address) override { navigated.push_back(address); }
    void SetVisible(bool v) override { visible = v; }
    std::vector<std::string> navigated;
    bool visible = false;
};

// Hands out the values a test queued, then 0.
class FakeRandom : public Random {
  public:
    int Below(int n) override {
        asked.push_back(n);
        if (values.empty()) return 0;
        const int v = values.front();
        values.pop_front();
        return v;
    }
    std::deque<int> values;
    std::vector<int> asked;  // the n of every draw
};

// Records every call of the sound output, in order, files by their base name: "open",
// "main dapai.wav", "main majiang.wav loop", "stop", "voice 2 v2730020011.wav". Volumes go to
// `volumes`, whole paths to `paths`. Each kind of failure can be switched on.
class FakeSound : public SoundOutput {
  public:
    bool Open() override;
    bool PlayMain(const std::string& path, bool looped) override;
    bool StopMain() override;
    bool SetMainVolume(int level) override;
    void PlayVoice(int channel, const std::string& path) override;

    // The base names of the main channel's plays, in order.
    std::vector<std::string> MainPlays() const;

    bool opens = true;
    bool stopFails = false;
    bool volumeFails = false;
    std::vector<std::string> played;
    std::vector<std::string> paths;
    std::vector<int> volumes;
};

class FakeShell : public Shell {
  public:
    bool OpenAddress(const std::string& address) override {
        addresses.push_back(address);
        return opens;
    }
    bool OpenFolder(const std::string& path) override {
        folders.push_back(path);
        return opens;
    }
    bool StartProgram(const std::string& program,
                      const std::vector<std::string>& arguments) override {
        programs.emplace_back(program, arguments);
        return opens;
    }
    bool opens = true;
    std::vector<std::string> addresses;
    std::vector<std::string> folders;
    std::vector<std::pair<std::string, std::vector<std::string>>> programs;
};

// A fresh client on fakes.
struct Harness {
    Harness();

    VirtualScheduler timers;
    FakeSocket socket;
    FakeBus bus;
    FakeDialogs dialogs;
    FakeFiles files;
    FakeProcess process;
    FakeWebView web;
    FakeRandom random;
    FakeSound sound;
    FakeShell shell;
    std::unique_ptr<Client> client;

    Client& c() { return *client; }
    // Bytes from the server, now.
    void Arrive(std::span<const std::uint8_t> bytes) { OnSocketData(*client, bytes); }
    void Arrive(const Frame& frame) { Arrive(std::span<const std::uint8_t>(frame)); }
    // Runs n ticks of 50 ms of virtual time. Tests change the client directly between runs, so
    // the sleeping tick plans again first, as after an event; at the end its counters are
    // brought up to the present, as a tick firing every 50 ms would have left them.
    void Ticks(int n) {
        ReplanTick(*client);
        timers.RunFor(n * 0.05);
        CatchUpTick(*client, true);
    }
};

// Gives view v a man's voice with voice part 2 "10", "20", "30", "40" for v = 0..3, so that a
// clip names its speaker; SeatClip is what the fake records for view's clip with that suffix.
void GiveSeatsVoices(Client& client);
std::string SeatClip(int view, const std::string& suffix);

// A frame as the server would send it.
Frame ServerFrame(int command, std::uint8_t seat = 1, std::array<std::int16_t, 4> values = {},
                  std::uint8_t byte5 = 0, std::uint8_t byte7 = 0);

}  // namespace tarvex::testing
