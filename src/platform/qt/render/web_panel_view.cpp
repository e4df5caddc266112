/*
 * Makes the web panel's browser the first time a valid web page is asked for, by resolving the
 * plug-in's entry point, and remembers when the plug-in is missing. Each page load the browser
 * reports goes to the core as a WebBrowser1 input event. Sync keeps the widget on the scene
 * element.
 */
#include "platform/qt/render/web_panel_view.hpp"

#include <QUrl>
#include <QWidget>

#include <cstdio>

#include "app/events.hpp"
#include "core/client.hpp"
#include "platform/qt/plugin_entry.hpp"
#include "platform/qt/qt_ports.hpp"
#include "platform/qt/render/web_browser.hpp"
#include "ui/scene_names.hpp"

namespace tarvex::qt {

WebPanelView::~WebPanelView() = default;

bool WebPanelView::Created() const {
    return view_ != nullptr;
}

void WebPanelView::ReportLoad(bool ok) {
    ++loadsReported_;
    InputEvent input;
    input.kind = ok ? InputKind::WebPageComplete : InputKind::WebNavigationError;
    input.element = names::kWebBrowser1;
    link_.Deliver([&](Client& c) { OnInput(c, input); });
}

bool WebPanelView::Create() {
    // After one failed resolve the plug-in is not tried again, so each later Navigate just reports
    // a failed load.
    if (pluginMissing_) return false;
    std::string problem;
    const auto create = reinterpret_cast<CreateWebBrowserFunction>(
        ResolvePluginEntry(kWebBrowserPlugin, kCreateWebBrowserSymbol, &problem));
    if (create == nullptr) {
        // Without its browser the panel stays hidden for the run, as after a failed page.
        pluginMissing_ = true;
        std::fprintf(stderr, "tarvex-table: no web panel: %s\n", problem.c_str());
        return false;
    }
    // The callback captures this, so the browser's load results reach ReportLoad on this view.
    browser_.reset(create(&parent_, [this](bool ok) { ReportLoad(ok); }));
    view_ = browser_->Widget();
    // Hidden until Sync or SetVisible shows it.
    view_->hide();
    return true;
}

void WebPanelView::Navigate(const std::string& address) {
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    // The core only asks for web pages; the browser is told nothing else either way.
    if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https")) return;
    if (view_ == nullptr && !Create()) {
        ReportLoad(false);
        return;
    }
    browser_->Load(url);
}

void WebPanelView::SetVisible(bool visible) {
    if (view_ != nullptr) view_->setVisible(visible);
}

void WebPanelView::Sync(const Element& element, double tableLeft, double tableTop) {
    if (view_ == nullptr) return;
    // Element coordinates are table-relative; adding the table's offset places the widget in the
    // parent, and toRect rounds to whole pixels.
    view_->setGeometry(
        QRectF(element.left + tableLeft, element.top + tableTop, element.width, element.height)
            .toRect());
    if (element.visible != view_->isVisible()) view_->setVisible(element.visible);
    if (element.visible) view_->raise();
}

}  // namespace tarvex::qt
