#pragma once
// The Shell port on Qt: the desktop's URL handlers and a detached process start, with every
// argument passed as its own string. Where the desktop has no web browser (a bare X server, a
// machine without one installed), a web page opens in a window of our own, with the browser the
// web panel uses; a page is then never asked for in vain.
#include <memory>
#include <string>

#include "platform/ports/shell.hpp"

class QWidget;
class QUrl;

namespace tarvex::qt {

class WebBrowser;

class QtShell : public Shell {
  public:
    QtShell();
    ~QtShell() override;
    QtShell(const QtShell&) = delete;
    QtShell& operator=(const QtShell&) = delete;

    bool OpenAddress(const std::string& address) override;
    bool OpenFolder(const std::string& path) override;
    bool StartProgram(const std::string& program,
                      const std::vector<std::string>& arguments) override;

    // Whether the desktop names a web browser to hand pages to.
    static bool DesktopHasBrowser();
    // The window of our own that shows pages, once one was opened (for tests).
    QWidget* PageWindow() const { return window_.get(); }

  private:
    bool OpenInOwnWindow(const QUrl& url);
    std::unique_ptr<QWidget> window_;
    std::unique_ptr<WebBrowser> browser_;
};

}  // namespace tarvex::qt
