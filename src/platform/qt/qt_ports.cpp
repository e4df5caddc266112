/*
 * Qt implementations of the program's platform ports: timers, the TCP socket, dialogs, files,
 * process control, screen size, the window-message inbox and random numbers. Qt signals such as
 * timer timeouts, socket data and state, and window messages reach the core only through
 * link_.Deliver, which hands each callback the attached Client. The socket reads no more than the
 * client's receive room at a time, and the inbox rebinds its endpoint and notifier when the title
 * changes. TARVEX_AUTO_DIALOGS and TARVEX_SCREEN let the program run unattended with fixed answers
 * and a fixed screen size.
 */
#include "platform/qt/qt_ports.hpp"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QScreen>
#include <QStandardPaths>
#include <QTime>
#include <QTranslator>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/events.hpp"
#include "net/byte_ring.hpp"
#include "net/frame_codec.hpp"

namespace tarvex::qt {

QtTimers::QtTimers(CoreLink& link) : link_(link) {
    clock_.start();
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        timers_[i] = std::make_unique<QTimer>();
        // One precise timer per TimerId, indexed by the id's value; at() in Start, Stop and
        // IsActive throws std::out_of_range for an id past the array.
        timers_[i]->setTimerType(Qt::PreciseTimer);
        const auto id = static_cast<TimerId>(i);
        QObject::connect(timers_[i].get(), &QTimer::timeout,
                         [this, id] { link_.Deliver([id](Client& c) { OnTimer(c, id); }); });
    }
}

void QtTimers::Start(TimerId id, int intervalMs) {
    timers_.at(static_cast<std::size_t>(id))->start(intervalMs);
}
void QtTimers::Stop(TimerId id) {
    timers_.at(static_cast<std::size_t>(id))->stop();
}
bool QtTimers::IsActive(TimerId id) const {
    return timers_.at(static_cast<std::size_t>(id))->isActive();
}
double QtTimers::Now() const {
    // Nanoseconds since the constructor started clock_, as seconds: 1500000000 gives 1.5.
    return static_cast<double>(clock_.nsecsElapsed()) / 1e9;
}

TimeOfDay QtTimers::LocalTime() const {
    const QTime now = QTime::currentTime();
    const QDate today = QDate::currentDate();
    return TimeOfDay{now.hour(),   now.minute(),  now.second(),
                     today.year(), today.month(), today.day()};
}

void QtTimers::RunEventsFor(double seconds) {
    QEventLoop loop;
    // The nested loop keeps timers, sockets and input running while the caller waits; the
    // milliseconds are truncated, so 0.0009 seconds waits 0 ms.
    QTimer::singleShot(static_cast<int>(seconds * 1000.0), &loop, &QEventLoop::quit);
    loop.exec();
}

QtSocket::QtSocket(CoreLink& link) : link_(link) {
    // No more than a ring's worth waits in the socket; TCP holds the rest.
    socket_.setReadBufferSize(static_cast<qint64>(kRingSize));
    QObject::connect(&socket_, &QTcpSocket::readyRead, [this] { Pump(); });
    QObject::connect(&socket_, &QTcpSocket::disconnected,
                     [this] { link_.Deliver([](Client& c) { OnSocketClosed(c); }); });
    QObject::connect(&socket_, &QTcpSocket::stateChanged,
                     [this] { link_.Deliver([](Client& c) { OnSocketStateChanged(c); }); });
    // A connection that never came about changes nothing on the table (the client keeps saying
    // it is connecting, as it always has), so whoever started it by hand is told here why.
    QObject::connect(&socket_, &QTcpSocket::connected, [this] { reachedTarget_ = true; });
    QObject::connect(&socket_, &QTcpSocket::errorOccurred, [this](QAbstractSocket::SocketError) {
        if (reachedTarget_) return;
        std::fprintf(stderr, "tarvex: cannot connect to %s:%u: %s\n", target_.c_str(), targetPort_,
                     socket_.errorString().toLocal8Bit().constData());
        std::fflush(stderr);
    });
}

void QtSocket::Pump() {
    if (pumping_) return;  // the events delivered below end by pumping again
    pumping_ = true;
    for (;;) {
        const Client* client = link_.Attached();
        if (client == nullptr) break;
        // The room is asked again on each pass: with 3000 bytes waiting and 1024 of room each
        // time, passes take 1024, 1024 and 952; no room or no client ends the loop until the next
        // readyRead.
        const qint64 room = static_cast<qint64>(ReceiveRoom(*client));
        const qint64 take = std::min(socket_.bytesAvailable(), room);
        if (take <= 0) break;
        const QByteArray bytes = socket_.read(take);
        if (bytes.isEmpty()) break;
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
        // The span points into bytes, which lives only for this pass, so it is valid just during
        // OnSocketData.
        link_.Deliver([&](Client& c) {
            OnSocketData(c, std::span(data, static_cast<std::size_t>(bytes.size())));
        });
    }
    pumping_ = false;
}

void QtSocket::Connect(const std::string& host, std::uint16_t port) {
    socket_.abort();
    target_ = host;
    targetPort_ = port;
    reachedTarget_ = false;
    socket_.connectToHost(QString::fromStdString(host), port);
}

void QtSocket::Close() {
    socket_.abort();
}
bool QtSocket::IsConnected() const {
    return socket_.state() == QAbstractSocket::ConnectedState;
}

void QtSocket::Send(std::span<const std::uint8_t> bytes) {
    // Bytes sent while not connected are discarded, not kept for later.
    if (!IsConnected()) return;
    socket_.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

bool SpeakTheWindowsLanguage() {
    // The static runs the load once per process and keeps its first outcome; a failure is not
    // retried. The translator belongs to the application object.
    static const bool installed = [] {
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (!translator->load(QStringLiteral("qtbase_zh_CN"),
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            delete translator;
            return false;
        }
        return QCoreApplication::installTranslator(translator);
    }();
    return installed;
}

DialogAnswer QtDialogs::MessageBox(const std::string& title, const std::string& text,
                                   DialogButtons buttons) {
    const char* automatic = std::getenv("TARVEX_AUTO_DIALOGS");
    // Any non-empty value answers without showing the box: "cancel" gives No or Cancel, any other
    // value Yes or Ok, and a plain Ok box always gets Ok.
    if (automatic != nullptr && *automatic != '\0') {
        std::fprintf(stderr, "dialog: %s | %s\n", title.c_str(), text.c_str());
        std::fflush(stderr);
        const bool cancel = std::string(automatic) == "cancel";
        if (buttons == DialogButtons::YesNo) return cancel ? DialogAnswer::No : DialogAnswer::Yes;
        if (buttons == DialogButtons::OkCancel && cancel) return DialogAnswer::Cancel;
        return DialogAnswer::Ok;
    }
    SpeakTheWindowsLanguage();
    QMessageBox box;
    box.setWindowTitle(QString::fromStdString(title));
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromStdString(text));
    switch (buttons) {
        case DialogButtons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case DialogButtons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case DialogButtons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
    }
    switch (box.exec()) {
        case QMessageBox::Cancel:
            return DialogAnswer::Cancel;
        case QMessageBox::Yes:
            return DialogAnswer::Yes;
        case QMessageBox::No:
            return DialogAnswer::No;
        default:
            return DialogAnswer::Ok;
    }
}

std::string QtFiles::ProgramDirectory() const {
    return QCoreApplication::applicationDirPath().toStdString();
}

std::string QtFiles::WritableDirectory() const {
    const QString programDir = QCoreApplication::applicationDirPath();
    // The program's directory when it is writable, otherwise a tarvex folder under the user's data
    // location, made if missing.
    if (QFileInfo(programDir).isWritable()) return programDir.toStdString();
    const QString dataDir =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/tarvex";
    QDir().mkpath(dataDir);
    return dataDir.toStdString();
}

void QtProcess::Log(std::string_view line) {
    std::fprintf(stderr, "tarvex: %.*s\n", static_cast<int>(line.size()), line.data());
    std::fflush(stderr);
}

void QtProcess::Terminate(int exitCode) {
    // Leaves every nested loop (a pause or a wait may be running) and ends the program.
    QCoreApplication::exit(exitCode);
    // The zero-delay timer ends the process outright if it is still running at the next pass of an
    // event loop.
    QTimer::singleShot(0, [exitCode] { std::exit(exitCode); });
}

bool QtProcess::ClaimSingleInstance() {
    return posix::ClaimInstanceLock("tarvex-table");
}

void ReadScreenSize(LayoutState& layout) {
    if (const char* wanted = std::getenv("TARVEX_SCREEN")) {
        int width = 0;
        int height = 0;
        // TARVEX_SCREEN as WIDTHxHEIGHT, say 1024x768, overrides the primary screen; a malformed
        // or non-positive value falls back to it, and with no screen the layout keeps its size.
        if (std::sscanf(wanted, "%dx%d", &width, &height) == 2 && width > 0 && height > 0) {
            layout.screenWidth = width;
            layout.screenHeight = height;
            return;
        }
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        layout.screenWidth = screen->size().width();
        layout.screenHeight = screen->size().height();
    }
}

bool WindowInbox::Register(const std::string& title) {
    // Registering the current title again is a no-op while the endpoint is open.
    if (title == title_ && endpoint_.Descriptor() >= 0) return true;
    // The old notifier goes before the endpoint is reopened; if Open fails, the inbox is left with
    // no notifier and its old title.
    notifier_.reset();
    if (!endpoint_.Open(title)) return false;
    title_ = title;
    notifier_ = std::make_unique<QSocketNotifier>(endpoint_.Descriptor(), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Drain(); });
    return true;
}

void WindowInbox::Drain() {
    // One notification may cover several datagrams, so reading goes on until none waits.
    while (const auto message = endpoint_.Receive()) {
        link_.Deliver([&](Client& c) { OnWindowMessage(c, *message); });
    }
}
int QtRandom::Below(int n) {
    // bounded(n) gives 0 to n-1, so Below(6) gives 0 to 5; n below 2 always gives 0.
    return n < 2 ? 0 : static_cast<int>(QRandomGenerator::global()->bounded(n));
}

}  // namespace tarvex::qt
