#pragma once
// Moving a top-level window by a press and drag inside it, once the core has asked for it. The
// move starts when the pointer has travelled a little, so a click or a double-click on the same
// spot (a list row) stays a click. The window system's own move is used where it offers one;
// elsewhere the window follows the pointer.
#include <QPoint>
#include <QPointF>

class QWidget;

namespace tarvex::qt {

class WindowDrag {
  public:
    // A left press at the global point that the core wants to drag the window from.
    void Arm(const QWidget& window, QPointF globalPress);
    // Pointer motion with the button held. True once the drag has started: the motion belongs
    // to the drag, and the press is no longer a click.
    bool Follow(QWidget& window, QPointF globalNow);
    // The button came up (or the press was lost): the drag is over. True when it had started.
    bool End();
    bool Started() const { return state_ == State::Following || state_ == State::System; }

  private:
    enum class State { Idle, Armed, Following, System };
    State state_ = State::Idle;
    QPointF press_;
    QPoint windowAtPress_;
};

}  // namespace tarvex::qt
