/*
 * Filters key presses in line edits and reports each key and caret position before the field acts
 * on it.
 */
#include "platform/qt/render/chat_keys.hpp"

#include <QKeyEvent>
#include <QLineEdit>

namespace tarvex::qt {

bool ChatKeyReporter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (field == nullptr) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    report_(key->key(), field->cursorPosition());
    // Swallowing Return and Enter keeps the field from acting on them.
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

}  // namespace tarvex::qt
