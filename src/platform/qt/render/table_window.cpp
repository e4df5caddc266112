#include "platform/qt/render/table_window.hpp"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <tuple>

#include "app/client.hpp"
#include "app/events.hpp"
#include "platform/qt/qt_ports.hpp"
#include "platform/qt/render/scene_painter.hpp"

namespace tarvex::qt {

TableWindow::TableWindow(Client& client, CoreLink& link) : client_(client), link_(link) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    SyncWithScene();
}

void TableWindow::SyncWithScene() {
    const SceneWindow& scene = client_.scene.table;
    const QSize wanted(static_cast<int>(scene.width), static_cast<int>(scene.height));
    if (size() != wanted) setFixedSize(wanted);
    if (scene.minimized != isMinimized()) {
        if (scene.minimized) showMinimized();
        else showNormal();
    }
    update();
}

void TableWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintSceneWindow(painter, client_.scene.table);
}

TableWindow::Hit TableWindow::TopmostAt(double x, double y) const {
    Hit best;
    int bestZ = 0;
    for (const ElementFamily& family : client_.scene.table.Families()) {
        for (std::size_t i = 0; i < family.items.size(); ++i) {
            const Element& e = family.items[i];
            if (!e.visible || x < e.left || y < e.top || x >= e.left + e.width || y >= e.top + e.height) continue;
            // Later families and later elements cover earlier ones at the same z.
            if (best.family == nullptr || e.z >= bestZ) {
                best = Hit{family.name.c_str(), static_cast<int>(i)};
                bestZ = e.z;
            }
        }
    }
    return best;
}

void TableWindow::Send(InputEvent event) {
    link_.Deliver([&](Client& c) { OnInput(c, event); });
    SyncWithScene();
}

namespace {

int ModifiersOf(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

}  // namespace

void TableWindow::mousePressEvent(QMouseEvent* event) {
    const QPointF p = event->position();
    const Hit hit = TopmostAt(p.x(), p.y());
    InputEvent input;
    input.kind = event->button() == Qt::RightButton ? InputKind::RightClick : InputKind::Click;
    input.element = hit.family != nullptr ? hit.family : "";
    input.index = hit.index;
    input.x = p.x();
    input.y = p.y();
    input.modifiers = ModifiersOf(event->modifiers());
    Send(std::move(input));
}

void TableWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPointF p = event->position();
    const Hit hit = TopmostAt(p.x(), p.y());
    InputEvent input;
    input.kind = InputKind::DoubleClick;
    input.element = hit.family != nullptr ? hit.family : "";
    input.index = hit.index;
    input.x = p.x();
    input.y = p.y();
    Send(std::move(input));
}

void TableWindow::mouseMoveEvent(QMouseEvent* event) {
    const QPointF p = event->position();
    const Hit hit = TopmostAt(p.x(), p.y());
    InputEvent input;
    input.kind = InputKind::MouseMove;
    input.element = hit.family != nullptr ? hit.family : "";
    input.index = hit.index;
    input.x = p.x();
    input.y = p.y();
    Send(std::move(input));
}

void TableWindow::keyPressEvent(QKeyEvent* event) {
    InputEvent input;
    input.kind = InputKind::KeyDown;
    input.key = event->key();
    input.modifiers = ModifiersOf(event->modifiers());
    Send(std::move(input));
}

void TableWindow::closeEvent(QCloseEvent* event) {
    // Closing is the core's decision (the exit dialog); the window only reports the wish.
    event->ignore();
    InputEvent input;
    input.kind = InputKind::WindowClose;
    Send(std::move(input));
}

}  // namespace tarvex::qt
