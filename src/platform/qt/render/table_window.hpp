#pragma once
// Paints the core's table scene and turns mouse and keys into core input events. It decides
// nothing itself: hits go to the topmost element, the core answers.
#include <QCursor>
#include <QPixmap>
#include <QRectF>
#include <QRegion>
#include <QSize>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/qt/render/frame_painter.hpp"
#include "platform/qt/render/picture_store.hpp"
#include "platform/qt/render/window_drag.hpp"
#include "ui/input_event.hpp"
#include "ui/paint_list.hpp"

class QLineEdit;

namespace tarvex {

struct Client;

namespace qt {

class CoreLink;
class WebPanelView;

class TableWindow : public QWidget {
  public:
    TableWindow(Client& client, CoreLink& link);
    ~TableWindow() override;

    // Brings the widget in line with the scene's window state (size, place, minimised, the
    // chat line, the frame's requests).
    void SyncWithScene();
    // The web panel's browser, kept on the WebBrowser1 element.
    void SetWebPanel(WebPanelView* web) { web_ = web; }
    // Run after the window raised itself, so the dialogs it owns come back over it.
    void SetAfterRaise(std::function<void()> afterRaise) { afterRaise_ = std::move(afterRaise); }
    // Runs once, after the first frame is on screen: for start-up work that can wait for it.
    void SetAfterFirstFrame(std::function<void()> after) { afterFirstFrame_ = std::move(after); }
    // The decoded pictures this window paints with.
    PictureStore& Pictures() { return pictures_; }
    // What the last sync asked to repaint: empty when the event changed nothing.
    const QRegion& LastRepaint() const { return lastRepaint_; }
    // Paint events handled so far (the benchmark counts repaints with it).
    std::uint64_t PaintCount() const { return paintCount_; }
    // The chat line's real text field (for tests and focus handling).
    QLineEdit* ChatField() const { return chat_; }
    // A picture that is not the scene's, drawn in an element's place while the element is
    // visible: a video display's last frame. A new one repaints just that element; the scene's
    // own changes (the pane shown or hidden) repaint as always. A null image takes it away.
    void SetLiveImage(std::string_view family, std::size_t index, const QImage& image);

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // What the cached background depends on; any change rebuilds it.
    struct BackgroundKey {
        QSize size;
        QRectF tableArea;
        bool reduced = false;
        bool framePainted = false;
        std::size_t framePieces = 0;
        bool operator==(const BackgroundKey&) const = default;
    };
    BackgroundKey CurrentBackgroundKey() const;
    // Asks for a repaint of what changed since the last sync, and of nothing when nothing did.
    void RequestRepaint();
    void RebuildBackground();
    InputEvent PointerEvent(InputKind kind, QPointF at) const;
    void Send(InputEvent event);
    void SyncChatField();
    void UpdateCursor(const InputEvent& hit);
    // A minimise the window system did not carry out (an X server without a window manager
    // leaves the window on screen): the table is then not minimised, and the core hears so.
    void CheckMinimised();

    Client& client_;
    CoreLink& link_;
    PictureStore pictures_;
    DesignLookup design_;
    QLineEdit* chat_ = nullptr;
    WebPanelView* web_ = nullptr;
    std::function<void()> afterRaise_;
    std::function<void()> afterFirstFrame_;
    QCursor handCursor_;
    WindowDrag drag_;
    std::string pressedFamily_;
    int pressedIndex_ = -1;
    bool syncing_ = false;
    bool firstFramePainted_ = false;
    QTimer* minimiseCheck_ = nullptr;
    PaintList painted_;
    PaintList scratch_;  // the list being built, kept for its storage
    QPixmap background_;
    QRegion lastRepaint_;
    BackgroundKey backgroundKey_;
    std::uint64_t paintCount_ = 0;
    struct Live {
        std::string family;
        std::size_t index;
        QImage image;
    };
    std::vector<Live> live_;
};

// The custom pointer shown over the local hand: a small white hand with a dark outline.
QCursor MakeHandCursor();

}  // namespace qt
}  // namespace tarvex
