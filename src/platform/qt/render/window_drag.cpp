#include "platform/qt/render/window_drag.hpp"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace tarvex::qt {

void WindowDrag::Arm(const QWidget& window, QPointF globalPress) {
    state_ = State::Armed;
    press_ = globalPress;
    windowAtPress_ = window.pos();
}

bool WindowDrag::Follow(QWidget& window, QPointF globalNow) {
    if (state_ == State::Idle) return false;
    const QPointF travel = globalNow - press_;
    if (state_ == State::Armed) {
        if (travel.manhattanLength() < QApplication::startDragDistance()) return false;
        // The window system drags the window as if its caption had been pressed; without a
        // window manager that offers this (a bare X server), the window follows the pointer.
        QWindow* handle = window.windowHandle();
        state_ = handle != nullptr && handle->startSystemMove() ? State::System : State::Following;
    }
    if (state_ == State::Following) window.move(windowAtPress_ + travel.toPoint());
    return true;
}

bool WindowDrag::End() {
    const bool started = Started();
    state_ = State::Idle;
    return started;
}

}  // namespace tarvex::qt
