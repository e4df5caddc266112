// The table program: wires the core to the Qt shell, runs the start-up and the event loop.
#include <QApplication>
#include <QScreen>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/command_line.hpp"
#include "app/start_up.hpp"
#include "app/state_snapshot.hpp"
#include "core/client.hpp"
#include "platform/posix/sdl_sound_output.hpp"
#include "platform/posix/unix_window_bus.hpp"
#include "platform/qt/input_script.hpp"
#include "platform/qt/qt_ports.hpp"
#include "platform/qt/qt_shell.hpp"
#include "platform/qt/render/floating_windows.hpp"
#include "platform/qt/render/picture_store.hpp"
#include "platform/qt/render/table_window.hpp"
#include "platform/qt/render/web_panel_view.hpp"
#include "ui/picture_tables.hpp"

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
    // The sounds lie in the install tree's games/ folder, the parent of the program's own; the
    // sound log names them below it.
    const char* soundLog = std::getenv("TARVEX_SOUND_LOG");
    posix::SdlSoundOutput sound(soundLog ? soundLog : "", files.ProgramDirectory() + "/..");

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

    auto client = std::make_unique<Client>(ports);
    // The core may ask only for pictures the compiled store really holds.
    SetAvailablePictures(*client, qt::PictureStore::Numbers());
    if (const char* dump = std::getenv("TARVEX_STATE_DUMP")) client->snapshotPath = dump;
    qt::ReadScreenSize(client->layout);
    // The operator's web host for the rules page; without it the game server's host serves.
    if (const char* host = std::getenv("TARVEX_WEB_HOST")) client->buttons.webHost = host;

    // Nothing reaches the client once main is done with it: the socket still reports its close
    // while it is being destroyed.
    struct Detach {
        qt::CoreLink& link;
        ~Detach() { link.Attach(nullptr, {}); }
    } detach{link};

    qt::TableWindow window(*client, link);
    // The browser lives in the table window and is made only when a page is asked for.
    qt::WebPanelView web(window, link);
    client->ports.web = &web;
    window.SetWebPanel(&web);
    // The dialogs belong to the table window: they move, minimise and stack with it.
    qt::FloatingWindows floating(*client, link, &window);
    window.SetAfterRaise([&floating] { floating.RaiseShown(); });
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
