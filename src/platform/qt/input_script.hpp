#pragma once
// A scripted pointer and keyboard for unattended runs: with TARVEX_INPUT_SCRIPT=<path> the table
// program reads one command per line from the named pipe at <path> and plays it on the table
// window as real Qt mouse and key events, so a test clicks exactly where a player would and the
// renderer's own hit-testing decides what was clicked.
//
//   click X Y     left press and release at (X, Y) in table-area pixels (the snapshot's units)
//   rclick X Y    the same with the right button
//   dclick X Y    a double click
//   move X Y      the pointer moves there
//   key NAME      a key press and release: Escape, F1, Return, Backspace, or a single letter
//   alt KEY       the key with Alt held
//   type TEXT     the rest of the line (UTF-8) typed character by character, as key events
//                 with text
//
// Keys and typed text go to the widget that has the focus (the chat line, once it has it), and
// from there, as with a real keyboard, to the window when the widget does not take them. A
// command may start with "@NAME " to aim at the floating window NAME instead (its own pixels).
//
// A line that cannot be read is reported on standard error and skipped.
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>

class QSocketNotifier;
class QWidget;

namespace tarvex {
struct LayoutState;
}

namespace tarvex::qt {

class InputScript : public QObject {
  public:
    // Opens (and creates, when missing) the pipe; does nothing when the path is empty.
    InputScript(QWidget& table, const LayoutState& layout, const QString& path);
    ~InputScript() override;
    InputScript(const InputScript&) = delete;
    InputScript& operator=(const InputScript&) = delete;

    // Plays one command line; false when it could not be read.
    bool Play(const QString& line);
    // How "@NAME" finds a floating window's widget (nullptr while it has none).
    void SetWindowLookup(std::function<QWidget*(const std::string&)> lookup) {
        lookup_ = std::move(lookup);
    }

  private:
    void ReadAvailable();

    bool PlayOn(QWidget& target, QPointF offset, const QString& line);

    QWidget& table_;
    std::function<QWidget*(const std::string&)> lookup_;
    const LayoutState& layout_;
    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    QByteArray pending_;
};

}  // namespace tarvex::qt
