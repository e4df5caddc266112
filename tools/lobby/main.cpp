// tarvex-lobby: a stand-in for the game lobby. In a window titled "Dalmoor" (or --title) it
// starts the table client and offers the lobby's messages as buttons; --headless does the same
// on standard input and output, for tests and machines without a display.
#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSocketNotifier>
#include <QVBoxLayout>
#include <QWidget>

#include <unistd.h>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "lobby.hpp"

namespace {

// Writes one line to standard output as UTF-8 and flushes at once, so a program reading through a
// pipe sees each line as soon as it is logged.
void PrintLine(const QString& line) {
    std::fputs((line + "\n").toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// One command per line on standard input.
void RunCommand(lobby::Lobby& lobby, const std::string& command) {
    // Commands arrive already stripped of trailing spaces and carriage returns. quit ends the
    // event loop, which makes RunHeadless return.
    if (command == "quit") {
        QCoreApplication::quit();
    } else if (command == "start") {
        lobby.StartClient();
    } else if (command == "restore") {
        lobby.SendToTable(tarvex::kSysCommand, tarvex::kScRestore);
    } else if (command == "minimise") {
        lobby.SendToTable(tarvex::kSysCommand, tarvex::kScMinimize);
    } else if (command == "22" || command == "771" || command == "1024" || command == "1125") {
        lobby.SendToTable(std::stoi(command));
    } else if (!command.empty()) {
        lobby.Log(QString::fromStdString("unknown command " + command));
    }
}

int RunHeadless(int argc, char* argv[], const lobby::Options& options) {
    // Every log line is printed. onShowState only logs, because there is no window to show or
    // hide.
    QCoreApplication app(argc, argv);
    lobby::Lobby lobby(options, PrintLine);
    lobby.onShowState = [&lobby](bool minimise) {
        lobby.Log(minimise ? "lobby minimised" : "lobby restored");
    };
    // Exits with status 2 when the title is already taken, and the client is not started in that
    // case.
    if (!lobby.Open()) {
        std::fprintf(stderr, "tarvex-lobby: the title \"%s\" is taken\n", options.title.c_str());
        return 2;
    }
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    std::string pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        // Reads whatever is available, up to 256 bytes, which may hold part of a line or several
        // lines.
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            input.setEnabled(false);  // end of input: keep running until quit or the client ends
            return;
        }
        pending.append(buffer, static_cast<std::size_t>(n));
        // Each complete line is cut from pending and run; text after the last newline waits in
        // pending until a later read brings its newline. Trailing carriage returns and spaces are
        // stripped so that CRLF input works, but leading spaces stay, so " start" is an unknown
        // command.
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            std::string command = pending.substr(0, end);
            pending.erase(0, end + 1);
            while (!command.empty() && (command.back() == '\r' || command.back() == ' '))
                command.pop_back();
            RunCommand(lobby, command);
        }
    });
    // The client is started only after Open has succeeded and the input notifier is connected.
    if (options.startClient) lobby.StartClient();
    return app.exec();
}

int RunWindow(int argc, char* argv[], const lobby::Options& options) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QString::fromStdString(options.title));
    // Created without a parent; the layout later passes it to window, which deletes it.
    auto* log = new QPlainTextEdit;
    log->setReadOnly(true);
    lobby::Lobby lobby(options, [log](const QString& line) {
        log->appendPlainText(line);  // plain text, never markup
        PrintLine(line);
    });
    // Minimise and restore requests from the table act on this window, and restore also raises and
    // activates it.
    lobby.onShowState = [&window](bool minimise) {
        if (minimise) {
            window.showMinimized();
        } else {
            window.showNormal();
            window.raise();
            window.activateWindow();
        }
    };
    auto* buttons = new QHBoxLayout;
    const std::pair<const char*, int> actions[] = {{"重新登录 (22)", 22},
                                                   {"离开 (771)", 771},
                                                   {"强制离开 (1024)", 1024},
                                                   {"状态查询 (1125)", 1125}};
    // message is copied into each lambda so each button sends its own number. lobby lives until
    // after the event loop ends, so the captured reference stays valid while the buttons can be
    // clicked.
    for (const auto& [caption, message] : actions) {
        auto* button = new QPushButton(QString::fromUtf8(caption));
        QObject::connect(button, &QPushButton::clicked,
                         [&lobby, message = message] { lobby.SendToTable(message); });
        buttons->addWidget(button);
    }
    auto* start = new QPushButton("启动客户端");
    QObject::connect(start, &QPushButton::clicked, [&lobby] { lobby.StartClient(); });
    buttons->addWidget(start);
    auto* layout = new QVBoxLayout(&window);
    layout->addLayout(buttons);
    layout->addWidget(log);
    window.resize(640, 360);
    // Open runs after the widgets are built but before the window is shown, so a taken title exits
    // with 2 and no window ever appears.
    if (!lobby.Open()) {
        std::fprintf(stderr, "tarvex-lobby: the title \"%s\" is taken\n", options.title.c_str());
        return 2;
    }
    window.show();
    if (options.startClient) lobby.StartClient();
    return app.exec();
}

}  // namespace

int main(int argc, char* argv[]) {
    QStringList arguments;
    // argv[0] is included because ParseOptions starts reading at index 1.
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    QString error;
    const auto options = lobby::ParseOptions(arguments, error);
    if (!options) {
        // Prints the reason and then the usage text, and exits with status 2.
        std::fprintf(stderr, "tarvex-lobby: %s\n%s", error.toLocal8Bit().constData(),
                     lobby::Usage().toLocal8Bit().constData());
        return 2;
    }
    return options->headless ? RunHeadless(argc, argv, *options) : RunWindow(argc, argv, *options);
}
