#include "platform/qt/render/floating_windows.hpp"

#include <QCloseEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "app/client.hpp"
#include "app/events.hpp"
#include "platform/qt/qt_ports.hpp"
#include "platform/qt/render/scene_painter.hpp"
#include "ui/hit_test.hpp"

namespace tarvex::qt {

FloatingWindow::FloatingWindow(Client& client, CoreLink& link, std::string name)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint),
      client_(client),
      link_(link),
      name_(std::move(name)) {
    setWindowTitle(QString::fromStdString(name_));
    // Dialogs are drawn 200/255 opaque where the window system supports it.
    setWindowOpacity(200.0 / 255.0);
    setMouseTracking(true);
}

const SceneWindow* FloatingWindow::Scene() const {
    return client_.scene.FindFloating(name_);
}

void FloatingWindow::Sync(const SceneWindow& scene) {
    if (!scene.visible) {
        if (isVisible()) hide();
        return;
    }
    const QRect wanted(static_cast<int>(scene.left), static_cast<int>(scene.top),
                       static_cast<int>(scene.width), static_cast<int>(scene.height));
    if (geometry() != wanted) setGeometry(wanted);
    const bool onTop = (windowFlags() & Qt::WindowStaysOnTopHint) != 0;
    if (onTop != scene.onTop) setWindowFlag(Qt::WindowStaysOnTopHint, scene.onTop);
    // Raised when it appears; afterwards the player's own stacking of the windows stands.
    if (!isVisible()) {
        show();
        raise();
    }
    update();
}

void FloatingWindow::paintEvent(QPaintEvent*) {
    if (const SceneWindow* scene = Scene()) {
        QPainter painter(this);
        PaintSceneWindow(painter, *scene);
    }
}

InputEvent FloatingWindow::PointerEvent(InputKind kind, QPointF at) const {
    InputEvent input;
    input.kind = kind;
    input.window = name_;
    input.x = at.x();
    input.y = at.y();
    if (const SceneWindow* scene = Scene()) {
        const ElementHit hit = TopmostAt(*scene, at.x(), at.y());
        if (hit.family != nullptr) {
            input.element = *hit.family;
            input.index = hit.index;
        }
    }
    return input;
}

void FloatingWindow::Send(const InputEvent& input) {
    link_.Deliver([&](Client& c) { OnInput(c, input); });
}

void FloatingWindow::mousePressEvent(QMouseEvent* event) {
    InputEvent input = PointerEvent(InputKind::MouseDown, event->position());
    input.button = event->button() == Qt::LeftButton    ? kLeftButton
                   : event->button() == Qt::RightButton ? kRightButton
                                                        : kMiddleButton;
    pressedFamily_ = input.element;
    pressedIndex_ = input.index;
    Send(input);
}

void FloatingWindow::mouseReleaseEvent(QMouseEvent* event) {
    InputEvent input = PointerEvent(InputKind::MouseUp, event->position());
    input.button = event->button() == Qt::LeftButton    ? kLeftButton
                   : event->button() == Qt::RightButton ? kRightButton
                                                        : kMiddleButton;
    Send(input);
    // A click is a press and a release on the same element (or both on the bare window).
    if (pressedIndex_ >= 0 && input.element == pressedFamily_ && input.index == pressedIndex_) {
        input.kind = event->button() == Qt::RightButton ? InputKind::RightClick : InputKind::Click;
        Send(input);
    }
    pressedIndex_ = -1;
}

void FloatingWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    Send(PointerEvent(InputKind::DoubleClick, event->position()));
}

void FloatingWindow::mouseMoveEvent(QMouseEvent* event) {
    Send(PointerEvent(InputKind::MouseMove, event->position()));
}

void FloatingWindow::keyPressEvent(QKeyEvent* event) {
    InputEvent input;
    input.kind = InputKind::KeyDown;
    input.window = name_;
    input.key = event->key();
    Send(input);
}

bool FloatingWindow::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const InputEvent hit = PointerEvent(InputKind::MouseMove, help->pos());
        const SceneWindow* scene = Scene();
        QString tip;
        if (scene != nullptr && !hit.element.empty()) {
            tip = QString::fromStdString(
                scene->At(hit.element, static_cast<std::size_t>(hit.index)).tooltip);
        }
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), PlainTooltip(tip), this);
        return true;
    }
    return QWidget::event(event);
}

void FloatingWindow::closeEvent(QCloseEvent* event) {
    // The core decides what is open; the window only reports the wish.
    event->ignore();
    InputEvent input;
    input.kind = InputKind::WindowClose;
    input.window = name_;
    link_.Deliver([&](Client& c) { OnInput(c, input); });
}

void FloatingWindows::Sync() {
    for (const SceneWindow& scene : client_.scene.floating) {
        auto& widget = windows_[scene.Name()];
        if (!widget) {
            if (!scene.visible) continue;
            widget = std::make_unique<FloatingWindow>(client_, link_, scene.Name());
        }
        widget->Sync(scene);
    }
}

}  // namespace tarvex::qt
