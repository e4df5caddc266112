#include "platform/qt/render/floating_windows.hpp"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>

#include "app/client.hpp"
#include "app/events.hpp"
#include "platform/qt/qt_ports.hpp"
#include "platform/qt/render/scene_painter.hpp"

namespace tarvex::qt {

FloatingWindow::FloatingWindow(Client& client, CoreLink& link, std::string name)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), client_(client), link_(link), name_(std::move(name)) {
    setWindowTitle(QString::fromStdString(name_));
    // Dialogs are drawn 200/255 opaque where the window system supports it.
    setWindowOpacity(200.0 / 255.0);
}

const SceneWindow* FloatingWindow::Scene() const { return client_.scene.FindFloating(name_); }

void FloatingWindow::Sync(const SceneWindow& scene) {
    if (!scene.visible) {
        if (isVisible()) hide();
        return;
    }
    const QRect wanted(static_cast<int>(scene.left), static_cast<int>(scene.top), static_cast<int>(scene.width),
                       static_cast<int>(scene.height));
    if (geometry() != wanted) setGeometry(wanted);
    const bool onTop = (windowFlags() & Qt::WindowStaysOnTopHint) != 0;
    if (onTop != scene.onTop) setWindowFlag(Qt::WindowStaysOnTopHint, scene.onTop);
    if (!isVisible()) show();
    raise();
    update();
}

void FloatingWindow::paintEvent(QPaintEvent*) {
    if (const SceneWindow* scene = Scene()) {
        QPainter painter(this);
        PaintSceneWindow(painter, *scene);
    }
}

void FloatingWindow::mousePressEvent(QMouseEvent* event) {
    const SceneWindow* scene = Scene();
    if (scene == nullptr) return;
    const QPointF p = event->position();
    InputEvent input;
    input.kind = event->button() == Qt::RightButton ? InputKind::RightClick : InputKind::Click;
    input.window = name_;
    input.x = p.x();
    input.y = p.y();
    int bestZ = 0;
    bool found = false;
    for (const ElementFamily& family : scene->Families()) {
        for (std::size_t i = 0; i < family.items.size(); ++i) {
            const Element& e = family.items[i];
            if (!e.visible || p.x() < e.left || p.y() < e.top || p.x() >= e.left + e.width ||
                p.y() >= e.top + e.height) {
                continue;
            }
            if (!found || e.z >= bestZ) {
                input.element = family.name;
                input.index = static_cast<int>(i);
                bestZ = e.z;
                found = true;
            }
        }
    }
    link_.Deliver([&](Client& c) { OnInput(c, input); });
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
