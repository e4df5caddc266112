/*
 * Opens web addresses, folders and programs for the core through the desktop. OpenAddress accepts
 * only well-formed http and https addresses, hands them to the desktop when a browser is found and
 * falls back to a window of its own. That window and its browser are made on first use from the
 * plugin's creation function and reused for every later page. The destructor releases the browser
 * before the window that holds its widget.
 */
#include "platform/qt/qt_shell.hpp"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

#include "platform/qt/plugin_entry.hpp"
#include "platform/qt/render/web_browser.hpp"

namespace tarvex::qt {
namespace {

// The page window gets this size only when it is first made; later pages keep whatever size the
// window has.
constexpr int kPageWidth = 960;
constexpr int kPageHeight = 700;

}  // namespace

QtShell::QtShell() = default;

QtShell::~QtShell() {
    // The browser's widget lives in the window; the browser goes first.
    browser_.reset();
    window_.reset();
}

bool QtShell::DesktopHasBrowser() {
    const char* browser = std::getenv("BROWSER");
    // Any non-empty BROWSER value counts, without checking that it names a program that exists.
    if (browser != nullptr && *browser != '\0') return true;
    // Debian names the installed browser x-www-browser; the rest are the usual ones by name.
    for (const char* program : {"x-www-browser", "firefox", "firefox-esr", "chromium",
                                "chromium-browser", "google-chrome", "epiphany", "konqueror"}) {
        // findExecutable searches PATH, and the first name found ends the search.
        if (!QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty()) return true;
    }
    return false;
}

bool QtShell::OpenAddress(const std::string& address) {
    // StrictMode refuses what is not a well-formed address instead of guessing at it.
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    if (!url.isValid()) return false;
    const QString scheme = url.scheme();
    // A relative address, with an empty scheme, or a file: or mailto: address returns false here
    // and never reaches the desktop handler.
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return false;
    // If the desktop fails to open the page, the page still goes to the own window.
    if (DesktopHasBrowser() && QDesktopServices::openUrl(url)) return true;
    return OpenInOwnWindow(url);
}

bool QtShell::OpenInOwnWindow(const QUrl& url) {
    // A failed plugin lookup leaves both pointers null, so the next address tries the lookup
    // again.
    if (browser_ == nullptr) {
        std::string problem;
        const auto create = reinterpret_cast<CreateWebBrowserFunction>(
            ResolvePluginEntry(kWebBrowserPlugin, kCreateWebBrowserSymbol, &problem));
        if (create == nullptr) {
            std::fprintf(stderr, "tarvex-table: no browser for %s: %s\n",
                         url.toString().toUtf8().constData(), problem.c_str());
            return false;
        }
        window_ = std::make_unique<QWidget>();
        window_->resize(kPageWidth, kPageHeight);
        auto* layout = new QVBoxLayout(window_.get());
        layout->setContentsMargins(0, 0, 0, 0);
        browser_.reset(create(window_.get(), [](bool) {}));
        layout->addWidget(browser_->Widget());
    }
    // There is one page window, so a new address replaces the shown page and brings the window
    // forward.
    window_->setWindowTitle(url.toString());
    browser_->Load(url);
    window_->show();
    window_->raise();
    window_->activateWindow();
    return true;
}

bool QtShell::OpenFolder(const std::string& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

bool QtShell::StartProgram(const std::string& program, const std::vector<std::string>& arguments) {
    QStringList list;
    for (const std::string& a : arguments) list << QString::fromStdString(a);
    // Each argument is passed as its own string, so spaces in it are never split apart; false
    // means the program could not be started.
    return QProcess::startDetached(QString::fromStdString(program), list);
}

}  // namespace tarvex::qt
