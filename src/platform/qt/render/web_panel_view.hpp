#pragma once
// The web panel's browser: a QWebEngineView made only when the first page is asked for, so the
// browser engine costs nothing at start-up. Its load results go back to the core as input.
#include <QPointer>

#include <string>

#include "platform/ports/web_view.hpp"

class QWebEngineView;
class QWidget;

namespace tarvex {

struct Client;
struct Element;

namespace qt {

class CoreLink;

class WebPanelView : public WebView {
  public:
    WebPanelView(QWidget& parent, CoreLink& link) : parent_(parent), link_(link) {}
    ~WebPanelView() override;

    void Navigate(const std::string& address) override;
    void SetVisible(bool visible) override;
    // Follows the scene's WebBrowser1 element (place, size, visibility); tableLeft/Top shift
    // the table area into the window.
    void Sync(const Element& element, double tableLeft, double tableTop);
    bool Created() const;

  private:
    void Create();
    QWidget& parent_;
    CoreLink& link_;
    QPointer<QWebEngineView> view_;
};

}  // namespace qt
}  // namespace tarvex
