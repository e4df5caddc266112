#pragma once
// Top-level widgets for the scene's floating windows (dialogs): shown, placed and painted as
// the scene says; clicks go back to the core with the window's name.
#include <QWidget>

#include <map>
#include <memory>
#include <string>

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
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    const SceneWindow* Scene() const;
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
