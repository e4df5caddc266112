// The table program: wires the core to the Qt shell and runs the event loop.
#include <QApplication>

#include <cstdlib>
#include <memory>

#include "app/client.hpp"
#include "app/state_snapshot.hpp"
#include "net/main_loop.hpp"
#include "ui/picture_tables.hpp"
#include "platform/qt/qt_ports.hpp"
#include "platform/qt/render/picture_store.hpp"
#include "platform/qt/render/table_window.hpp"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    using namespace tarvex;

    qt::CoreLink link;
    qt::QtTimers timers(link);
    qt::QtSocket socket(link);
    qt::NoWindowBus bus;
    qt::QtDialogs dialogs;
    qt::QtFiles files;
    qt::QtProcess process;

    Ports ports;
    ports.socket = &socket;
    ports.timers = &timers;
    ports.bus = &bus;
    ports.dialogs = &dialogs;
    ports.files = &files;
    ports.process = &process;

    auto client = std::make_unique<Client>(ports);
    // The core may ask only for pictures the compiled store really holds.
    SetAvailablePictures(*client, qt::PictureStore::Numbers());
    if (const char* dump = std::getenv("TARVEX_STATE_DUMP")) client->snapshotPath = dump;
    if (argc > 1) client->commandLine = argv[1];

    qt::TableWindow window(*client, link);
    window.setWindowTitle("Tarvex");
    link.Attach(client.get(), [&window] { window.SyncWithScene(); });

    window.show();
    StartTimerBong(*client);
    WriteStateSnapshot(*client);
    return app.exec();
}
