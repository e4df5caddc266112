#pragma once
// Playing a recorded match again through the same core. The journal's received frames arrive
// on a socket that sends nothing, at the times they were taken from the ring; the local
// player's recorded frames are played as the input that made them (a click on the tile, the
// button, the choice), unless the table's own countdown makes the same frame first. No server,
// no lobby, no record file of the match.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "model/journal_format.hpp"
#include "net/frame.hpp"
#include "platform/ports/ports.hpp"

namespace tarvex {

struct Client;

// The connection of a replay: always reachable, and whatever the table sends is only compared
// with what the match sent.
class ReplaySocket : public Socket {
  public:
    void Connect(const std::string& host, std::uint16_t port) override;
    void Close() override { connected_ = false; }
    bool IsConnected() const override { return connected_ && !lost_; }
    void Send(std::span<const std::uint8_t> bytes) override;

    // The recorded connection dropped: closed until the table connects again.
    void Lose() { lost_ = true; }
    std::function<void(const Frame&)> onFrame;

  private:
    bool connected_ = false;
    bool lost_ = false;
    std::vector<std::uint8_t> partial_;
};

// There is no lobby: every window is there and takes every message.
class ReplayBus : public WindowBus {
  public:
    bool FindWindow(const std::string&) override { return true; }
    bool PostMessage(const std::string&, const WindowMessage&) override { return true; }
};

class ReplayProcess : public Process {
  public:
    explicit ReplayProcess(std::function<void(std::string_view)> log) : log_(std::move(log)) {}
    void Log(std::string_view line) override {
        if (log_) log_(line);
    }
    void Terminate(int exitCode) override {
        terminated = true;
        this->exitCode = exitCode;
        if (onTerminate) onTerminate(exitCode);
    }
    // A replay may run beside a live table.
    bool ClaimSingleInstance() override { return true; }
    bool terminated = false;
    int exitCode = 0;
    std::function<void(int)> onTerminate;

  private:
    std::function<void(std::string_view)> log_;
};

// Reads beside the program, writes (the record file, nothing else) into a scratch folder.
class ReplayFiles : public Files {
  public:
    ReplayFiles(std::string programDirectory, std::string scratchDirectory)
        : program_(std::move(programDirectory)), scratch_(std::move(scratchDirectory)) {}
    std::string ProgramDirectory() const override { return program_; }
    std::string WritableDirectory() const override { return scratch_; }

  private:
    std::string program_;
    std::string scratch_;
};

class SilentDialogs : public Dialogs {
  public:
    DialogAnswer MessageBox(const std::string&, const std::string&,
                            DialogButtons buttons) override {
        return buttons == DialogButtons::YesNo ? DialogAnswer::Yes : DialogAnswer::Ok;
    }
};

// The headless check plays every sound into nothing: the table's sound code runs as at a table,
// and no warning about a missing sound card comes with the check's report.
class SilentSound : public SoundOutput {
  public:
    bool Open() override { return true; }
    bool PlayMain(const std::string&, bool) override { return true; }
    bool StopMain() override { return true; }
    bool SetMainVolume(int) override { return true; }
    void PlayVoice(int, const std::string&) override {}
};

// The web panel stays empty: a replay loads nothing from the network.
class NullWebView : public WebView {
  public:
    void Navigate(const std::string&) override {}
    void SetVisible(bool) override {}
};

struct ReplayCounts {
    std::uint64_t received = 0;     // frames fed to the table
    std::uint64_t actions = 0;      // recorded frames of the player played as input
    std::uint64_t matched = 0;      // recorded frames the table sent again
    std::uint64_t unmatched = 0;    // frames of the player the match did not send
    std::uint64_t ineffective = 0;  // played input that sent nothing
};

class ReplayDriver {
  public:
    ReplayDriver(Client& client, ReplaySocket& socket, const JournalContents& journal);

    // The lobby's line for the seat the journal was recorded at (no key, no proxy).
    std::string CommandLine() const;
    // Why the journal's header cannot seat a replay (a user name no lobby would pass); empty
    // when it can.
    const std::string& HeaderProblem() const { return headerProblem_; }
    // Records played so far: a replay that stops moving on is seen by this standing still.
    std::size_t Played() const { return next_; }
    // Replay-clock time of the next record that can be played now; infinity when none can.
    double NextDue() const;
    // Plays every record due at `now`.
    void RunDue(double now);
    bool Finished() const { return next_ >= records_.size(); }
    // Replay-clock time at which the deal of hand n (counted from 1) is due, infinity when the
    // journal has no such hand or the clock is not aligned yet.
    double HandDue(int hand) const;
    double FrameDue(std::size_t received) const;
    // The received frame played next (counted from 0), and how many the journal holds.
    std::size_t NextReceived() const { return receivedSoFar_; }
    std::size_t ReceivedTotal() const { return receivedTotal_; }
    // Counted at the end: played input that never made its frame.
    ReplayCounts Counts() const;

  private:
    struct Entry {
        JournalKind kind;
        double at;  // journal seconds
        Frame frame{};
        bool matched = false;  // sent records: the table sent it again
        bool applied = false;  // sent records: played as input
    };
    void OnTableSent(const Frame& frame);
    bool Blocked(const Entry& entry) const;
    void Play(Entry& entry);
    void PlayAction(const Entry& entry);
    double Due(const Entry& entry) const { return entry.at + offset_ - kLead; }

    // Frames go into the ring a moment before their recorded time, so that the tick that took
    // them then takes them now.
    static constexpr double kLead = 0.002;
    Client& client_;
    ReplaySocket& socket_;
    std::string headerProblem_;
    std::string user_;
    std::string host_;
    bool observer_ = false;
    std::vector<Entry> records_;
    std::size_t next_ = 0;
    std::size_t firstUnmatched_ = 0;
    double offset_ = std::numeric_limits<double>::infinity();  // replay time − journal time
    std::size_t receivedSoFar_ = 0;
    std::size_t receivedTotal_ = 0;
    ReplayCounts counts_;
};

// What a headless replay found.
struct ReplayCheckReport {
    JournalContents journal;  // records dropped after reading
    ReplayCounts counts;
    std::uint64_t checks = 0;
    std::uint64_t desyncs = 0;
    std::uint64_t firstDesyncFrame = 0;
    std::string lastProblem;
    std::uint64_t hands = 0;
    bool endedEarly = false;  // the table ended before the journal did
    double replaySeconds = 0;
    // Why the replay could not be played at all (the header), or gave up on a journal whose
    // records the table stopped taking; empty otherwise.
    std::string headerProblem;
    bool stalled = false;
};

// A pause between two records longer than this is replayed as this long: nothing the table does
// waits longer, and a journal's times (a damaged or crafted one) cannot hold a replay for days.
inline constexpr double kLongestReplayGap = 60.0;
// A replay in which no record could be played for this long has stopped for good.
inline constexpr double kReplayStallSeconds = 2 * kLongestReplayGap;

// The login name a journal's header may carry into a replay's command line: what a lobby
// passes, 1 to 16 printable ASCII characters without the field separator "$".
bool ValidReplayUser(std::string_view user);

// The exit code of `--check`: 2 for a damaged journal (or one that cannot be replayed), 1 for a
// desync or a table that ended or stopped before the journal did, else 0.
int ReplayCheckExitCode(const ReplayCheckReport& report);

// Replays the journal headless on a virtual clock, as fast as possible.
ReplayCheckReport RunReplayCheck(std::span<const std::uint8_t> bytes, const std::set<int>& pictures,
                                 const std::string& programDirectory,
                                 const std::string& scratchDirectory,
                                 const std::function<void(std::string_view)>& log);

}  // namespace tarvex
