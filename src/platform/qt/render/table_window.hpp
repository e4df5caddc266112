#pragma once
// Paints the core's table scene and turns mouse and keys into core input events. It decides
// nothing itself.
#include <QWidget>

#include <vector>

#include "ui/input_event.hpp"

namespace tarvex {

struct Client;
struct Element;
class SceneWindow;

namespace qt {

class CoreLink;

class TableWindow : public QWidget {
public:
    TableWindow(Client& client, CoreLink& link);

    // Brings the widget in line with the scene's window state (size, minimised).
    void SyncWithScene();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct Hit {
        const char* family = nullptr;
        int index = 0;
    };
    Hit TopmostAt(double x, double y) const;
    void Send(InputEvent event);

    Client& client_;
    CoreLink& link_;
};

}  // namespace qt
}  // namespace tarvex
