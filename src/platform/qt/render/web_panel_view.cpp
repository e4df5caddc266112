#include "platform/qt/render/web_panel_view.hpp"

#include <QUrl>
#include <QWebEngineView>

#include <unistd.h>

#include "app/events.hpp"
#include "core/client.hpp"
#include "platform/qt/qt_ports.hpp"
#include "ui/scene_names.hpp"

namespace tarvex::qt {

WebPanelView::~WebPanelView() {
    delete view_.data();
}

bool WebPanelView::Created() const {
    return view_ != nullptr;
}

void WebPanelView::Create() {
    // The browser engine cannot sandbox itself when run as root and would refuse to start.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    view_ = new QWebEngineView(&parent_);
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    view_->hide();
    QObject::connect(view_, &QWebEngineView::loadFinished, view_, [this](bool ok) {
        InputEvent input;
        input.kind = ok ? InputKind::WebPageComplete : InputKind::WebNavigationError;
        input.element = names::kWebBrowser1;
        link_.Deliver([&](Client& c) { OnInput(c, input); });
    });
}

void WebPanelView::Navigate(const std::string& address) {
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    // The core only asks for web pages; the browser is told nothing else either way.
    if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https")) return;
    if (view_ == nullptr) Create();
    view_->load(url);
}

void WebPanelView::SetVisible(bool visible) {
    if (view_ != nullptr) view_->setVisible(visible);
}

void WebPanelView::Sync(const Element& element, double tableLeft, double tableTop) {
    if (view_ == nullptr) return;
    view_->setGeometry(
        QRectF(element.left + tableLeft, element.top + tableTop, element.width, element.height)
            .toRect());
    if (element.visible != view_->isVisible()) view_->setVisible(element.visible);
    if (element.visible) view_->raise();
}

}  // namespace tarvex::qt
