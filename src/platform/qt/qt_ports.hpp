#pragma once
// The real ports on Qt: timers, the TCP socket, message boxes, files and the process.
#include <QElapsedTimer>
#include <QObject>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/ports/ports.hpp"
#include "platform/posix/unix_window_bus.hpp"
#include "ui/layout_state.hpp"

namespace tarvex {

struct Client;

namespace qt {

// Everything that reaches the core from Qt goes through here, so the window repaints after it.
class CoreLink {
  public:
    void Attach(Client* client, std::function<void()> afterEvent) {
        client_ = client;
        afterEvent_ = std::move(afterEvent);
    }
    // The client the events go to; nullptr before Attach and after main is done with it.
    const Client* Attached() const { return client_; }
    template <typename F>
    void Deliver(F&& f) {
        if (client_ == nullptr) return;
        f(*client_);
        if (afterEvent_) afterEvent_();
    }

  private:
    Client* client_ = nullptr;
    std::function<void()> afterEvent_;
};

class QtTimers : public Timers {
  public:
    explicit QtTimers(CoreLink& link);
    void Start(TimerId id, int intervalMs) override;
    void Stop(TimerId id) override;
    bool IsActive(TimerId id) const override;
    double Now() const override;
    TimeOfDay LocalTime() const override;
    // A nested event loop: the window keeps painting and events keep arriving.
    void RunEventsFor(double seconds) override;

  private:
    CoreLink& link_;
    std::array<std::unique_ptr<QTimer>, static_cast<std::size_t>(TimerId::Count)> timers_;
    QElapsedTimer clock_;
};

class QtSocket : public Socket {
  public:
    explicit QtSocket(CoreLink& link);
    void Connect(const std::string& host, std::uint16_t port) override;
    void Close() override;
    bool IsConnected() const override;
    void Send(std::span<const std::uint8_t> bytes) override;
    // Hands the core as many buffered bytes as its receive ring can take. Runs when bytes arrive
    // and after every event (a tick that took a frame makes room); what does not fit stays in
    // the socket, and beyond its buffer in TCP, which slows the server down.
    void Pump();

  private:
    CoreLink& link_;
    QTcpSocket socket_;
    bool pumping_ = false;
    std::string target_;  // the host and port asked for, for the error line
    unsigned targetPort_ = 0;
    bool reachedTarget_ = false;
};

// Message boxes; with TARVEX_AUTO_DIALOGS=ok|cancel they are answered at once and logged.
// Qt's own texts (the standard buttons 确定 and 取消, the line edits' menus) in the window's
// language, Chinese, from the translations Qt ships; whatever the system's locale says, since
// the table speaks Chinese anyway. Installed once; false when the translations are not there
// (the texts then stay English).
bool SpeakTheWindowsLanguage();

class QtDialogs : public Dialogs {
  public:
    DialogAnswer MessageBox(const std::string& title, const std::string& text,
                            DialogButtons buttons) override;
};

class QtFiles : public Files {
  public:
    std::string ProgramDirectory() const override;
    std::string WritableDirectory() const override;
};

class QtProcess : public Process {
  public:
    void Log(std::string_view line) override;
    void Terminate(int exitCode) override;
    bool ClaimSingleInstance() override;
};

// The system's random generator, seeded by Qt.
class QtRandom : public Random {
  public:
    int Below(int n) override;
};

// The screen the table is laid out for: TARVEX_SCREEN=WxH, else the primary screen.
void ReadScreenSize(LayoutState& layout);

// The table window's own socket on the window bus: messages sent to it reach the core.
class WindowInbox {
  public:
    explicit WindowInbox(CoreLink& link) : link_(link) {}
    // Registers under the title (again, when the caption changed).
    bool Register(const std::string& title);

  private:
    void Drain();
    CoreLink& link_;
    posix::WindowEndpoint endpoint_;
    std::string title_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace qt
}  // namespace tarvex
