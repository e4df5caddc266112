#pragma once
// Stops text carets blinking after a while without typing, as desktop toolkits do, so that a
// table waiting with its chat field focused does not repaint it twice a second for nobody. A key,
// a click or a change of focus sets them blinking again.
#include <QObject>
#include <QTimer>

namespace tarvex::qt {

class CaretRest : public QObject {
  public:
    static constexpr int kRestMs = 10000;
    // Watches the whole application's input from construction on.
    CaretRest();
    ~CaretRest() override;
    CaretRest(const CaretRest&) = delete;
    CaretRest& operator=(const CaretRest&) = delete;

    bool Resting() const { return resting_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Rest();

    QTimer timer_;
    int flashTime_;  // the desktop's blink, given back on waking
    bool resting_ = false;
};

}  // namespace tarvex::qt
