// The yardstick of the match benchmark: a plain Qt window of the table's size that paints one
// solid fill and idles. Its idle CPU, memory and time to the first frame are what the client's
// figures are set against.
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

constexpr int kWidth = 1024;  // the table window's size
constexpr int kHeight = 768;

class BareWindow : public QWidget {
  public:
    BareWindow() {
        setWindowTitle("bare window");
        setFixedSize(kWidth, kHeight);
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.fillRect(event->rect(), QColor(0x1e, 0x5a, 0x3c));
        if (firstFramePainted_) return;
        firstFramePainted_ = true;
        // The same start-up measurement as the client's: end once the first frame is painted.
        if (qEnvironmentVariableIsSet("TARVEX_EXIT_AFTER_FIRST_FRAME")) {
            std::fprintf(stderr, "first frame painted\n");
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
    }

  private:
    bool firstFramePainted_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    BareWindow window;
    window.show();
    return app.exec();
}
