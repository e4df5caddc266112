#pragma once
// The lobby stand-in's logic, shared by its window and its headless mode: the options, the
// client's command line, the client process and the lobby's own socket on the window bus.
#include <QObject>
#include <QProcess>
#include <QSocketNotifier>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/posix/unix_window_bus.hpp"

namespace lobby {

struct Options {
    bool headless = false;
    bool observer = false;
    bool startClient = true;
    bool exitWithClient = false;
    std::string title = "Dalmoor";  // the lobby's own window title
    std::string client;             // the table program; empty: found beside the lobby
    std::string user = "player1";
    std::string key = "key";
    std::string host = "127.0.0.1";
    std::string port = "7300";
    std::string location = "本机";
    std::string proxyType = "0";
    std::string proxyHost;
    std::string proxyPort = "0";
    std::string proxyUser;
    std::string proxyPassword;
    std::string captionMode = "0";
    std::string lobbyTitle;  // field 12: the title the client looks the lobby up by
    std::string caption;     // field 13: the table window's caption
};

// Reads the options; nothing (and a message in error) for an unknown or incomplete one.
std::optional<Options> ParseOptions(const QStringList& arguments, QString& error);
QString Usage();
// The client's one argument: 13 fields each closed by "$"; an observer's gets a 14th field
// without its "$".
std::string BuildCommandLine(const Options& options);
// The title of the table window the client registers under.
std::string TableTitle(const Options& options);

class Lobby : public QObject {
  public:
    // Every line the lobby logs (with its time) goes to the sink.
    Lobby(Options options, std::function<void(const QString&)> sink);
    ~Lobby() override;

    // Registers the lobby's window on the bus; false when the title is taken.
    bool Open();
    void StartClient();
    // Posts a numbered message to the table window.
    void SendToTable(int message, int wParam = 0);
    void Log(const QString& line);
    const Options& Settings() const { return options_; }

    // What the window does on restore and minimise (the headless mode only logs them).
    std::function<void(bool minimise)> onShowState;

  private:
    void Drain();
    Options options_;
    std::function<void(const QString&)> sink_;
    tarvex::posix::WindowEndpoint endpoint_;
    tarvex::posix::UnixWindowBus bus_;
    std::unique_ptr<QSocketNotifier> notifier_;
    QProcess client_;
};

}  // namespace lobby
