#include "platform/qt/input_script.hpp"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSocketNotifier>
#include <QWidget>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>

#include "ui/layout_state.hpp"

namespace tarvex::qt {
namespace {

void SendMouse(QWidget& target, QEvent::Type type, QPointF at, Qt::MouseButton button) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove
                                      ? Qt::NoButton
                                      : Qt::MouseButtons(button);
    QMouseEvent event(type, at, target.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&target, &event);
}

void SendKey(QWidget& target, int key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(&target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(&target, &release);
}

int KeyOf(const QString& name) {
    if (name == "Escape") return Qt::Key_Escape;
    if (name == "F1") return Qt::Key_F1;
    if (name == "Return") return Qt::Key_Return;
    if (name == "Alt") return Qt::Key_Alt;
    if (name.size() == 1 && name.at(0).isLetterOrNumber()) return name.at(0).toUpper().unicode();
    return 0;
}

}  // namespace

InputScript::InputScript(QWidget& table, const LayoutState& layout, const QString& path)
    : table_(table), layout_(layout) {
    if (path.isEmpty()) return;
    const QByteArray file = path.toLocal8Bit();
    if (::mkfifo(file.constData(), 0600) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "input script: cannot make %s\n", file.constData());
        return;
    }
    // Opened for writing too, so the pipe never reads as closed between two writers.
    fd_ = ::open(file.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
        std::fprintf(stderr, "input script: cannot open %s\n", file.constData());
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, this,
                     [this] { ReadAvailable(); });
}

InputScript::~InputScript() {
    notifier_.reset();
    if (fd_ >= 0) ::close(fd_);
}

void InputScript::ReadAvailable() {
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n <= 0) break;
        pending_.append(buffer, static_cast<qsizetype>(n));
    }
    qsizetype end;
    while ((end = pending_.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(pending_.left(end)).trimmed();
        pending_.remove(0, end + 1);
        if (!line.isEmpty() && !Play(line))
            std::fprintf(stderr, "input script: cannot play \"%s\"\n", line.toUtf8().constData());
    }
}

bool InputScript::Play(const QString& line) {
    const QStringList words = line.split(' ', Qt::SkipEmptyParts);
    const QString& verb = words.at(0);
    if (verb == "key" || verb == "alt") {
        const int key = words.size() == 2 ? KeyOf(words.at(1)) : 0;
        if (key == 0) return false;
        SendKey(table_, key, verb == "alt" ? Qt::AltModifier : Qt::NoModifier);
        return true;
    }
    if (words.size() != 3) return false;
    bool okX = false;
    bool okY = false;
    const double x = words.at(1).toDouble(&okX);
    const double y = words.at(2).toDouble(&okY);
    if (!okX || !okY) return false;
    const QPointF at(x + layout_.tableLeft, y + layout_.tableTop);
    if (verb == "move") {
        SendMouse(table_, QEvent::MouseMove, at, Qt::NoButton);
    } else if (verb == "click" || verb == "rclick") {
        const Qt::MouseButton button = verb == "click" ? Qt::LeftButton : Qt::RightButton;
        SendMouse(table_, QEvent::MouseMove, at, Qt::NoButton);
        SendMouse(table_, QEvent::MouseButtonPress, at, button);
        SendMouse(table_, QEvent::MouseButtonRelease, at, button);
    } else if (verb == "dclick") {
        SendMouse(table_, QEvent::MouseButtonPress, at, Qt::LeftButton);
        SendMouse(table_, QEvent::MouseButtonRelease, at, Qt::LeftButton);
        SendMouse(table_, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
        SendMouse(table_, QEvent::MouseButtonRelease, at, Qt::LeftButton);
    } else {
        return false;
    }
    return true;
}

}  // namespace tarvex::qt
