#pragma once
// Top-level widgets for the scene's floating windows (dialogs): shown, placed and painted as
// the scene says; clicks go back to the core with the window's name.
#include <QWidget>

#include <map>
#include <memory>
#include <string>

#include "ui/input_event.hpp"

namespace tarvex {

struct Client;
class SceneWindow;

namespace qt {

class CoreLink;

class FloatingWindow : public QWidget {
  public:
    FloatingWindow(Client& client, CoreLink& link, std::string name);
    void Sync(const SceneWindow& scene);

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    const SceneWindow* Scene() const;
    // An input event for the element on top under the point (none: the window itself).
    InputEvent PointerEvent(InputKind kind, QPointF at) const;
    void Send(const InputEvent& input);
    std::string pressedFamily_;
    int pressedIndex_ = -1;
    Client& client_;
    CoreLink& link_;
    std::string name_;
};

class FloatingWindows {
  public:
    FloatingWindows(Client& client, CoreLink& link) : client_(client), link_(link) {}
    // Brings every floating widget in line with its scene window.
    void Sync();

  private:
    Client& client_;
    CoreLink& link_;
    std::map<std::string, std::unique_ptr<FloatingWindow>> windows_;
};

}  // namespace qt
}  // namespace tarvex
