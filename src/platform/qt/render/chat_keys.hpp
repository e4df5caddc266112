#pragma once
// Reports every key pressed in a text field, with the caret's place, before the field acts on it
// (a Backspace is reported while the text still holds the character it deletes). Enter is the
// report's alone: the field neither handles it nor passes it on.
#include <QObject>

#include <functional>

namespace tarvex::qt {

class ChatKeyReporter : public QObject {
  public:
    using Report = std::function<void(int key, int cursor)>;
    ChatKeyReporter(QObject* parent, Report report) : QObject(parent), report_(std::move(report)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Report report_;
};

}  // namespace tarvex::qt
