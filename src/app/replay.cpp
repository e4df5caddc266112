/*
 * Replays a recorded journal through the client core. ReplayDriver turns the journal's records
 * into entries timed in journal seconds, feeds received frames to the client as they fall due, and
 * plays the local player's sent frames as clicks unless the table has already sent the same frame
 * itself. ReplaySocket cuts whatever the table sends into frames and hands each one to the driver
 * for matching. Replay time and journal time are joined by an offset, set either in the
 * constructor or on the table's first send, and nothing is due until then. RunReplayCheck wires
 * silent ports, a virtual clock and the driver together, steps the clock until the replay settles
 * or stalls, and fills a report that ReplayCheckExitCode turns into 0, 1 or 2.
 */
#include "app/replay.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

#include "app/events.hpp"
#include "app/start_up.hpp"
#include "app/virtual_clock.hpp"
#include "core/client.hpp"
#include "hand/answer_frames.hpp"
#include "model/claim_type.hpp"
#include "net/frame_codec.hpp"
#include "ui/button_pictures.hpp"
#include "ui/picture_tables.hpp"
#include "ui/scene_names.hpp"

namespace tarvex {
namespace {

// Matching skips sent records that are already matched and does not count them, so the window
// covers 16 still-unmatched sent records from firstUnmatched_ on.
constexpr std::size_t kMatchWindow = 16;  // recorded frames a sent frame may be matched across
constexpr double kSettleSeconds = 3.0;    // the table's time to take the last frames

// Compares only the command byte and the four 16-bit values in bytes 8 to 15. Every other byte,
// such as bytes 0 to 2 and 4 to 7, may differ between the recorded frame and the table's frame.
bool SameFrame(const Frame& a, const Frame& b) {
    return a[3] == b[3] && std::equal(a.begin() + 8, a.begin() + 16, b.begin() + 8);
}

// Reads the k-th big-endian 16-bit value after byte 8. For example, k = 0 reads bytes 8 and 9, and
// k = 3 reads bytes 14 and 15, which are the last bytes SameFrame compares.
int Value(const Frame& frame, int k) {
    const std::size_t at = 8 + 2 * static_cast<std::size_t>(k);
    return (frame[at] << 8) | frame[at + 1];
}

// A left-button click on one indexed element of a window. PlayAction changes the kind when it
// needs a mouse-down instead.
InputEvent Click(const char* element, int index, const char* window = names::kTable) {
    InputEvent e;
    e.kind = InputKind::Click;
    e.window = window;
    e.element = element;
    e.index = index;
    e.button = kLeftButton;
    return e;
}

// The local hand's image that shows the tile: the freshly drawn one at the right when it is
// that tile (the countdown's own choice too), else the first.
int HandImageOf(const Client& client, int tile) {
    const PlayerRecord& r = client.table.Players[0];
    const int last = r.HandStart + r.HandCount - 1;
    // The check last >= HandStart needs HandCount of at least 1, so an empty hand skips straight
    // to -1. Tiles are compared on their low byte only, as in the recorded frame.
    if (last >= r.HandStart && last < kSlotCount &&
        (r.Slots[static_cast<std::size_t>(last)].Tile & 0xFF) == tile)
        return r.Slots[static_cast<std::size_t>(last)].Image;
    for (int s = r.HandStart; s <= last && s < kSlotCount; ++s) {
        if ((r.Slots[static_cast<std::size_t>(s)].Tile & 0xFF) == tile)
            return r.Slots[static_cast<std::size_t>(s)].Image;
    }
    return -1;
}

}  // namespace

bool ValidReplayUser(std::string_view user) {
    // The command line's fields end at "$"; control characters and spaces are no login name.
    if (user.empty() || user.size() > 16) return false;
    return std::all_of(user.begin(), user.end(),
                       [](char c) { return c > ' ' && c < 0x7F && c != '$'; });
}

// The host and port are ignored. Connecting again after Lose clears the loss and drops any half
// frame left from before.
void ReplaySocket::Connect(const std::string&, std::uint16_t) {
    connected_ = true;
    lost_ = false;
    partial_.clear();
}

// Bytes sent while closed or lost are dropped whole. A send that ends inside a frame keeps its
// tail in partial_ until later sends complete it.
void ReplaySocket::Send(std::span<const std::uint8_t> bytes) {
    if (!IsConnected()) return;
    partial_.insert(partial_.end(), bytes.begin(), bytes.end());
    while (partial_.size() >= kFrameSize) {
        Frame frame{};
        std::copy_n(partial_.begin(), kFrameSize, frame.begin());
        partial_.erase(partial_.begin(),
                       partial_.begin() + static_cast<std::ptrdiff_t>(kFrameSize));
        // onFrame is set by the ReplayDriver constructor. Without it, the table's frames are split
        // and then discarded.
        if (onFrame) onFrame(frame);
    }
}

ReplayDriver::ReplayDriver(Client& client, ReplaySocket& socket, const JournalContents& journal)
    : client_(client), socket_(socket) {
    // Only the first header is read; any later header is skipped without affecting timing.
    bool headerSeen = false;
    // The records' times as pauses from the first, each at most kLongestReplayGap and never
    // backwards, so that a replay lasts at most that much per record whatever the times say.
    constexpr auto kLongestGapMicros = static_cast<std::uint64_t>(kLongestReplayGap * 1e6);
    std::optional<std::uint64_t> lastMicros;
    double at = 0;
    for (const JournalRecord& record : journal.records) {
        if (record.kind == JournalKind::Header) {
            if (!headerSeen) {
                headerSeen = true;
                user_ = JournalHeaderField(record, "user");
                observer_ = JournalHeaderField(record, "observer") == "1";
                const std::string server = JournalHeaderField(record, "server");
                // Keeps everything before the last ':'. For "h:7" this gives "h". With no ':',
                // rfind returns npos and the whole string stays.
                host_ = server.substr(0, server.rfind(':'));
                if (!user_.empty() && !ValidReplayUser(user_))
                    headerProblem_ = "the header's user name is not a login name";
            }
            continue;
        }
        if (lastMicros) {
            // A record stamped earlier than the one before it adds no pause. For example, times of
            // 5 s, 3 s and 400 s give at values of 0, 0 and 60, the last pause being cut to
            // kLongestReplayGap.
            const std::uint64_t gap = record.micros > *lastMicros ? record.micros - *lastMicros : 0;
            at += static_cast<double>(std::min(gap, kLongestGapMicros)) / 1e6;
        }
        lastMicros = record.micros;
        Entry entry{record.kind, at};
        const bool frame = record.kind == JournalKind::Received || record.kind == JournalKind::Sent;
        // A frame record of the wrong size is dropped, but its time has already advanced
        // lastMicros, so its pause is still kept between its neighbours.
        if (frame && record.payload.size() != kFrameSize) continue;
        if (frame) std::copy(record.payload.begin(), record.payload.end(), entry.frame.begin());
        if (record.kind == JournalKind::Received) ++receivedTotal_;
        records_.push_back(entry);
    }
    // Every frame the table sends from now on is checked against the recorded sent frames in
    // OnTableSent.
    socket_.onFrame = [this](const Frame& frame) { OnTableSent(frame); };
    // A journal that does not start with the table's own login is played from the start.
    const auto first = std::find_if(records_.begin(), records_.end(), [](const Entry& e) {
        return e.kind == JournalKind::Received || e.kind == JournalKind::Sent;
    });
    // Due(first) becomes -kLead, so the first received frame plays as soon as the clock runs. If
    // the first frame is a sent one, offset_ stays infinite until the table sends its login.
    if (first != records_.end() && first->kind == JournalKind::Received) offset_ = -first->at;
    // Without any frame there is nothing to wait for: the markers play from the start.
    if (first == records_.end()) offset_ = 0;
}

std::string ReplayDriver::CommandLine() const {
    // A header without a user seats the replay as "replay"; one with a user no lobby would pass
    // never reaches the command line (HeaderProblem says so, and the replay does not start).
    const std::string user = user_.empty() || !headerProblem_.empty() ? "replay" : user_;
    // The same fields the lobby gives, without a key or a proxy; an observer's line adds an
    // unclosed 14th field.
    // The recorded host names the operator in the welcome line; nothing connects to it.
    const std::string host =
        host_.empty() || host_.find('$') != std::string::npos ? "replay" : host_;
    // With user "ann" and host "h", the line is "ann$$h$1$$0$$0$$$0$$$". With the observer flag,
    // it ends in "$$$watch".
    std::string line = user + "$$" + host + "$1$$0$$0$$$0$$$";
    if (observer_) line += "watch";
    return line;
}

void ReplayDriver::OnTableSent(const Frame& frame) {
    if (!std::isfinite(offset_)) {
        // The first frame the table sends is the login the journal begins with.
        const auto first = std::find_if(records_.begin(), records_.end(),
                                        [](const Entry& e) { return e.kind == JournalKind::Sent; });
        // Places the first recorded sent frame at the table's present moment, so every later
        // record keeps its recorded distance from that login.
        if (first != records_.end()) offset_ = client_.ports.timers->Now() - first->at;
    }
    std::size_t looked = 0;
    // The search runs ahead of next_. A frame the table sends before its record falls due is still
    // matched, and when that record is played it causes no input.
    for (std::size_t i = firstUnmatched_; i < records_.size() && looked < kMatchWindow; ++i) {
        Entry& e = records_[i];
        if (e.kind != JournalKind::Sent || e.matched) continue;
        ++looked;
        if (!SameFrame(e.frame, frame)) continue;
        e.matched = true;
        ++counts_.matched;
        // Moves firstUnmatched_ past every entry that can no longer match, so later searches start
        // at the oldest sent record still waiting.
        while (firstUnmatched_ < records_.size() &&
               (records_[firstUnmatched_].kind != JournalKind::Sent ||
                records_[firstUnmatched_].matched))
            ++firstUnmatched_;
        return;
    }
    // Only discards and claims that match nothing are counted and logged, and the log stops after
    // the first five.
    const int command = frame[3];
    if (command == cmd::kDiscard || command == cmd::kClaim) {
        ++counts_.unmatched;
        if (counts_.unmatched <= 5)
            client_.ports.process->Log("replay: the table sent command " + std::to_string(command) +
                                       " (" + std::to_string(Value(frame, 0)) + ", " +
                                       std::to_string(Value(frame, 3)) +
                                       ") that the match did not");
    }
}

// Only received frames can be blocked: they wait while the recorded connection is down or the ring
// lacks room for a whole frame. Records stay in order, so one blocked frame holds back every
// record after it.
bool ReplayDriver::Blocked(const Entry& entry) const {
    if (entry.kind != JournalKind::Received) return false;
    return !socket_.IsConnected() || ReceiveRoom(client_) < kFrameSize;
}

double ReplayDriver::NextDue() const {
    if (Finished() || !std::isfinite(offset_)) return std::numeric_limits<double>::infinity();
    const Entry& entry = records_[next_];
    if (Blocked(entry)) return std::numeric_limits<double>::infinity();
    return Due(entry);
}

// Counts new-hand frames over the whole journal, played or not. For example, hand 2 is the second
// received new-hand frame.
double ReplayDriver::HandDue(int hand) const {
    if (!std::isfinite(offset_)) return std::numeric_limits<double>::infinity();
    int seen = 0;
    for (const Entry& e : records_) {
        if (e.kind == JournalKind::Received && e.frame[3] == cmd::kNewHand && ++seen == hand)
            return Due(e);
    }
    return std::numeric_limits<double>::infinity();
}

// received is counted from 0 over the whole journal. With receivedSoFar_ = 10, received = 12 is
// the third received frame from next_ on. A frame already played never equals the running count
// and gives infinity.
double ReplayDriver::FrameDue(std::size_t received) const {
    if (!std::isfinite(offset_)) return std::numeric_limits<double>::infinity();
    std::size_t seen = 0;
    for (std::size_t i = next_; i < records_.size(); ++i) {
        if (records_[i].kind != JournalKind::Received) continue;
        if (receivedSoFar_ + seen == received) return Due(records_[i]);
        ++seen;
    }
    return std::numeric_limits<double>::infinity();
}

void ReplayDriver::RunDue(double now) {
    while (!Finished() && !client_.terminated && std::isfinite(offset_)) {
        Entry& entry = records_[next_];
        // The 1e-9 tolerance keeps rounding in the clock from holding back a record due exactly at
        // now.
        if (Due(entry) > now + 1e-9 || Blocked(entry)) return;
        // next_ moves on before Play, so anything Play sets off already sees this record as
        // played.
        ++next_;
        Play(entry);
    }
}

void ReplayDriver::Play(Entry& entry) {
    switch (entry.kind) {
        case JournalKind::Received:
            ++receivedSoFar_;
            ++counts_.received;
            OnSocketData(client_, entry.frame);
            break;
        case JournalKind::Sent:
            // A sent record that the table has already sent again is only marked applied. Counts
            // uses the applied flag to find input that never produced its frame.
            if (!entry.matched) PlayAction(entry);
            entry.applied = true;
            break;
        case JournalKind::ConnectionLost:
            // The socket stays lost until the table calls Connect again; until then received
            // frames are blocked.
            socket_.Lose();
            OnSocketClosed(client_);
            break;
        default:
            break;
    }
}

// The input that made the recorded frame, as the player gave it.
void ReplayDriver::PlayAction(const Entry& entry) {
    const Frame& f = entry.frame;
    const int command = f[3];
    Client& c = client_;
    // A discard is a mouse-down on the hand image showing the tile in value 3. If the tile is not
    // in the hand, nothing is played or counted.
    if (command == cmd::kDiscard) {
        const int image = HandImageOf(c, Value(f, 3) & 0xFF);
        if (image < 0) return;
        ++counts_.actions;
        InputEvent e = Click(names::kMJImage, image);
        e.kind = InputKind::MouseDown;
        OnInput(c, e);
        return;
    }
    // A seat-status frame whose value 3 has low byte 1 is replayed as a press of the start button.
    if (command == cmd::kSeatStatus && (Value(f, 3) & 0xFF) == 1) {
        ++counts_.actions;
        OnInput(c, Click(names::kAnNiu, kStartButton));
        return;
    }
    if (command != cmd::kClaim) return;
    // The claim type is the low byte of value 0. The default case takes back the action counted
    // just below.
    const int type = Value(f, 0) & 0xFF;
    ++counts_.actions;
    switch (type) {
        case claim::kPass:
            OnInput(c, Click(names::kOperation, op::kPass));
            break;
        case claim::kPung:
            OnInput(c, Click(names::kOperation, op::kPung));
            break;
        case claim::kChow: {
            OnInput(c, Click(names::kOperation, op::kChow));
            // With fewer than two chow options, only the operation button is clicked here and no
            // choice follows.
            if (c.offer.chowOptionCount < 2) break;
            const PlayerRecord& r = c.table.Players[0];
            const int a = Value(f, 1) & 0xFF;
            const int b = Value(f, 2) & 0xFF;
            // Each option k is a pair of hand slots at positions 2k and 2k+1. The option clicked
            // is the one whose two tiles match values 1 and 2, and its kChi index is 2k. If none
            // matches, nothing more is clicked.
            for (int k = 0; k < c.offer.chowOptionCount; ++k) {
                const auto slot = [&](int n) {
                    const int s = c.offer.chowOptions.at(2 * static_cast<std::size_t>(k) +
                                                         static_cast<std::size_t>(n));
                    return s >= 0 && s < kSlotCount
                               ? r.Slots[static_cast<std::size_t>(s)].Tile & 0xFF
                               : -1;
                };
                if (slot(0) == a && slot(1) == b) {
                    OnInput(c, Click(names::kChi, 2 * k));
                    break;
                }
            }
            break;
        }
        case claim::kExposedKong:
        case claim::kConcealedKong:
        case claim::kOneTileKong: {
            OnInput(c, Click(names::kOperation, op::kKong));
            // As with chow, a choice is clicked only when there are at least two candidates. The
            // candidate whose tile matches value 3 gets clicked by its position k.
            if (c.offer.kongCandidateCount < 2) break;
            const PlayerRecord& r = c.table.Players[0];
            const int tile = Value(f, 3) & 0xFF;
            for (int k = 0; k < c.offer.kongCandidateCount; ++k) {
                const int s = c.offer.kongCandidates.at(static_cast<std::size_t>(k));
                if (s >= 0 && s < kSlotCount &&
                    (r.Slots[static_cast<std::size_t>(s)].Tile & 0xFF) == tile) {
                    OnInput(c, Click(names::kGang, k));
                    break;
                }
            }
            break;
        }
        case claim::kWin:
            OnInput(c, Click(names::kOperation, op::kWin));
            // Only when the kZhahu window shows after the win click is its OK pressed.
            if (c.scene.Floating(names::kZhahu).visible)
                OnInput(c, Click(names::kLabOk, 0, names::kZhahu));
            break;
        default:
            --counts_.actions;
            break;
    }
}

ReplayCounts ReplayDriver::Counts() const {
    ReplayCounts counts = counts_;
    // Ineffective is counted here at the end rather than during play, because a frame the table
    // sends after its input was played still becomes matched later.
    counts.ineffective = 0;
    for (const Entry& e : records_) {
        if (e.kind == JournalKind::Sent && e.applied && !e.matched &&
            (e.frame[3] == cmd::kDiscard || e.frame[3] == cmd::kClaim))
            ++counts.ineffective;
    }
    return counts;
}

int ReplayCheckExitCode(const ReplayCheckReport& report) {
    // A file cut inside its opening mark is a journal killed during its first write, as the
    // reader says ("truncated"): nothing to replay, nothing wrong, like an empty one.
    if (report.journal.Damaged() || !report.headerProblem.empty()) return 2;
    // Damage and header problems come first: such a journal gives 2 even when desyncs were also
    // counted.
    return report.desyncs > 0 || report.endedEarly || report.stalled ? 1 : 0;
}

ReplayCheckReport RunReplayCheck(std::span<const std::uint8_t> bytes, const std::set<int>& pictures,
                                 const std::string& programDirectory,
                                 const std::string& scratchDirectory,
                                 const std::function<void(std::string_view)>& log) {
    ReplayCheckReport report;
    report.journal = ReadJournal(bytes);

    VirtualClock clock;
    ReplaySocket socket;
    ReplayBus bus;
    SilentDialogs dialogs;
    ReplayFiles files(programDirectory, scratchDirectory);
    ReplayProcess process(log);
    NullWebView web;
    SilentSound sound;
    Ports ports;
    ports.sound = &sound;
    ports.socket = &socket;
    ports.timers = &clock;
    ports.bus = &bus;
    ports.dialogs = &dialogs;
    ports.files = &files;
    ports.process = &process;
    ports.web = &web;
    auto client = std::make_unique<Client>(ports);
    // A std::set iterates in ascending order, so the pictures are passed sorted and without
    // duplicates.
    const std::vector<int> numbers(pictures.begin(), pictures.end());
    SetAvailablePictures(*client, numbers);
    clock.Attach(client.get());

    // The driver's constructor hooks the socket's onFrame. That must happen before StartUp, whose
    // login send is the table's first frame.
    ReplayDriver driver(*client, socket, report.journal);
    // The clock asks NextDue for its next wake-up and calls RunDue when that time comes, so
    // records play inside the clock's runs.
    clock.SetSource([&driver] { return driver.NextDue(); },
                    [&driver](double now) { driver.RunDue(now); });
    report.headerProblem = driver.HeaderProblem();
    if (report.headerProblem.empty() && StartUp(*client, driver.CommandLine())) {
        // Until every record has been played and the ring has been emptied, then a little more
        // for the frames' own pauses. A replay that plays no record and takes no frame for
        // kReplayStallSeconds (a record the table will never take) ends there.
        constexpr double kStep = 0.5;
        // idle counts time with every record played and no frame waiting in the ring. Three
        // seconds of that, six steps of 0.5 s, ends the loop.
        double idle = 0;
        double still = 0;
        auto progress = std::make_pair(driver.Played(), client->frames.parsedFrames);
        while (!client->terminated && idle < kSettleSeconds) {
            clock.RunFor(kStep);
            const bool busy = !driver.Finished() || FrameAvailable(*client);
            idle = busy ? 0 : idle + kStep;
            const auto now = std::make_pair(driver.Played(), client->frames.parsedFrames);
            // still counts time in which neither the played count nor the parsed frame count
            // changed. At 120 s, which is 240 steps while busy, the replay is reported stalled.
            still = now != progress ? 0 : still + kStep;
            progress = now;
            if (busy && still >= kReplayStallSeconds) {
                report.stalled = true;
                if (log)
                    log("replay: no record could be played for " +
                        std::to_string(static_cast<int>(kReplayStallSeconds)) +
                        " s; stopped at record " + std::to_string(driver.Played()));
                break;
            }
        }
    }
    // The replay ended early when the table terminated with records still unplayed. A stall is
    // reported separately through stalled.
    report.endedEarly = client->terminated && !driver.Finished();
    report.counts = driver.Counts();
    report.checks = client->audit.checks;
    report.desyncs = client->audit.desyncs;
    report.firstDesyncFrame = client->audit.firstDesyncFrame;
    report.lastProblem = client->audit.lastProblem;
    report.hands = client->audit.hands;
    report.replaySeconds = clock.Now();
    // The records are dropped so the returned report does not carry the whole journal.
    report.journal.records.clear();
    return report;
}

}  // namespace tarvex
