#pragma once
// Top-level widgets for the scene's floating windows (dialogs): shown, placed and painted as
// the scene says; clicks go back to the core with the window's name. Lists are real list
// widgets (wheel and scroll bar scroll them) and typed-text elements real text fields, laid over
// the painted window at their elements' rectangles; the core still decides what is selected.
#include <QImage>
#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/qt/render/picture_store.hpp"
#include "platform/qt/render/window_drag.hpp"
#include "ui/input_event.hpp"
#include "ui/paint_list.hpp"

class QLineEdit;
class QListWidget;

namespace tarvex {

struct Client;
struct Element;
class SceneWindow;

namespace qt {

class CoreLink;

class FloatingWindow : public QWidget {
  public:
    // With an owner (the table window) the window belongs to it: the window system keeps it
    // above the owner and minimises it with it.
    FloatingWindow(Client& client, CoreLink& link, std::string name, PictureStore& pictures,
                   QWidget* owner = nullptr);
    void Sync(const SceneWindow& scene);
    // A picture from outside the scene drawn in the place of the window's display element
    // (a zoom window's video); only that place is repainted.
    void SetLiveImage(const QImage& image);

    // The real widget of a list or text element, or nullptr (for tests).
    QListWidget* ListWidget(const std::string& family, int index) const;
    QLineEdit* TextField(const std::string& family, int index) const;

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    using Key = std::pair<std::string, int>;  // family name and index
    struct List {
        QListWidget* view = nullptr;
        std::vector<std::string> lines;  // what the widget holds, to refill only on change
        int lastReportedTop = 0;
    };

    const SceneWindow* Scene() const;
    // An input event of this window, for one of its elements or (no key) the window itself.
    InputEvent EventOf(InputKind kind, const Key& key = {"", 0}) const;
    // An input event for the element on top under the point (none: the window itself).
    InputEvent PointerEvent(InputKind kind, QPointF at) const;
    void Send(const InputEvent& input);
    void SyncWidgets(const SceneWindow& scene);
    void SyncList(List& list, const Element& e);
    void SyncField(QLineEdit& field, const Element& e);
    // Opacity and, for a shaped window, its shape.
    void SyncLook(const SceneWindow& scene);
    List& MakeList(const Key& key);
    QLineEdit& MakeField(const Key& key);
    void ShowTooltip(QPoint at, QPoint globalAt);

    Client& client_;
    CoreLink& link_;
    std::string name_;
    PictureStore& pictures_;
    std::map<Key, List> lists_;
    std::map<Key, QLineEdit*> fields_;
    WindowDrag drag_;
    std::string pressedFamily_;
    int pressedIndex_ = -1;
    bool syncing_ = false;
    PaintList painted_;        // what the last sync saw: only changes since then are repainted
    PaintList scratch_;        // the list being built, kept for its storage
    std::string maskPicture_;  // the shape the window was cut to, and at which size
    QSize maskSize_;
    QImage shapeArt_;  // a shaped window's picture at that size, painted as its background
    QImage live_;      // the display's last picture, if any
};

class FloatingWindows {
  public:
    FloatingWindows(Client& client, CoreLink& link, QWidget* owner = nullptr)
        : client_(client), link_(link), owner_(owner) {}
    // Brings every floating widget in line with its scene window.
    void Sync();
    // The last picture of the named window's display, kept for a window not made yet.
    void SetLiveImage(const std::string& window, const QImage& image);
    // Puts the shown windows back in front after their owner was raised over them.
    void RaiseShown();
    // The widget of a floating window once it has been shown, else nullptr (for tests).
    FloatingWindow* Find(const std::string& name) const;

  private:
    Client& client_;
    CoreLink& link_;
    QWidget* owner_;
    PictureStore pictures_;
    std::map<std::string, std::unique_ptr<FloatingWindow>> windows_;
    std::map<std::string, QImage> live_;
};

}  // namespace qt
}  // namespace tarvex
