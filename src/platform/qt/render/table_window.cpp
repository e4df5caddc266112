#include "platform/qt/render/table_window.hpp"

#include <QApplication>
#include <QCloseEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "app/events.hpp"
#include "core/client.hpp"
#include "platform/qt/qt_ports.hpp"
#include "platform/qt/render/chat_keys.hpp"
#include "platform/qt/render/scene_painter.hpp"
#include "platform/qt/render/web_panel_view.hpp"
#include "ui/hit_test.hpp"
#include "ui/paint_list.hpp"
#include "ui/scene_names.hpp"
#include "ui/window_layout.hpp"

namespace tarvex::qt {
namespace {

// How long the window system has to iconify the window before the table counts as not
// minimised; a window manager answers within a few frames.
constexpr int kMinimiseCheckMs = 1000;

int ModifiersOf(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
           (m & Qt::AltModifier ? 4 : 0);
}

int ButtonOf(Qt::MouseButton b) {
    return b == Qt::LeftButton ? kLeftButton : b == Qt::RightButton ? kRightButton : kMiddleButton;
}

}  // namespace

QCursor MakeHandCursor() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath hand;
    // Index finger up, three folded fingers, thumb to the left: the hot spot is the fingertip.
    hand.addRoundedRect(QRectF(9, 1, 5, 16), 2.5, 2.5);
    hand.addRoundedRect(QRectF(13.5, 8, 5, 10), 2.5, 2.5);
    hand.addRoundedRect(QRectF(18, 9, 5, 10), 2.5, 2.5);
    hand.addRoundedRect(QRectF(22.5, 10.5, 4.5, 9), 2.2, 2.2);
    hand.addRoundedRect(QRectF(9, 14, 18, 13), 4, 4);
    QPainterPath thumb;
    thumb.moveTo(10, 22);
    thumb.lineTo(4, 15);
    thumb.quadTo(2, 12, 5, 12);
    thumb.lineTo(11, 17);
    hand = hand.united(thumb).simplified();
    p.setPen(QPen(QColor(20, 20, 20), 1.4));
    p.setBrush(Qt::white);
    p.drawPath(hand);
    p.end();
    return QCursor(pixmap, 11, 1);
}

TableWindow::TableWindow(Client& client, CoreLink& link)
    : client_(client),
      link_(link),
      design_([this](const std::string& name) -> const QImage& { return pictures_.Design(name); }),
      handCursor_(MakeHandCursor()) {
    // The large pictures of the first frame decode meanwhile on the other core.
    const LayoutState& screen = client_.layout;
    pictures_.Prefetch({ReducedLayoutFor(screen.screenWidth, screen.screenHeight)
                            ? "table_800x600"
                            : "table_1024x768",
                        "skin"});
    // The window paints its own frame when it is larger than the table.
    setWindowFlag(Qt::FramelessWindowHint);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);

    chat_ = new QLineEdit(this);
    chat_->setFrame(false);
    chat_->setMaxLength(200);
    chat_->hide();
    QObject::connect(chat_, &QLineEdit::textEdited, this, [this](const QString& text) {
        InputEvent input;
        input.kind = InputKind::TextChanged;
        input.element = names::kChat;
        input.text = text.toStdString();
        Send(std::move(input));
    });
    // Every key goes to the core first (Enter sends, Backspace may take a private prefix away).
    chat_->installEventFilter(new ChatKeyReporter(chat_, [this](int key, int cursor) {
        InputEvent input;
        input.kind = InputKind::KeyDown;
        input.element = names::kChat;
        input.key = key;
        input.cursor = cursor;
        Send(std::move(input));
    }));
    SyncWithScene();
}

void TableWindow::SyncChatField() {
    const Element* chat = nullptr;
    if (const ElementFamily* family = client_.scene.table.FindFamily(names::kChat))
        chat = &family->items.at(0);
    if (chat == nullptr || !chat->visible) {
        chat_->hide();
        return;
    }
    // Only what changed is set: a font or a geometry set again still relays the field out.
    const LayoutState& l = client_.layout;
    const QRect rect =
        QRectF(chat->left + l.tableLeft, chat->top + l.tableTop, chat->width, chat->height)
            .toRect();
    if (chat_->geometry() != rect) chat_->setGeometry(rect);
    const QString text = QString::fromStdString(chat->text);
    if (chat_->text() != text) chat_->setText(text);  // setText never interprets markup
    if (chat_->isEnabled() != chat->enabled) chat_->setEnabled(chat->enabled);
    QFont font = chat_->font();
    font.setPointSizeF(std::max(1.0, chat->fontSize));
    if (chat_->font() != font) chat_->setFont(font);
    if (chat_->isHidden()) chat_->show();
}

void TableWindow::SyncWithScene() {
    if (syncing_) return;
    syncing_ = true;
    const SceneWindow& scene = client_.scene.table;
    const QSize wanted(static_cast<int>(scene.width), static_cast<int>(scene.height));
    if (size() != wanted) setFixedSize(wanted);
    const QString title = QString::fromStdString(scene.title);
    if (windowTitle() != title) setWindowTitle(title);
    const QPoint place(static_cast<int>(scene.left), static_cast<int>(scene.top));
    if (isVisible() && !isMinimized() && pos() != place) move(place);
    if (!scene.visible) {
        if (isVisible()) hide();
    } else if (scene.minimized) {
        if (!isVisible() || !isMinimized()) {
            showMinimized();
            // Only X11 may leave the request unanswered; elsewhere the state is the real one.
            if (QGuiApplication::platformName() == QLatin1String("xcb")) {
                if (minimiseCheck_ == nullptr) {
                    minimiseCheck_ = new QTimer(this);
                    minimiseCheck_->setSingleShot(true);
                    connect(minimiseCheck_, &QTimer::timeout, this, [this] { CheckMinimised(); });
                }
                minimiseCheck_->start(kMinimiseCheckMs);
            }
        }
    } else if (!isVisible() || isMinimized()) {
        showNormal();
        move(place);
    }
    SyncChatField();
    if (web_ != nullptr) {
        if (const ElementFamily* family = client_.scene.table.FindFamily(names::kWebBrowser1)) {
            web_->Sync(family->items.at(0), client_.layout.tableLeft, client_.layout.tableTop);
        }
    }

    WindowFrame& frame = client_.frame;
    if (frame.raiseRequested) {
        frame.raiseRequested = false;
        raise();
        activateWindow();
        if (afterRaise_) afterRaise_();
    }
    if (frame.focusChat) {
        frame.focusChat = false;
        if (chat_->isVisible() && chat_->isEnabled()) chat_->setFocus();
    }
    syncing_ = false;
    RequestRepaint();
}

TableWindow::BackgroundKey TableWindow::CurrentBackgroundKey() const {
    const LayoutState& l = client_.layout;
    return BackgroundKey{size(), QRectF(l.tableLeft, l.tableTop, l.tableWidth, l.tableHeight),
                         l.ReducedLayout, client_.frame.painted, client_.frame.pieces.size()};
}

void TableWindow::RequestRepaint() {
    const LayoutState& l = client_.layout;
    FillPaintList(scratch_, client_.scene.table, l.tableLeft, l.tableTop, &client_.frame);
    const BackgroundKey key = CurrentBackgroundKey();
    if (key != backgroundKey_) {
        // A new size, layout or frame: the cached background is built again and all repainted.
        backgroundKey_ = key;
        background_ = QPixmap();
        lastRepaint_ = rect();
    } else {
        const PaintChanges changes = ChangesBetween(painted_, scratch_);
        lastRepaint_ = changes.whole ? QRegion(rect()) : RepaintRegion(changes);
    }
    if (!lastRepaint_.isEmpty()) update(lastRepaint_);
    std::swap(painted_, scratch_);
}

void TableWindow::RebuildBackground() {
    // What never moves during a hand: the frame, the felt and the table picture.
    const qreal ratio = devicePixelRatioF();
    background_ = QPixmap(size() * ratio);
    background_.setDevicePixelRatio(ratio);
    background_.fill(QColor(60, 40, 20));
    QPainter painter(&background_);
    PaintWindowFrame(painter, client_.frame, design_);
    const LayoutState& l = client_.layout;
    const QRectF area(l.tableLeft, l.tableTop, l.tableWidth, l.tableHeight);
    painter.fillRect(area, QColor(22, 92, 58));
    const QImage& table = pictures_.Design(l.ReducedLayout ? "table_800x600" : "table_1024x768");
    if (!table.isNull()) {
        painter.setClipRect(area);
        painter.drawImage(area.topLeft(), table);
    }
}

void TableWindow::SetLiveImage(std::string_view family, std::size_t index, const QImage& image) {
    auto it = std::find_if(live_.begin(), live_.end(),
                           [&](const Live& l) { return l.family == family && l.index == index; });
    if (it == live_.end()) {
        if (image.isNull()) return;
        live_.push_back(Live{std::string(family), index, image});
        it = live_.end() - 1;
    } else {
        it->image = image;
    }
    const ElementFamily* elements = client_.scene.table.FindFamily(family);
    if (elements == nullptr || index >= elements->items.size()) return;
    const Element& e = elements->items[index];
    if (!e.visible || !isVisible()) return;
    const LayoutState& l = client_.layout;
    const QPointF origin = e.inWindowFrame ? QPointF() : QPointF(l.tableLeft, l.tableTop);
    update(QRectF(e.left + origin.x(), e.top + origin.y(), e.width, e.height)
               .toAlignedRect()
               .adjusted(-1, -1, 1, 1));
}

TableWindow::~TableWindow() {
    // How often the table was painted, for whoever measures the renderer.
    if (qEnvironmentVariableIsSet("TARVEX_PAINT_STATS"))
        std::fprintf(stderr, "table paints: %llu\n", static_cast<unsigned long long>(paintCount_));
}

void TableWindow::paintEvent(QPaintEvent* event) {
    ++paintCount_;
    if (background_.isNull()) RebuildBackground();
    QPainter painter(this);
    const QRegion& exposed = event->region();
    const qreal ratio = background_.devicePixelRatio();
    // The background is opaque: it is copied, never painted over a fill.
    for (const QRect& r : exposed) {
        painter.drawPixmap(
            r, background_,
            QRectF(r.left() * ratio, r.top() * ratio, r.width() * ratio, r.height() * ratio));
    }
    const LayoutState& l = client_.layout;
    std::vector<LiveImage> live;
    live.reserve(live_.size());
    for (const Live& picture : live_)
        live.push_back(LiveImage{picture.family, picture.index, &picture.image});
    PaintSceneElements(painter, client_.scene.table, QPointF(l.tableLeft, l.tableTop), &pictures_,
                       false, &exposed, live);
    PaintFrameButtons(painter, client_.frame, client_.scene.table, design_);
    if (!firstFramePainted_) {
        firstFramePainted_ = true;
        if (afterFirstFrame_) QTimer::singleShot(0, this, afterFirstFrame_);
        // The start-up measurement: the process ends once the first frame is on screen.
        if (qEnvironmentVariableIsSet("TARVEX_EXIT_AFTER_FIRST_FRAME")) {
            std::fprintf(stderr, "first frame painted\n");
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
    }
}

InputEvent TableWindow::PointerEvent(InputKind kind, QPointF at) const {
    const LayoutState& l = client_.layout;
    const ElementHit hit = TopmostAt(client_.scene.table, at.x(), at.y(), l.tableLeft, l.tableTop);
    InputEvent input;
    input.kind = kind;
    if (hit.family != nullptr) {
        input.element = *hit.family;
        input.index = hit.index;
        const Element& e =
            client_.scene.table.At(input.element, static_cast<std::size_t>(hit.index));
        // In the coordinates the element itself is placed in: the window's for the frame's
        // elements, the table area's for the rest.
        input.x = at.x() - (e.inWindowFrame ? 0 : l.tableLeft);
        input.y = at.y() - (e.inWindowFrame ? 0 : l.tableTop);
    } else {
        input.x = at.x() - l.tableLeft;
        input.y = at.y() - l.tableTop;
    }
    return input;
}

void TableWindow::Send(InputEvent event) {
    link_.Deliver([&](Client& c) { OnInput(c, event); });
    SyncWithScene();
}

void TableWindow::UpdateCursor(const InputEvent& hit) {
    ElementHit h;
    h.family = hit.element.empty() ? nullptr : &hit.element;
    h.index = hit.index;
    if (WantsHandCursor(client_, h))
        setCursor(handCursor_);
    else
        unsetCursor();
}

void TableWindow::mousePressEvent(QMouseEvent* event) {
    InputEvent input = PointerEvent(InputKind::MouseDown, event->position());
    input.button = ButtonOf(event->button());
    input.modifiers = ModifiersOf(event->modifiers());
    pressedFamily_ = input.element;
    pressedIndex_ = input.index;
    drag_.End();
    Send(input);
    if (client_.frame.moveRequested) {
        client_.frame.moveRequested = false;
        // The window system drags the window as if its caption had been pressed, once the
        // pointer moves (or the window follows the pointer where there is no such move).
        if (event->button() == Qt::LeftButton) drag_.Arm(*this, event->globalPosition());
        pressedIndex_ = -1;
    }
}

void TableWindow::mouseReleaseEvent(QMouseEvent* event) {
    drag_.End();
    InputEvent input = PointerEvent(InputKind::MouseUp, event->position());
    input.button = ButtonOf(event->button());
    input.modifiers = ModifiersOf(event->modifiers());
    Send(input);
    // A click is a press and a release on the same element.
    if (pressedIndex_ >= 0 && input.element == pressedFamily_ && input.index == pressedIndex_) {
        input.kind = event->button() == Qt::RightButton ? InputKind::RightClick : InputKind::Click;
        Send(input);
    }
    pressedIndex_ = -1;
}

void TableWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    InputEvent input = PointerEvent(InputKind::DoubleClick, event->position());
    input.modifiers = ModifiersOf(event->modifiers());
    pressedFamily_ = input.element;
    pressedIndex_ = input.index;
    Send(std::move(input));
}

void TableWindow::mouseMoveEvent(QMouseEvent* event) {
    if ((event->buttons() & Qt::LeftButton) && drag_.Follow(*this, event->globalPosition())) return;
    InputEvent input = PointerEvent(InputKind::MouseMove, event->position());
    input.modifiers = ModifiersOf(event->modifiers());
    UpdateCursor(input);
    Send(std::move(input));
}

void TableWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // Dragged by the player: the scene takes the new place, so the next sync keeps it there.
    const SceneWindow& scene = client_.scene.table;
    if (syncing_ || !isVisible() || isMinimized()) return;
    if (pos() == QPoint(static_cast<int>(scene.left), static_cast<int>(scene.top))) return;
    InputEvent input;
    input.kind = InputKind::WindowMoved;
    input.x = pos().x();
    input.y = pos().y();
    Send(std::move(input));
}

void TableWindow::leaveEvent(QEvent*) {
    InputEvent input;
    input.kind = InputKind::MouseLeave;
    Send(std::move(input));
}

void TableWindow::keyPressEvent(QKeyEvent* event) {
    InputEvent input;
    input.kind = InputKind::KeyDown;
    input.key = event->key();
    input.modifiers = ModifiersOf(event->modifiers());
    Send(std::move(input));
}

void TableWindow::keyReleaseEvent(QKeyEvent* event) {
    InputEvent input;
    input.kind = InputKind::KeyUp;
    input.key = event->key();
    input.modifiers = ModifiersOf(event->modifiers());
    Send(std::move(input));
}

bool TableWindow::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const InputEvent hit = PointerEvent(InputKind::MouseMove, help->pos());
        QString tip;
        if (!hit.element.empty()) {
            tip = QString::fromStdString(
                client_.scene.table.At(hit.element, static_cast<std::size_t>(hit.index)).tooltip);
        }
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), PlainTooltip(tip), this);
        return true;
    }
    return QWidget::event(event);
}

void TableWindow::CheckMinimised() {
    const QWindow* handle = windowHandle();
    if (!client_.scene.table.minimized || handle == nullptr || !handle->isExposed()) return;
    // Still on screen: no window manager iconified it. Qt's own state says minimised all the
    // same; both go back to the truth, and the core restores the table (its windows, the
    // results it held back, the web panel).
    setWindowState(windowState() & ~Qt::WindowMinimized);
    InputEvent input;
    input.kind = InputKind::WindowRestored;
    Send(std::move(input));
}

void TableWindow::changeEvent(QEvent* event) {
    // Minimised or restored by the window system: the core runs its size events.
    if (event->type() == QEvent::WindowStateChange && isVisible() && !syncing_) {
        const bool minimised = isMinimized();
        if (minimised != client_.scene.table.minimized) {
            InputEvent input;
            input.kind = minimised ? InputKind::WindowMinimised : InputKind::WindowRestored;
            Send(std::move(input));
        }
    }
    QWidget::changeEvent(event);
}

void TableWindow::closeEvent(QCloseEvent* event) {
    // Closing is the core's decision (the exit dialog); the window only reports the wish.
    event->ignore();
    InputEvent input;
    input.kind = InputKind::WindowClose;
    Send(std::move(input));
}

}  // namespace tarvex::qt
