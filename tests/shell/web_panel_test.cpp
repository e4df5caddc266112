// The web panel's real browser against a page served on loopback: a page that loads shows the
// view over the bird picture, a navigation error hides it for the run, and only web addresses
// are ever loaded.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWidget>

#include <functional>

#include "app/events.hpp"
#include "fakes.hpp"
#include "platform/qt/qt_ports.hpp"
#include "platform/qt/qt_shell.hpp"
#include "platform/qt/render/table_window.hpp"
#include "platform/qt/render/web_panel_view.hpp"
#include "ui/web_panel.hpp"
#include "ui/window_layout.hpp"
#include "wait_for.hpp"

namespace tarvex {
namespace {

// A one-page web server on 127.0.0.1 that answers every request with the same small page.
class LoopbackPage {
  public:
    LoopbackPage() {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray request = socket->readAll();
                    if (!request.startsWith("GET ")) return;
                    // The browser may ask for a site icon too; only the page itself counts.
                    if (request.startsWith("GET /panel.html ")) ++requests;
                    const QByteArray body = "<html><body>公告</body></html>";
                    socket->write(
                        "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
                        "Connection: close\r\nContent-Length: " +
                        QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    std::string Address() const {
        return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + "/panel.html";
    }
    int requests = 0;  // of the panel page

  private:
    QTcpServer server_;
};

// Lets the event loop run until the condition holds or the browser has had long enough.
bool RunUntil(const std::function<bool()>& done) {
    return WaitFor(done, 60000);
}

class WebPanelTest : public ::testing::Test {
  protected:
    WebPanelTest() {
        c.layout.screenWidth = 1280;
        c.layout.screenHeight = 1024;
        AdaptWindowToScreen(c);
        LayOutTable(c);
        LayOutTableControls(c);
        c.ports.web = &web;
        window.SetWebPanel(&web);
        link.Attach(&c, [this] { window.SyncWithScene(); });
        window.SyncWithScene();
    }
    ~WebPanelTest() override { link.Attach(nullptr, {}); }

    // The browser comes from the plug-in; the table knows it only as a widget.
    QWidget* Browser() const { return web.BrowserWidget(); }

    testing::Harness h;
    Client& c = h.c();
    qt::CoreLink link;
    qt::TableWindow window{c, link};
    qt::WebPanelView web{window, link};
};

TEST_F(WebPanelTest, APageThatLoadsShowsTheViewOverTheBird) {
    LoopbackPage page;
    EXPECT_FALSE(web.Created()) << "no browser before a page is asked for";
    OpenWebPanel(c, page.Address());
    ASSERT_TRUE(web.Created());
    const Element& view = c.scene.table.At("WebBrowser1");
    const Element& bird = c.scene.table.At("Bird");
    ASSERT_TRUE(RunUntil([&] { return web.LoadsReported() == 1; }))
        << "the page never finished loading";
    EXPECT_GT(view.z, bird.z);
    EXPECT_TRUE(view.visible);
    EXPECT_EQ(page.requests, 1);
    EXPECT_FALSE(c.web.WebViewFailed);
    QWidget* browser = Browser();
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->isVisible());
    // Two pixels in from the bird's corner, in the table area at (8, 20) of the framed window.
    EXPECT_EQ(browser->geometry(),
              QRectF(bird.left + 2 + 8, bird.top + 2 + 20, view.width, view.height).toRect());
}

TEST_F(WebPanelTest, ANavigationErrorHidesTheViewForTheRun) {
    std::string refused;
    {
        LoopbackPage closed;  // the port is free again once the server is gone
        refused = closed.Address();
    }
    OpenWebPanel(c, refused);
    ASSERT_TRUE(RunUntil([&] { return c.web.WebViewFailed != kClear; })) << "no error event";
    QWidget* browser = Browser();
    ASSERT_NE(browser, nullptr);
    EXPECT_FALSE(browser->isVisible());
    EXPECT_FALSE(c.scene.table.At("WebBrowser1").visible);

    // A later page-complete, or a later address, does not bring it back.
    InputEvent complete;
    complete.kind = InputKind::WebPageComplete;
    complete.element = "WebBrowser1";
    OnInput(c, complete);
    LoopbackPage page;
    OpenWebPanel(c, page.Address());
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    EXPECT_FALSE(browser->isVisible());
    EXPECT_EQ(page.requests, 0);
}

TEST_F(WebPanelTest, OnlyWebAddressesAreLoaded) {
    for (const char* address : {"file:///etc/hostname", "javascript:alert(1)", "about:blank",
                                "ftp://127.0.0.1/", "data:text/html,<b>x</b>", "http//x", ""}) {
        web.Navigate(address);
        OpenWebPanel(c, address);
        EXPECT_FALSE(web.Created()) << address;
    }
    EXPECT_EQ(Browser(), nullptr);
}

// A page asked of the shell (the rules page) on a machine without a desktop browser opens in a
// window of our own with the panel's browser, and is really fetched; only web addresses are.
TEST(PageWindow, WithoutADesktopBrowserAPageOpensInAWindowOfOurOwn) {
    if (qt::QtShell::DesktopHasBrowser()) GTEST_SKIP() << "this machine has a desktop browser";
    qt::QtShell shell;
    EXPECT_FALSE(shell.OpenAddress("file:///etc/hostname"));
    EXPECT_EQ(shell.PageWindow(), nullptr);
    LoopbackPage page;
    ASSERT_TRUE(shell.OpenAddress(page.Address()));
    ASSERT_NE(shell.PageWindow(), nullptr);
    EXPECT_TRUE(shell.PageWindow()->isVisible());
    EXPECT_TRUE(RunUntil([&] { return page.requests > 0; })) << "the page was never fetched";
    // A second page uses the same window.
    QWidget* window = shell.PageWindow();
    ASSERT_TRUE(shell.OpenAddress(page.Address()));
    EXPECT_EQ(shell.PageWindow(), window);
}

}  // namespace
}  // namespace tarvex
