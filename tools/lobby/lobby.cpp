/*
 * Parses the command line into Options, turns them into the single argument the table client is
 * started with, and runs that client as a child process. Open must come first: it registers the
 * lobby's endpoint on the window bus and attaches a notifier, so Drain handles each incoming
 * message and passes restore and minimise to onShowState. SendToTable posts outgoing messages
 * through the bus to the window named by TableTitle. Every event on these paths is reported
 * through Log to the sink given at construction.
 */
#include "lobby.hpp"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "platform/ports/window_bus.hpp"

namespace lobby {
namespace {

// The two system commands the lobby acts on get their headless-command names. Any other message,
// including a system command with a different wParam, shows as its number; for example, 1125 gives
// "1125".
QString MessageName(int message, int wParam) {
    if (message == tarvex::kSysCommand && wParam == tarvex::kScRestore) return "restore";
    if (message == tarvex::kSysCommand && wParam == tarvex::kScMinimize) return "minimise";
    return QString::number(message);
}

// Looks first for an executable beside the lobby, then in games/tarvex below it. When neither is
// executable it still returns the first path, so the start attempt fails and is logged as a failed
// start.
QString DefaultClient() {
    const QDir dir(QCoreApplication::applicationDirPath());
    for (const QString& candidate :
         {dir.filePath("tarvex-table"), dir.filePath("games/tarvex/tarvex-table")}) {
        if (QFileInfo(candidate).isExecutable()) return candidate;
    }
    return dir.filePath("tarvex-table");
}

}  // namespace

QString Usage() {
    return "usage: tarvex-lobby [--headless] [--observer] [--no-start] [--exit-with-client]\n"
           "  [--title T] [--client PATH] [--user U] [--key K] [--host H] [--port P]\n"
           "  [--location L] [--proxy-type N] [--proxy-host H] [--proxy-port P]\n"
           "  [--proxy-user U] [--proxy-password P] [--caption-mode N] [--lobby-title T]\n"
           "  [--caption C]\n"
           "headless mode reads commands from standard input: 22, 771, 1024, 1125, restore,\n"
           "minimise, start, quit\n";
}

// arguments[0] is the program name and is skipped. A repeated option overwrites the earlier value.
// Whatever follows a valued option is taken as its value even if it starts with "--", so "--user
// --observer" sets user to "--observer".
std::optional<Options> ParseOptions(const QStringList& arguments, QString& error) {
    Options o;
    // Member pointers let one loop store any valued option into its own field.
    const std::pair<const char*, std::string Options::*> valued[] = {
        {"--title", &Options::title},
        {"--client", &Options::client},
        {"--user", &Options::user},
        {"--key", &Options::key},
        {"--host", &Options::host},
        {"--port", &Options::port},
        {"--location", &Options::location},
        {"--proxy-type", &Options::proxyType},
        {"--proxy-host", &Options::proxyHost},
        {"--proxy-port", &Options::proxyPort},
        {"--proxy-user", &Options::proxyUser},
        {"--proxy-password", &Options::proxyPassword},
        {"--caption-mode", &Options::captionMode},
        {"--lobby-title", &Options::lobbyTitle},
        {"--caption", &Options::caption},
    };
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--observer") {
            o.observer = true;
        } else if (a == "--no-start") {
            o.startClient = false;
        } else if (a == "--exit-with-client") {
            o.exitWithClient = true;
        } else {
            bool known = false;
            for (const auto& [name, field] : valued) {
                if (a != name) continue;
                // A valued option given as the last argument, such as a trailing --port, stops
                // parsing with "--port needs a value".
                if (i + 1 >= arguments.size()) {
                    error = a + " needs a value";
                    return std::nullopt;
                }
                o.*field = arguments[++i].toStdString();
                known = true;
                break;
            }
            if (!known) {
                error = "unknown option " + a;
                return std::nullopt;
            }
        }
    }
    return o;
}

std::string BuildCommandLine(const Options& o) {
    std::string line;
    // The fields go out in this fixed order, the one the header numbers them by, so reordering the
    // list moves what lands in each field. With every field empty, the line is thirteen dollar
    // signs.
    for (const std::string* field :
         {&o.user, &o.key, &o.host, &o.port, &o.location, &o.proxyType, &o.proxyHost, &o.proxyPort,
          &o.proxyUser, &o.proxyPassword, &o.captionMode, &o.lobbyTitle, &o.caption}) {
        line += *field + "$";
    }
    if (o.observer) line += "watch";  // the missing last "$" marks the observer
    return line;
}

std::string TableTitle(const Options& o) {
    // Only the exact string "1" selects the caption; "01" or " 1" give the fixed title Tarvex.
    return o.captionMode == "1" ? o.caption : std::string("Tarvex");
}

Lobby::Lobby(Options options, std::function<void(const QString&)> sink)
    : options_(std::move(options)), sink_(std::move(sink)) {
    // ForwardedChannels sends the client's output straight to the lobby's own standard output and
    // error.
    client_.setProcessChannelMode(QProcess::ForwardedChannels);
    // When exitWithClient is set, the lobby exits with the client's own code after a normal exit,
    // and with 1 after a crash.
    QObject::connect(&client_, &QProcess::finished, this,
                     [this](int code, QProcess::ExitStatus status) {
                         Log(status == QProcess::NormalExit ? QString("client exited %1").arg(code)
                                                            : QString("client crashed"));
                         if (options_.exitWithClient)
                             QCoreApplication::exit(status == QProcess::NormalExit ? code : 1);
                     });
    // Only a failed start is handled here. A crash also emits finished, which the handler above
    // logs.
    QObject::connect(&client_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) {
            Log("client failed to start: " + client_.program());
            if (options_.exitWithClient) QCoreApplication::exit(1);
        }
    });
}

Lobby::~Lobby() {
    // Asks the client to end with terminate and gives it two seconds. If it is still running,
    // kills it and waits up to one more second.
    if (client_.state() != QProcess::NotRunning) {
        client_.terminate();
        if (!client_.waitForFinished(2000)) client_.kill();
        client_.waitForFinished(1000);
    }
}

bool Lobby::Open() {
    if (!endpoint_.Open(options_.title)) return false;
    // The notifier fires when the endpoint's descriptor becomes readable; until Open succeeds, no
    // message is received.
    notifier_ = std::make_unique<QSocketNotifier>(endpoint_.Descriptor(), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { Drain(); });
    Log(QString("lobby \"%1\" on %2")
            .arg(QString::fromStdString(options_.title), QString::fromStdString(endpoint_.Path())));
    return true;
}

void Lobby::StartClient() {
    // Any state other than NotRunning, including Starting, counts as running, so a second start
    // request is only logged.
    if (client_.state() != QProcess::NotRunning) {
        Log("client already running");
        return;
    }
    const QString program =
        options_.client.empty() ? DefaultClient() : QString::fromStdString(options_.client);
    const QString line = QString::fromStdString(BuildCommandLine(options_));
    Log("starting client: " + program + " '" + line + "'");
    client_.start(program, {line});  // one argument, never through a shell
}

void Lobby::SendToTable(int message, int wParam) {
    // The table title is worked out again from the options on each send.
    const std::string table = TableTitle(options_);
    const bool sent = bus_.PostMessage(table, tarvex::WindowMessage{message, wParam, 0});
    Log(QString("%1 %2 to \"%3\"")
            .arg(sent ? "sent" : "could not send", MessageName(message, wParam),
                 QString::fromStdString(table)));
}

void Lobby::Log(const QString& line) {
    // Each line is prefixed with the time of day to the millisecond, in the form HH:mm:ss.zzz.
    sink_(QDateTime::currentDateTime().toString("HH:mm:ss.zzz") + " " + line);
}

void Lobby::Drain() {
    // Loops until Receive comes back empty, so one notifier activation handles every message
    // already queued. With no onShowState set, restore and minimise are only logged.
    while (const auto message = endpoint_.Receive()) {
        Log("received " + MessageName(message->message, message->wParam));
        if (message->message == tarvex::kSysCommand && onShowState) {
            if (message->wParam == tarvex::kScRestore) onShowState(false);
            if (message->wParam == tarvex::kScMinimize) onShowState(true);
        }
    }
}

}  // namespace lobby
