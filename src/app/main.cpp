// The table program: wires the core to the Qt shell, runs the start-up and the event loop.
#include <QApplication>
#include <QScreen>
#include <QSocketNotifier>

#include <fcntl.h>

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "app/replay.hpp"
#include "app/start_up.hpp"
#include "app/state_snapshot.hpp"
#include "core/client.hpp"
#include "core/frame_journal.hpp"
#include "model/atomic_file.hpp"
#include "model/journal_format.hpp"
#include "platform/posix/posix_journal_files.hpp"
#include "platform/posix/unix_window_bus.hpp"
#include "platform/qt/background_sound_output.hpp"
#include "platform/qt/caret_rest.hpp"
#include "platform/qt/input_script.hpp"
#include "platform/qt/qt_ports.hpp"
#include "platform/qt/qt_shell.hpp"
#include "platform/qt/render/floating_windows.hpp"
#include "platform/qt/render/picture_store.hpp"
#include "platform/qt/render/table_window.hpp"
#include "platform/qt/render/web_panel_view.hpp"
#include "platform/qt/replay_session.hpp"
#include "platform/qt/sound_plugin_loader.hpp"
#include "platform/qt/video/qt_video_component.hpp"
#include "ui/picture_tables.hpp"

namespace {

// SIGTERM (the lobby closing its table, the demo ending) and SIGINT reach the event loop through
// a pipe, so that the journal's buffer is written before the program dies of the signal as it
// always has.
int endSignalPipe[2] = {-1, -1};

void OnEndSignal(int signal) {
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t n = write(endSignalPipe[1], &byte, 1);
}

// `--replay FILE --check`: the whole journal headless on a virtual clock; no window, no Qt.
int CheckJournal(const tarvex::ReplayOptions& options, const std::string& programDirectory) {
    using namespace tarvex;
    std::string bytes;
    if (!ReadWholeFile(options.journal, bytes)) {
        std::fprintf(stderr, "tarvex: cannot read the journal %s\n", options.journal.c_str());
        return 2;
    }
    std::string scratch = "/tmp/tarvex-check-XXXXXX";
    if (mkdtemp(scratch.data()) == nullptr) {
        std::fprintf(stderr, "tarvex: no scratch folder for the replay in /tmp\n");
        return 2;
    }
    const auto numbers = qt::PictureStore::Numbers();
    const auto started = std::chrono::steady_clock::now();
    const ReplayCheckReport r = RunReplayCheck(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
        std::set<int>(numbers.begin(), numbers.end()), programDirectory, scratch,
        [](std::string_view line) {
            std::fprintf(stderr, "tarvex: %.*s\n", static_cast<int>(line.size()), line.data());
        });
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::remove((scratch + "/info.kv").c_str());
    rmdir(scratch.c_str());

    const JournalContents& j = r.journal;
    std::printf("journal: %zu bytes read, %zu ignored%s%s\n", j.goodBytes, j.ignoredBytes,
                j.stop.empty() ? "" : ", stopped: ", j.stop.c_str());
    std::printf(
        "replay: %llu frames received, %llu hands, %llu moves of the player played, "
        "%llu frames sent again, %llu not sent by the match, %llu moves without effect; "
        "%.0f s of table time in %.2f s\n",
        static_cast<unsigned long long>(r.counts.received),
        static_cast<unsigned long long>(r.hands), static_cast<unsigned long long>(r.counts.actions),
        static_cast<unsigned long long>(r.counts.matched),
        static_cast<unsigned long long>(r.counts.unmatched),
        static_cast<unsigned long long>(r.counts.ineffective), r.replaySeconds, seconds);
    std::printf("audit: %llu frames checked, %llu desyncs",
                static_cast<unsigned long long>(r.checks),
                static_cast<unsigned long long>(r.desyncs));
    if (r.desyncs > 0)
        std::printf(", first after frame %llu; last: %s",
                    static_cast<unsigned long long>(r.firstDesyncFrame), r.lastProblem.c_str());
    std::printf("\n");
    // An empty file, or one cut inside its opening mark, is a journal killed before its first
    // write was whole: nothing to replay, nothing wrong.
    if (j.Damaged()) std::printf("the journal is damaged: %s\n", j.stop.c_str());
    if (!r.headerProblem.empty())
        std::printf("the journal is damaged: %s\n", r.headerProblem.c_str());
    if (r.endedEarly) std::printf("the table ended before the journal did\n");
    if (r.stalled) std::printf("the table stopped taking the journal's records\n");
    return ReplayCheckExitCode(r);
}

}  // namespace

int main(int argc, char* argv[]) {
    // Asked by a person at a terminal: answered before any window or lock is touched.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(tarvex::CommandLineUsage("tarvex-table").c_str(), stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("tarvex-table %s\n", TARVEX_VERSION);
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--replay") == 0) {
        std::string problem;
        const auto replay =
            tarvex::ParseReplayArguments(std::vector<std::string>(argv + 1, argv + argc), &problem);
        if (!replay) {
            std::fprintf(stderr, "tarvex-table: %s (see --help)\n", problem.c_str());
            return 2;
        }
        if (replay->check) {
            char exe[4096];
            const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
            std::string dir = n > 0 ? std::string(exe, static_cast<std::size_t>(n)) : ".";
            dir = dir.substr(0, dir.find_last_of('/'));
            return CheckJournal(*replay, dir);
        }
        QApplication app(argc, argv);
        return tarvex::qt::RunReplayWindow(*replay);
    }
    // No Qt::AA_ShareOpenGLContexts: on X11 it makes the application create a shared GL context
    // at once, mapping Mesa and LLVM (about 60 MiB) for a browser the player may never open. The
    // web panel's browser, loaded later as a plug-in, renders without it.
    QApplication app(argc, argv);
    using namespace tarvex;

    qt::CoreLink link;
    qt::QtTimers timers(link);
    qt::QtSocket socket(link);
    posix::UnixWindowBus bus;
    qt::QtDialogs dialogs;
    qt::QtFiles files;
    qt::QtProcess process;
    qt::WindowInbox inbox(link);
    qt::QtRandom random;
    qt::QtShell shell;
    // The camera and the peer video through tarvex-relay; see qt_video_component.hpp.
    qt::QtVideoComponent video(link);
    // The sounds lie in the install tree's games/ folder, the parent of the program's own; the
    // sound log names them below it. The device opens in the background while the table shows.
    const char* soundLog = std::getenv("TARVEX_SOUND_LOG");
    qt::BackgroundSoundOutput sound(
        link, [log = std::string(soundLog ? soundLog : ""),
               root = files.ProgramDirectory() + "/.."] { return qt::LoadSoundOutput(log, root); });

    Ports ports;
    ports.socket = &socket;
    ports.timers = &timers;
    ports.bus = &bus;
    ports.dialogs = &dialogs;
    ports.files = &files;
    ports.process = &process;
    ports.random = &random;
    ports.shell = &shell;
    ports.sound = &sound;
    ports.video = &video;
    // The match journals: TARVEX_JOURNAL_KEEP=n keeps the last n (0: none are written).
    int journalsKept = posix::kJournalsKept;
    if (const char* keep = std::getenv("TARVEX_JOURNAL_KEEP")) journalsKept = std::atoi(keep);
    std::unique_ptr<posix::PosixJournalFiles> journal;
    if (journalsKept > 0) {
        journal = std::make_unique<posix::PosixJournalFiles>(files.WritableDirectory() + "/journal",
                                                             journalsKept);
        ports.journal = journal.get();
    }

    auto client = std::make_unique<Client>(ports);
    // The core may ask only for pictures the compiled store really holds.
    SetAvailablePictures(*client, qt::PictureStore::Numbers());
    if (const char* dump = std::getenv("TARVEX_STATE_DUMP")) client->snapshotPath = dump;
    qt::ReadScreenSize(client->layout);
    // The operator's web host for the rules page; without it the game server's host serves.
    if (const char* host = std::getenv("TARVEX_WEB_HOST")) client->buttons.webHost = host;

    std::unique_ptr<QSocketNotifier> endSignals;
    if (journal && pipe2(endSignalPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        endSignals = std::make_unique<QSocketNotifier>(endSignalPipe[0], QSocketNotifier::Read);
        QObject::connect(endSignals.get(), &QSocketNotifier::activated, [&client] {
            char byte = 0;
            if (read(endSignalPipe[0], &byte, 1) != 1) return;
            EndJournal(*client);
            std::signal(byte, SIG_DFL);
            std::raise(byte);
        });
        std::signal(SIGTERM, OnEndSignal);
        std::signal(SIGINT, OnEndSignal);
    }

    // Nothing reaches the client once main is done with it: the socket still reports its close
    // while it is being destroyed.
    struct Detach {
        qt::CoreLink& link;
        ~Detach() { link.Attach(nullptr, {}); }
    } detach{link};

    // A caret left blinking in the chat field would keep a waiting table busy.
    qt::CaretRest caretRest;
    qt::TableWindow window(*client, link);
    // The browser lives in the table window and is made only when a page is asked for.
    qt::WebPanelView web(window, link);
    client->ports.web = &web;
    window.SetWebPanel(&web);
    // The dialogs belong to the table window: they move, minimise and stack with it.
    qt::FloatingWindows floating(*client, link, &window);
    // The sound device opens once the table is on screen, and the tiles' pictures decode then,
    // away from this thread, rather than during the first deal.
    sound.Hold();
    window.SetAfterFirstFrame([&sound, &window, &client] {
        sound.Proceed();
        // After the first frame, as everything not needed for it: the chat line's menu and any
        // message box then speak Chinese too.
        qt::SpeakTheWindowsLanguage();
        const auto& tiles = client->pictures.TilePictures;
        window.Pictures().PrefetchPictures(std::vector<int>(tiles.begin(), tiles.end()));
    });
    window.SetAfterRaise([&floating] { floating.RaiseShown(); });
    // The preview and the three panes are drawn in the table window, each view's zoom in its own.
    video.ShowOn(window, &floating);
    // Unattended runs may click and type through a named pipe; see input_script.hpp.
    qt::InputScript script(window, client->layout,
                           QString::fromLocal8Bit(qgetenv("TARVEX_INPUT_SCRIPT")));
    script.SetWindowLookup(
        [&floating](const std::string& name) -> QWidget* { return floating.Find(name); });
    // The windows follow the scene only when an event may have changed it: a tick that found
    // nothing to do leaves the windows, and the X server, alone.
    std::uint64_t shown = 0;
    bool registerFailureLogged = false;
    link.Attach(client.get(), [&] {
        socket.Pump();
        if (client->gate.changes == shown) return;
        shown = client->gate.changes;
        window.SyncWithScene();
        floating.Sync();
        // The table window answers under its caption, which the start-up may change.
        if (!inbox.Register(client->scene.table.title) && !registerFailureLogged) {
            registerFailureLogged = true;
            process.Log("the window bus has no place for the caption \"" +
                        client->scene.table.title + "\"; the lobby cannot reach this window");
        }
    });

    // The lobby passes the whole line as one argument; words after it are not part of it.
    if (argc > 2) {
        process.Log("ignoring " + std::to_string(argc - 2) +
                    " word(s) after the command line: the lobby passes it as one argument");
    }
    // The bus directory must be this user's alone before the lock or the window's socket is
    // made in it.
    if (std::string problem; !posix::PrepareBusDirectory(posix::BusDirectory(), &problem)) {
        process.Log(problem);
        dialogs.MessageBox("Tarvex", problem, DialogButtons::Ok);
        return 1;
    }
    if (!StartUp(*client, argc > 1 ? argv[1] : "")) return client->exitCode;
    // Without its window on the bus the lobby could neither restore nor close the table.
    if (!inbox.Register(client->scene.table.title)) {
        process.Log("cannot put the window \"" + client->scene.table.title +
                    "\" on the window bus (" + posix::BusDirectory() +
                    "): another window holds its name");
        return 1;
    }
    window.SyncWithScene();
    floating.Sync();
    WriteStateSnapshot(*client);
    return app.exec();
}
