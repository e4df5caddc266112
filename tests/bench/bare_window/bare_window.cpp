// The yardstick of the match benchmark: a plain Qt window of the table's size that paints one
// solid fill and idles. Its idle CPU, memory and time to the first frame are what the client's
// figures are set against.
//
// Paced (TARVEX_BARE_WAKE_MS=N), it wakes every N ms instead, as often as the client woke during
// a hand; with TARVEX_BARE_REPAINT=1 each wake also repaints one tile-sized rectangle. That is the
// least any Qt program pays for waking and painting at the client's pace on this machine.
//
// With TARVEX_BARE_TEXT=1 it also draws one line of the table's Chinese text, so its first frame
// includes what any Qt program pays for its first text: the font database and the fallback font.
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

constexpr int kWidth = 1024;  // the table window's size
constexpr int kHeight = 768;
constexpr QRect kTile(480, 600, 40, 60);  // about one tile of the local hand

class BareWindow : public QWidget {
  public:
    BareWindow() : text_(qEnvironmentVariableIntValue("TARVEX_BARE_TEXT") != 0) {
        setWindowTitle("bare window");
        setFixedSize(kWidth, kHeight);
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.fillRect(event->rect(), QColor(0x1e, 0x5a, 0x3c));
        if (shade_ > 0) painter.fillRect(kTile, QColor(0xe0, 0xe0, 0xd0 - shade_ % 64));
        if (text_) {
            painter.setPen(Qt::white);
            painter.drawText(QRect(40, 60, 200, 24), Qt::AlignLeft | Qt::AlignVCenter,
                             QStringLiteral("剩余 78 张"));
        }
        if (firstFramePainted_) return;
        firstFramePainted_ = true;
        // The same start-up measurement as the client's: end once the first frame is painted.
        if (qEnvironmentVariableIsSet("TARVEX_EXIT_AFTER_FIRST_FRAME")) {
            std::fprintf(stderr, "first frame painted\n");
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
    }

  public:
    void RepaintTile() {
        ++shade_;
        update(kTile);
    }

  private:
    const bool text_;
    bool firstFramePainted_ = false;
    int shade_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    BareWindow window;
    window.show();
    QTimer pace;
    const int wakeMs = qEnvironmentVariableIntValue("TARVEX_BARE_WAKE_MS");
    if (wakeMs > 0) {
        const bool repaint = qEnvironmentVariableIntValue("TARVEX_BARE_REPAINT") != 0;
        pace.setTimerType(Qt::PreciseTimer);
        QObject::connect(&pace, &QTimer::timeout, [&] {
            if (repaint) window.RepaintTile();
        });
        pace.start(wakeMs);
    }
    return app.exec();
}
