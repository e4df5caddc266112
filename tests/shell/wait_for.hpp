#pragma once
// Lets the event loop run until the condition holds or the time is up; true when it holds.
#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

namespace tarvex {

inline bool WaitFor(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

}  // namespace tarvex
