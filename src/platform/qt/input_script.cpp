/*
 * Plays scripted input commands, read from a named pipe, on the table or on a floating window. The
 * constructor makes and opens the pipe, and a socket notifier calls ReadAvailable whenever bytes
 * arrive; it collects them in pending_ and hands each complete line to Play. Play picks the
 * target, a window found through lookup_ for "@NAME" or else the table shifted by the layout's
 * table origin, and PlayOn turns the verb into Qt key or mouse events delivered at once with
 * sendEvent.
 */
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

// A press goes to the real child widget under the point (the chat line, a list) as the window
// system would deliver it, and gives it the focus the same way.
void SendMouse(QWidget& window, QEvent::Type type, QPointF inWindow, Qt::MouseButton button) {
    // childAt takes window coordinates; the event is then mapped into the child's own, so a point
    // (100, 50) over a child placed at (80, 40) arrives at (20, 10).
    QWidget* child = window.childAt(inWindow.toPoint());
    QWidget& target = child != nullptr ? *child : window;
    const QPointF at = child != nullptr ? QPointF(child->mapFrom(&window, inWindow)) : inWindow;
    // Qt gives the focus on a click only for the window system's own presses.
    if (type == QEvent::MouseButtonPress && (target.focusPolicy() & Qt::ClickFocus))
        target.setFocus(Qt::MouseFocusReason);
    // A release or move carries no held buttons, since the button is already up; a press or double
    // click holds just the one button.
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
    if (name == "Backspace") return Qt::Key_Backspace;
    // A single letter or digit gives its upper-case code point, which equals Qt's key code for A-Z
    // and 0-9, so "a" and "A" both give Qt::Key_A; anything else gives 0, which the callers
    // reject.
    if (name.size() == 1 && name.at(0).isLetterOrNumber()) return name.at(0).toUpper().unicode();
    return 0;
}

}  // namespace

InputScript::InputScript(QWidget& table, const LayoutState& layout, const QString& path)
    : table_(table), layout_(layout) {
    if (path.isEmpty()) return;
    const QByteArray file = path.toLocal8Bit();
    // EEXIST lets a pipe left from an earlier run be used again.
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
        // The descriptor is non-blocking, so the loop ends once the pipe is drained (read fails)
        // instead of waiting.
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n <= 0) break;
        pending_.append(buffer, static_cast<qsizetype>(n));
    }
    qsizetype end;
    // Complete lines are taken off the front; for "click 1 2\nmo" one command plays and "mo" waits
    // for its newline.
    while ((end = pending_.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(pending_.left(end)).trimmed();
        pending_.remove(0, end + 1);
        if (!line.isEmpty() && !Play(line))
            std::fprintf(stderr, "input script: cannot play \"%s\"\n", line.toUtf8().constData());
    }
}

bool InputScript::Play(const QString& line) {
    if (line.startsWith('@')) {
        const qsizetype space = line.indexOf(' ');
        if (space < 0 || !lookup_) return false;
        // The name runs from after '@' to the first space: "@chat type hi" looks up "chat" and
        // plays "type hi" in that window's own pixels, with no offset.
        QWidget* window = lookup_(line.mid(1, space - 1).toStdString());
        if (window == nullptr || !window->isVisible()) return false;
        return PlayOn(*window, QPointF(), line.mid(space + 1).trimmed());
    }
    // With tableLeft 10 and tableTop 20, "click 5 5" lands at (15, 25) in the table window.
    return PlayOn(table_, QPointF(layout_.tableLeft, layout_.tableTop), line);
}

bool InputScript::PlayOn(QWidget& target, QPointF offset, const QString& line) {
    const QStringList words = line.split(' ', Qt::SkipEmptyParts);
    if (words.isEmpty()) return false;
    const QString& verb = words.at(0);
    // Keys go where a keyboard's would: the focused widget of the target's window.
    QWidget* focused = target.window()->focusWidget();
    QWidget& keyTarget = focused != nullptr && focused->isVisible() ? *focused : target;
    if (verb == "type") {
        // The text is the raw rest of the line after the first space, keeping the inner spaces
        // that the split into words dropped.
        const QString text = line.mid(line.indexOf(' ') + 1);
        if (line.indexOf(' ') < 0 || text.isEmpty()) return false;
        // Each code point becomes one press and release with Key_unknown and the character as the
        // event's text, so widgets take it as typed text.
        for (const uint codePoint : text.toUcs4()) {
            const QString character =
                QString::fromUcs4(reinterpret_cast<const char32_t*>(&codePoint), 1);
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
            QApplication::sendEvent(&keyTarget, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
            QApplication::sendEvent(&keyTarget, &release);
        }
        return true;
    }
    if (verb == "key" || verb == "alt") {
        const int key = words.size() == 2 ? KeyOf(words.at(1)) : 0;
        if (key == 0) return false;
        SendKey(keyTarget, key, verb == "alt" ? Qt::AltModifier : Qt::NoModifier);
        return true;
    }
    if (words.size() != 3) return false;
    bool okX = false;
    bool okY = false;
    const double x = words.at(1).toDouble(&okX);
    const double y = words.at(2).toDouble(&okY);
    if (!okX || !okY) return false;
    const QPointF at(x + offset.x(), y + offset.y());
    if (verb == "move") {
        SendMouse(target, QEvent::MouseMove, at, Qt::NoButton);
    } else if (verb == "click" || verb == "rclick") {
        const Qt::MouseButton button = verb == "click" ? Qt::LeftButton : Qt::RightButton;
        SendMouse(target, QEvent::MouseMove, at, Qt::NoButton);
        SendMouse(target, QEvent::MouseButtonPress, at, button);
        SendMouse(target, QEvent::MouseButtonRelease, at, button);
    } else if (verb == "dclick") {
        // Follows Qt's own order for a double click: press, release, double-click event, release.
        SendMouse(target, QEvent::MouseButtonPress, at, Qt::LeftButton);
        SendMouse(target, QEvent::MouseButtonRelease, at, Qt::LeftButton);
        SendMouse(target, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
        SendMouse(target, QEvent::MouseButtonRelease, at, Qt::LeftButton);
    } else {
        return false;
    }
    return true;
}

}  // namespace tarvex::qt
