#pragma once
// The web panel's browser: made only when the first page is asked for, from the browser plug-in
// (web_browser.hpp), so the browser engine costs nothing until then. Its load results go back to
// the core as input; a plug-in that cannot be loaded reads as a page that failed.
#include <QPointer>

#include <memory>
#include <string>

#include "platform/ports/web_view.hpp"
#include "platform/qt/render/web_browser.hpp"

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
    // The browser's widget once made (for tests), and how many page loads it has reported.
    QWidget* BrowserWidget() const { return view_; }
    int LoadsReported() const { return loadsReported_; }

  private:
    bool Create();
    void ReportLoad(bool ok);
    QWidget& parent_;
    CoreLink& link_;
    std::unique_ptr<WebBrowser> browser_;
    QPointer<QWidget> view_;  // the browser's widget; gone with the table window at the end
    bool pluginMissing_ = false;
    int loadsReported_ = 0;
};

}  // namespace qt
}  // namespace tarvex
