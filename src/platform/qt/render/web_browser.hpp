#pragma once
// The browser behind the web panel, as the table sees it. The real one (QtWebEngine) lives in a
// plug-in, libtarvex-webview.so beside the program, loaded when the first page is asked for:
// until then neither the browser engine nor the GL stack it pulls in is mapped.
#include <QUrl>

#include <functional>

class QWidget;

namespace tarvex::qt {

class WebBrowser {
  public:
    virtual ~WebBrowser() = default;
    // The browser's widget, a child of the parent it was made with.
    virtual QWidget* Widget() = 0;
    virtual void Load(const QUrl& url) = 0;
};

// What the plug-in exports, by this name, with C linkage.
using CreateWebBrowserFunction = WebBrowser* (*)(QWidget* parent,
                                                 std::function<void(bool ok)> loadFinished);
inline constexpr char kWebBrowserPlugin[] = "tarvex-webview";
inline constexpr char kCreateWebBrowserSymbol[] = "TarvexCreateWebBrowser";

}  // namespace tarvex::qt
