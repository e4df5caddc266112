/*
 * Lets carets stop blinking after kRestMs without input by setting the application's cursor flash
 * time to zero, and restores the desktop's value on the next key, click, focus change or input
 * method event. The application-wide event filter restarts the single-shot timer on each of these,
 * so Rest runs only after an unbroken quiet spell.
 */
#include "platform/qt/caret_rest.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QStyleHints>

namespace tarvex::qt {

CaretRest::CaretRest() : flashTime_(QGuiApplication::styleHints()->cursorFlashTime()) {
    timer_.setSingleShot(true);
    timer_.setInterval(kRestMs);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Rest(); });
    QCoreApplication::instance()->installEventFilter(this);
    timer_.start();
}

CaretRest::~CaretRest() {
    // Gives the desktop's flash time back if this object goes away while the carets are resting.
    if (resting_) QGuiApplication::styleHints()->setCursorFlashTime(flashTime_);
}

void CaretRest::Rest() {
    resting_ = true;
    // A flash time of zero leaves every caret shown and still; the line edits stop their timers.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
}

bool CaretRest::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::FocusIn:
        case QEvent::InputMethod:
            if (resting_) {
                resting_ = false;
                QGuiApplication::styleHints()->setCursorFlashTime(flashTime_);
            }
            timer_.start();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tarvex::qt
