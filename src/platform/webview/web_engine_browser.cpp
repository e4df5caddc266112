// The web panel's browser plug-in: a QWebEngineView behind the table's WebBrowser interface.
// Built as its own module so that the table maps QtWebEngine only when a page is first shown.
#include <QPointer>
#include <QWebEngineView>

#include <unistd.h>

#include "platform/qt/render/web_browser.hpp"

// The engine's own start-up step, which programs linked with it run before the application
// object exists; exported by QtWebEngineCore.
namespace QtWebEngineCore {
Q_DECL_IMPORT void initialize();  // NOLINT(readability-identifier-naming): the engine's name
}  // namespace QtWebEngineCore

namespace {

class WebEngineBrowser final : public tarvex::qt::WebBrowser {
  public:
    WebEngineBrowser(QWidget* parent, std::function<void(bool)> loadFinished)
        : view_(new QWebEngineView(parent)) {
        view_->setContextMenuPolicy(Qt::NoContextMenu);
        QObject::connect(view_, &QWebEngineView::loadFinished, view_,
                         [done = std::move(loadFinished)](bool ok) { done(ok); });
    }
    // The view is a child of the table window: whichever goes first takes it down.
    ~WebEngineBrowser() override { delete view_.data(); }
    WebEngineBrowser(const WebEngineBrowser&) = delete;
    WebEngineBrowser& operator=(const WebEngineBrowser&) = delete;

    QWidget* Widget() override { return view_; }
    void Load(const QUrl& url) override { view_->load(url); }

  private:
    QPointer<QWebEngineView> view_;
};

}  // namespace

extern "C" Q_DECL_EXPORT tarvex::qt::WebBrowser* TarvexCreateWebBrowser(
    QWidget* parent, std::function<void(bool)> loadFinished) {
    // The browser engine cannot sandbox itself when run as root and would refuse to start.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    // Loaded after the application object exists, the engine did not get to make its shared GL
    // context at start (asking for one then would have mapped the GL stack for a browser the
    // player may never open); it is made now, once, before the first view.
    static const bool initialised = [] {
        QtWebEngineCore::initialize();
        return true;
    }();
    (void)initialised;
    return new WebEngineBrowser(parent, std::move(loadFinished));
}
