#include "platform/qt/replay_session.hpp"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>

#include "app/replay.hpp"
#include "app/start_up.hpp"
#include "app/state_snapshot.hpp"
#include "app/virtual_clock.hpp"
#include "core/client.hpp"
#include "model/atomic_file.hpp"
#include "platform/qt/qt_ports.hpp"
#include "platform/qt/render/floating_windows.hpp"
#include "platform/qt/render/picture_store.hpp"
#include "platform/qt/render/table_window.hpp"
#include "platform/qt/sound_plugin_loader.hpp"
#include "ui/picture_tables.hpp"
#include "ui/scene_names.hpp"

namespace tarvex::qt {
namespace {

constexpr int kPumpMs = 2;
constexpr double kLeapChunkSeconds = 5.0;  // table time per pump while skipping ahead
constexpr double kStepSettleSeconds = 0.15;

// The core's clock in a replay: table time runs at `speed` times the real time, stands still
// while paused, and leaps (everything due on the way runs at once) to skip ahead.
class ReplayClock : public VirtualClock {
  public:
    void RunEventsFor(double seconds) override {
        if (leaping_) {
            RunFor(seconds);
            return;
        }
        // The handler's pause lasts that much table time, painting meanwhile. A timer of its own
        // moves the clock on: the pump that called the handler is still running and Qt does not
        // fire it again inside itself. The clock stops at the pause's end, however far the real
        // time has run ahead at a high speed: what comes later (the player's next move, the next
        // frames) must find the handler done, as it did in the match.
        const double until = Now() + seconds;
        // The innermost pause holds the clock, up to its own end even past an outer pause's:
        // a pause inside a pause runs its whole length, as on the table's own clock.
        const double outer = limit_;
        limit_ = until;
        QEventLoop loop;
        QTimer step;
        step.setTimerType(Qt::PreciseTimer);
        QObject::connect(&step, &QTimer::timeout, &loop, [&] {
            if (advance) advance();
            // Within a microsecond is there: the clock counts whole microseconds.
            if (Now() + 1e-6 >= until || quit_) loop.quit();
        });
        step.start(kPumpMs);
        loop.exec();
        limit_ = outer;
    }
    // How far the clock may go now: the end of the innermost handler pause under way.
    double Limit() const { return limit_; }
    std::function<void()> advance;  // moves table time on to where the real time says
    bool leaping_ = false;
    bool quit_ = false;

  private:
    double limit_ = std::numeric_limits<double>::infinity();
};

class Controller : public QObject {
  public:
    Controller(Client& client, ReplayClock& clock, ReplayDriver& driver, CoreLink& link,
               const ReplayOptions& options)
        : client_(client),
          clock_(clock),
          driver_(driver),
          link_(link),
          speed_(options.speed),
          hand_(options.hand) {
        real_.start();
        clock_.advance = [this] { Pump(); };
        connect(&pump_, &QTimer::timeout, this, [this] { Pump(); });
        pump_.setTimerType(Qt::PreciseTimer);
        pump_.start(kPumpMs);
    }
    ~Controller() override { clock_.advance = nullptr; }
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
                Key(static_cast<QKeyEvent*>(event)->key());
                return true;
            case QEvent::KeyRelease:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
                return true;
            default:
                return QObject::eventFilter(watched, event);
        }
    }

    void Caption() {
        Element& caption = client_.scene.table.At(names::kLcaption);
        char speed[32];
        std::snprintf(speed, sizeof speed, "×%g", speed_);
        caption.text = std::string("Tarvex 回放 ") + (paused_ ? "已暂停 " : "") + speed + "  帧 " +
                       std::to_string(driver_.NextReceived()) + "/" +
                       std::to_string(driver_.ReceivedTotal());
        // The caption label shows only where the table has its title band (a large screen); the
        // window's title says the same everywhere.
        client_.scene.table.title = caption.text;
    }

  private:
    void Key(int key) {
        if (key == Qt::Key_Space) {
            paused_ = !paused_;
            Resync();
        } else if (key == Qt::Key_Right) {
            paused_ = true;
            Step();
            Resync();
        } else if (key == Qt::Key_Plus || key == Qt::Key_Equal) {
            speed_ = std::min(speed_ * 2, kMaxReplaySpeed);
            Resync();
        } else if (key == Qt::Key_Minus) {
            speed_ = std::max(speed_ / 2, kMinReplaySpeed);
            Resync();
        } else if (key == Qt::Key_Escape) {
            clock_.quit_ = true;
            QCoreApplication::exit(0);
        }
        link_.Deliver([this](Client&) { Caption(); });
    }

    // From here on, table time follows the real time from the clock's present.
    void Resync() {
        base_ = clock_.Now();
        real_.restart();
    }

    // Leaps to the moment the next received frame is due and lets the table take it.
    void Step() {
        const double due = driver_.FrameDue(driver_.NextReceived());
        if (!std::isfinite(due)) return;
        Leap(std::max(due, clock_.Now()) + kStepSettleSeconds);
    }

    void Leap(double until) {
        until = std::min(until, clock_.Limit());
        clock_.leaping_ = true;
        link_.Deliver([&](Client&) { clock_.RunFor(std::max(0.0, until - clock_.Now())); });
        clock_.leaping_ = false;
    }

    void Pump() {
        if (client_.terminated || clock_.quit_) return;
        if (hand_ > 0) {
            // Skipping to the deal of the hand asked for, a few seconds of table time a pump.
            const double due = driver_.HandDue(hand_);
            if (!std::isfinite(due) && driver_.Finished()) hand_ = 0;
            if (hand_ > 0 && (!std::isfinite(due) || clock_.Now() < due)) {
                const double goal = std::isfinite(due)
                                        ? std::min(due, clock_.Now() + kLeapChunkSeconds)
                                        : clock_.Now() + kLeapChunkSeconds;
                Leap(goal);
                Resync();
                return;
            }
            hand_ = 0;
            Resync();
        }
        if (paused_) return;
        const double target = std::min(
            base_ + static_cast<double>(real_.nsecsElapsed()) / 1e9 * speed_, clock_.Limit());
        if (target <= clock_.Now()) return;
        link_.Deliver([&](Client&) {
            clock_.RunFor(target - clock_.Now());
            Caption();
        });
    }

    Client& client_;
    ReplayClock& clock_;
    ReplayDriver& driver_;
    CoreLink& link_;
    QTimer pump_;
    QElapsedTimer real_;
    double base_ = 0;
    double speed_;
    int hand_;
    bool paused_ = false;
};

}  // namespace

int RunReplayWindow(const ReplayOptions& options) {
    std::string bytes;
    if (!ReadWholeFile(options.journal, bytes)) {
        std::fprintf(stderr, "tarvex: cannot read the journal %s\n", options.journal.c_str());
        return 2;
    }
    const JournalContents journal =
        ReadJournal(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    if (!journal.stop.empty())
        std::fprintf(stderr, "tarvex: the journal stops at byte %zu (%s): %zu bytes ignored\n",
                     journal.goodBytes, journal.stop.c_str(), journal.ignoredBytes);

    CoreLink link;
    ReplayClock clock;
    ReplaySocket socket;
    ReplayBus bus;
    QtDialogs dialogs;
    QtFiles realFiles;
    // The record file of the replayed match goes to a scratch folder, never over a real one.
    std::string scratch = "/tmp/tarvex-replay-XXXXXX";
    if (mkdtemp(scratch.data()) == nullptr) {
        std::fprintf(stderr, "tarvex: no scratch folder for the replay in /tmp\n");
        return 2;
    }
    ReplayFiles files(realFiles.ProgramDirectory(), scratch);
    ReplayProcess process([](std::string_view line) {
        std::fprintf(stderr, "tarvex: %.*s\n", static_cast<int>(line.size()), line.data());
    });
    process.onTerminate = [&clock](int code) {
        clock.quit_ = true;
        QCoreApplication::exit(code);
    };
    NullWebView web;
    QtRandom random;
    const char* soundLog = std::getenv("TARVEX_SOUND_LOG");
    const std::unique_ptr<SoundOutput> sound =
        LoadSoundOutput(soundLog ? soundLog : "", realFiles.ProgramDirectory() + "/..");

    Ports ports;
    ports.socket = &socket;
    ports.timers = &clock;
    ports.bus = &bus;
    ports.dialogs = &dialogs;
    ports.files = &files;
    ports.process = &process;
    ports.web = &web;
    ports.random = &random;
    ports.sound = sound.get();
    auto client = std::make_unique<Client>(ports);
    SetAvailablePictures(*client, PictureStore::Numbers());
    if (const char* dump = std::getenv("TARVEX_STATE_DUMP")) client->snapshotPath = dump;
    ReadScreenSize(client->layout);
    clock.Attach(client.get());

    ReplayDriver driver(*client, socket, journal);
    if (!driver.HeaderProblem().empty()) {
        std::fprintf(stderr, "tarvex: the journal is damaged: %s\n",
                     driver.HeaderProblem().c_str());
        rmdir(scratch.c_str());
        return 2;
    }
    clock.SetSource([&driver] { return driver.NextDue(); },
                    [&driver](double now) { driver.RunDue(now); });

    struct Detach {
        CoreLink& link;
        ~Detach() { link.Attach(nullptr, {}); }
    } detach{link};
    TableWindow window(*client, link);
    FloatingWindows floating(*client, link, &window);
    window.SetAfterRaise([&floating] { floating.RaiseShown(); });
    std::uint64_t shown = 0;
    link.Attach(client.get(), [&] {
        if (client->gate.changes == shown) return;
        shown = client->gate.changes;
        window.SyncWithScene();
        floating.Sync();
    });

    int code = 0;
    if (!StartUp(*client, driver.CommandLine())) {
        code = client->exitCode;
    } else {
        // A replay is often watched beside a live table, which sits where a table sits: this
        // window stands a little lower right (upper left where the screen ends).
        SceneWindow& table = client->scene.table;
        const LayoutState& l = client->layout;
        constexpr double kBeside = 48;
        table.left += table.left + table.width + kBeside <= l.screenWidth ? kBeside : -kBeside;
        table.top += table.top + table.height + kBeside <= l.screenHeight ? kBeside : -kBeside;
        table.left = std::max(0.0, table.left);
        table.top = std::max(0.0, table.top);
        Controller controller(*client, clock, driver, link, options);
        qApp->installEventFilter(&controller);
        controller.Caption();
        window.SyncWithScene();
        floating.Sync();
        WriteStateSnapshot(*client);
        code = QApplication::exec();
        qApp->removeEventFilter(&controller);
    }
    std::remove((scratch + "/info.kv").c_str());
    rmdir(scratch.c_str());
    return code;
}

}  // namespace tarvex::qt
