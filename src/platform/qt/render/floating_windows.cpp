#include "platform/qt/render/floating_windows.hpp"

#include <QBitmap>
#include <QCloseEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/events.hpp"
#include "core/client.hpp"
#include "platform/qt/qt_ports.hpp"
#include "platform/qt/render/scene_painter.hpp"
#include "ui/hit_test.hpp"

namespace tarvex::qt {
namespace {

constexpr int kReturnKey = 13;

int ButtonOf(Qt::MouseButton b) {
    return b == Qt::LeftButton ? kLeftButton : b == Qt::RightButton ? kRightButton : kMiddleButton;
}

QColor ColourOf(std::uint32_t rgb) {
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

QRect RectOf(const Element& e) {
    return QRectF(e.left, e.top, e.width, e.height).toRect();
}

QFont FontOf(const QWidget& widget, const Element& e) {
    QFont font = widget.font();
    font.setPointSizeF(std::max(1.0, e.fontSize));
    return font;
}

// The dialog picture of the window designs nearest the window's size, stretched under it.
const char* DialogArtFor(double width, double height) {
    if (width <= 320 && height <= 180) return "dialog_small";
    if (width <= 420 && height <= 320) return "dialog_medium";
    return "dialog_large";
}

}  // namespace

FloatingWindow::FloatingWindow(Client& client, CoreLink& link, std::string name,
                               PictureStore& pictures, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint),
      client_(client),
      link_(link),
      name_(std::move(name)),
      pictures_(pictures) {
    setWindowTitle(QString::fromStdString(name_));
    // Dialogs are drawn 200/255 opaque where the window system supports it.
    setWindowOpacity(200.0 / 255.0);
    setMouseTracking(true);
}

const SceneWindow* FloatingWindow::Scene() const {
    return client_.scene.FindFloating(name_);
}

QListWidget* FloatingWindow::ListWidget(const std::string& family, int index) const {
    const auto it = lists_.find(Key{family, index});
    return it == lists_.end() ? nullptr : it->second.view;
}

QLineEdit* FloatingWindow::TextField(const std::string& family, int index) const {
    const auto it = fields_.find(Key{family, index});
    return it == fields_.end() ? nullptr : it->second;
}

void FloatingWindow::Sync(const SceneWindow& scene) {
    if (syncing_) return;
    syncing_ = true;
    if (!scene.visible) {
        drag_.End();
        if (isVisible()) hide();
    } else {
        const QRect wanted(static_cast<int>(scene.left), static_cast<int>(scene.top),
                           static_cast<int>(scene.width), static_cast<int>(scene.height));
        if (geometry() != wanted) setGeometry(wanted);
        const bool onTop = (windowFlags() & Qt::WindowStaysOnTopHint) != 0;
        if (onTop != scene.onTop) setWindowFlag(Qt::WindowStaysOnTopHint, scene.onTop);
        SyncWidgets(scene);
        SyncLook(scene);
        // Raised when it appears or when the core asks; otherwise the player's own stacking of
        // the windows stands.
        if (!isVisible()) {
            show();
            raise();
        }
        if (SceneWindow* own = client_.scene.FindFloating(name_); own && own->raiseRequested) {
            own->raiseRequested = false;
            raise();
        }
        // Showing and resizing repaint the window by themselves; otherwise only what changed.
        FillPaintList(scratch_, scene);
        const PaintChanges changes = ChangesBetween(painted_, scratch_);
        if (changes.whole)
            update();
        else
            update(RepaintRegion(changes));
        std::swap(painted_, scratch_);
    }
    syncing_ = false;
}

void FloatingWindow::SyncLook(const SceneWindow& scene) {
    const double opacity = std::clamp(scene.opacity, 0, 255) / 255.0;
    if (std::abs(windowOpacity() - opacity) > 0.002) setWindowOpacity(opacity);
    if (scene.shapePicture.empty() || (scene.shapePicture == maskPicture_ && size() == maskSize_))
        return;
    // A shaped window (a speech bubble) never takes the focus from the table.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    const QImage& natural = pictures_.Design(scene.shapePicture);
    if (natural.isNull()) return;
    // Stretched without smoothing, so that the key stays exact at the outline and the cut edge
    // and the painted edge agree; the window paints this same picture.
    QImage shape = natural.convertToFormat(QImage::Format_RGB32);
    if (shape.size() != size())
        shape = shape.scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // The picture's corner colour is the key: those pixels are cut out of the window. In the
    // mask image they are the set pixels (MaskInColor), which a bitmap takes as the pixels left
    // out; MaskOutColor would keep only the key and cut the bubble itself away.
    setMask(QBitmap::fromImage(shape.createMaskFromColor(shape.pixel(0, 0), Qt::MaskInColor)));
    shapeArt_ = std::move(shape);
    maskPicture_ = scene.shapePicture;
    maskSize_ = size();
}

FloatingWindow::List& FloatingWindow::MakeList(const Key& key) {
    List& list = lists_[key];
    auto* view = new QListWidget(this);
    list.view = view;
    // Over the window's own picture: no frame, no background, rows of the core's row height so
    // that the core's row arithmetic and the widget agree; one scroll step is one row.
    view->setFrameShape(QFrame::NoFrame);
    view->setAutoFillBackground(false);
    view->viewport()->setAutoFillBackground(false);
    view->setFocusPolicy(Qt::NoFocus);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->setUniformItemSizes(true);
    view->setTextElideMode(Qt::ElideNone);
    view->setSpacing(0);
    view->setMouseTracking(true);
    view->viewport()->setMouseTracking(true);
    // Presses, releases, double-clicks and moves on the rows go to the core as the window's own
    // input; the core selects rows and keeps the lists in step. Wheel and scroll bar stay the
    // list's, and the new top row is reported.
    view->viewport()->installEventFilter(this);
    QObject::connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this,
                     [this, key](int top) {
                         auto it = lists_.find(key);
                         if (syncing_ || it == lists_.end() || top == it->second.lastReportedTop)
                             return;
                         it->second.lastReportedTop = top;
                         InputEvent input = EventOf(InputKind::ListScrolled, key);
                         input.row = top;
                         Send(input);
                     });
    return list;
}

QLineEdit& FloatingWindow::MakeField(const Key& key) {
    auto* field = new QLineEdit(this);
    fields_[key] = field;
    field->setFrame(false);
    field->setMaxLength(200);
    QObject::connect(field, &QLineEdit::textEdited, this, [this, key](const QString& text) {
        InputEvent input = EventOf(InputKind::TextChanged, key);
        input.text = text.toStdString();
        Send(input);
    });
    QObject::connect(field, &QLineEdit::returnPressed, this, [this, key] {
        InputEvent input = EventOf(InputKind::KeyDown, key);
        input.key = kReturnKey;
        Send(input);
    });
    return *field;
}

void FloatingWindow::SyncList(List& list, const Element& e) {
    QListWidget& view = *list.view;
    bool relayout = false;
    const QRect rect = RectOf(e);
    if (view.geometry() != rect) {
        view.setGeometry(rect);
        relayout = true;
    }
    const QFont font = FontOf(view, e);
    if (view.font() != font) view.setFont(font);
    QPalette palette = view.palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Window, Qt::transparent);
    palette.setColor(QPalette::Text, ColourOf(e.colour));
    palette.setColor(QPalette::Highlight, QColor(30, 80, 160));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    if (view.palette() != palette) view.setPalette(palette);
    if (list.lines != e.lines) {
        view.clear();
        for (const std::string& line : e.lines) {
            // Item text is shown as the characters it holds, never read as markup.
            auto* item = new QListWidgetItem(QString::fromStdString(line), &view);
            item->setSizeHint(QSize(1, static_cast<int>(kListRowHeight)));
        }
        list.lines = e.lines;
        relayout = true;
    }
    // The scroll range follows the rows at once, so the top row can be set right away.
    if (relayout) view.doItemsLayout();
    const int selected = e.selectedRow >= 0 && e.selectedRow < view.count() ? e.selectedRow : -1;
    if (view.currentRow() != selected || (selected >= 0 && !view.item(selected)->isSelected())) {
        if (selected < 0) {
            view.selectionModel()->clear();
        } else {
            view.setCurrentRow(selected, QItemSelectionModel::ClearAndSelect);
        }
    }
    QScrollBar& bar = *view.verticalScrollBar();
    if (bar.value() != e.topRow) bar.setValue(e.topRow);
    list.lastReportedTop = bar.value();
    if (view.isEnabled() != e.enabled) view.setEnabled(e.enabled);
    view.setVisible(e.visible);
}

void FloatingWindow::SyncField(QLineEdit& field, const Element& e) {
    const QRect rect = RectOf(e);
    if (field.geometry() != rect) field.setGeometry(rect);
    const QString text = QString::fromStdString(e.text);
    if (field.text() != text) field.setText(text);  // setText never interprets markup
    const QFont font = FontOf(field, e);
    if (field.font() != font) field.setFont(font);
    if (field.isEnabled() != e.enabled) field.setEnabled(e.enabled);
    field.setVisible(e.visible);
}

void FloatingWindow::SyncWidgets(const SceneWindow& scene) {
    for (const ElementFamily& family : scene.Families()) {
        for (std::size_t i = 0; i < family.items.size(); ++i) {
            const Element& e = family.items[i];
            if (!e.isList && !e.editable) continue;
            const Key key{family.name, static_cast<int>(i)};
            if (e.isList) {
                auto it = lists_.find(key);
                if (it == lists_.end() && !e.visible) continue;
                SyncList(it == lists_.end() ? MakeList(key) : it->second, e);
            } else {
                auto it = fields_.find(key);
                if (it == fields_.end() && !e.visible) continue;
                SyncField(it == fields_.end() ? MakeField(key) : *it->second, e);
            }
        }
    }
}

void FloatingWindow::paintEvent(QPaintEvent* event) {
    if (const SceneWindow* scene = Scene()) {
        QPainter painter(this);
        const bool shaped = !scene->shapePicture.empty() && shapeArt_.size() == size();
        const QImage& art = shaped ? shapeArt_
                                   : pictures_.StretchedDesign(scene->shapePicture.empty()
                                                                   ? DialogArtFor(width(), height())
                                                                   : scene->shapePicture,
                                                               width(), height());
        // The window's art is its background; only the exposed part is copied and repainted.
        const QRect exposed = event->rect();
        if (art.isNull())
            painter.fillRect(exposed, QColor(22, 92, 58));
        else
            painter.drawImage(exposed, art, exposed);
        const LiveImage live{names::kVshow, 0, &live_};
        PaintSceneElements(
            painter, *scene, QPointF(), &pictures_, true, &event->region(),
            live_.isNull() ? std::span<const LiveImage>() : std::span<const LiveImage>(&live, 1));
    }
}

InputEvent FloatingWindow::EventOf(InputKind kind, const Key& key) const {
    InputEvent input;
    input.kind = kind;
    input.window = name_;
    input.element = key.first;
    input.index = key.second;
    return input;
}

InputEvent FloatingWindow::PointerEvent(InputKind kind, QPointF at) const {
    InputEvent input = EventOf(kind);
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
    drag_.End();
    InputEvent input = PointerEvent(InputKind::MouseDown, event->position());
    input.button = ButtonOf(event->button());
    pressedFamily_ = input.element;
    pressedIndex_ = input.index;
    Send(input);
    // The core asked to drag the window from this press: the move starts once the pointer moves.
    if (SceneWindow* scene = client_.scene.FindFloating(name_); scene && scene->moveRequested) {
        scene->moveRequested = false;
        if (event->button() == Qt::LeftButton) drag_.Arm(*this, event->globalPosition());
    }
}

void FloatingWindow::mouseReleaseEvent(QMouseEvent* event) {
    const bool dragged = drag_.End();
    InputEvent input = PointerEvent(InputKind::MouseUp, event->position());
    input.button = ButtonOf(event->button());
    Send(input);
    // A click is a press and a release on the same element (or both on the bare window); a
    // press that dragged the window is no click.
    if (!dragged && pressedIndex_ >= 0 && input.element == pressedFamily_ &&
        input.index == pressedIndex_) {
        input.kind = event->button() == Qt::RightButton ? InputKind::RightClick : InputKind::Click;
        Send(input);
    }
    pressedIndex_ = -1;
}

void FloatingWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    Send(PointerEvent(InputKind::DoubleClick, event->position()));
}

void FloatingWindow::mouseMoveEvent(QMouseEvent* event) {
    if ((event->buttons() & Qt::LeftButton) && drag_.Follow(*this, event->globalPosition())) return;
    Send(PointerEvent(InputKind::MouseMove, event->position()));
}

void FloatingWindow::keyPressEvent(QKeyEvent* event) {
    InputEvent input = EventOf(InputKind::KeyDown);
    input.key = event->key();
    Send(input);
}

void FloatingWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // Moved by the player (the window system's move or the window following the pointer): the
    // scene takes the new place, so the next sync does not put the window back.
    const SceneWindow* scene = Scene();
    if (syncing_ || scene == nullptr || !isVisible()) return;
    if (pos() == QPoint(static_cast<int>(scene->left), static_cast<int>(scene->top))) return;
    InputEvent input = EventOf(InputKind::WindowMoved);
    input.x = pos().x();
    input.y = pos().y();
    Send(input);
}

void FloatingWindow::ShowTooltip(QPoint at, QPoint globalAt) {
    const InputEvent hit = PointerEvent(InputKind::MouseMove, at);
    const SceneWindow* scene = Scene();
    QString tip;
    if (scene != nullptr && !hit.element.empty()) {
        tip = QString::fromStdString(
            scene->At(hit.element, static_cast<std::size_t>(hit.index)).tooltip);
    }
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(globalAt, PlainTooltip(tip), this);
}

bool FloatingWindow::eventFilter(QObject* watched, QEvent* event) {
    auto* viewport = qobject_cast<QWidget*>(watched);
    if (viewport == nullptr) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: {
            // The same input the painted list gave: in the window's pixels, to the element hit.
            auto* mouse = static_cast<QMouseEvent*>(event);
            QMouseEvent inWindow(mouse->type(), viewport->mapTo(this, mouse->position()),
                                 mouse->globalPosition(), mouse->button(), mouse->buttons(),
                                 mouse->modifiers());
            if (event->type() == QEvent::MouseButtonPress) mousePressEvent(&inWindow);
            if (event->type() == QEvent::MouseButtonRelease) mouseReleaseEvent(&inWindow);
            if (event->type() == QEvent::MouseButtonDblClick) mouseDoubleClickEvent(&inWindow);
            if (event->type() == QEvent::MouseMove) mouseMoveEvent(&inWindow);
            return true;
        }
        case QEvent::ToolTip: {
            auto* help = static_cast<QHelpEvent*>(event);
            ShowTooltip(viewport->mapTo(this, help->pos()), help->globalPos());
            return true;
        }
        default:
            return false;
    }
}

bool FloatingWindow::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        ShowTooltip(help->pos(), help->globalPos());
        return true;
    }
    return QWidget::event(event);
}

void FloatingWindow::closeEvent(QCloseEvent* event) {
    // The core decides what is open; the window only reports the wish.
    event->ignore();
    const InputEvent input = EventOf(InputKind::WindowClose);
    link_.Deliver([&](Client& c) { OnInput(c, input); });
}

void FloatingWindows::Sync() {
    for (const SceneWindow& scene : client_.scene.floating) {
        auto& widget = windows_[scene.Name()];
        if (!widget) {
            if (!scene.visible) continue;
            widget =
                std::make_unique<FloatingWindow>(client_, link_, scene.Name(), pictures_, owner_);
            if (const auto live = live_.find(scene.Name()); live != live_.end())
                widget->SetLiveImage(live->second);
        }
        widget->Sync(scene);
    }
}

void FloatingWindow::SetLiveImage(const QImage& image) {
    live_ = image;
    const SceneWindow* scene = Scene();
    const ElementFamily* display = scene == nullptr ? nullptr : scene->FindFamily(names::kVshow);
    if (display == nullptr || display->items.empty()) return;
    const Element& e = display->items.front();
    update(QRectF(e.left, e.top, e.width, e.height).toAlignedRect().adjusted(-1, -1, 1, 1));
}

void FloatingWindows::SetLiveImage(const std::string& window, const QImage& image) {
    live_[window] = image;
    if (FloatingWindow* widget = Find(window)) widget->SetLiveImage(image);
}

void FloatingWindows::RaiseShown() {
    for (auto& [name, widget] : windows_) {
        if (widget && widget->isVisible()) widget->raise();
    }
}

FloatingWindow* FloatingWindows::Find(const std::string& name) const {
    const auto it = windows_.find(name);
    return it == windows_.end() ? nullptr : it->second.get();
}

}  // namespace tarvex::qt
