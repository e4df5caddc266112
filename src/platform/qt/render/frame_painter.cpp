/*
 * Paints the table window's self-drawn frame. PaintWindowFrame copies each skin piece's source
 * rectangle into its target, or fills the target with brown when no "skin" design exists.
 * PaintFrameButtons draws the close and minimise elements using design pictures named after each
 * button's current look. Both do nothing unless the frame is painted, and both restore the
 * painter's state afterwards.
 */
#include "platform/qt/render/frame_painter.hpp"

#include <QPainter>

#include "ui/scene.hpp"
#include "ui/scene_names.hpp"
#include "ui/window_frame.hpp"

namespace tarvex::qt {
namespace {

QRectF ToQt(const Rect& r) {
    return QRectF(r.left, r.top, r.width, r.height);
}

// Any look other than Hover or Pressed yields "normal", so a Pressed closeLook asks for
// "close_pressed".
const char* LookName(FrameButtonLook look) {
    switch (look) {
        case FrameButtonLook::Hover:
            return "hover";
        case FrameButtonLook::Pressed:
            return "pressed";
        default:
            return "normal";
    }
}

void PaintButton(QPainter& painter, const Element& e, const std::string& name,
                 const DesignLookup& design) {
    if (!e.visible) return;
    const QRectF rect(e.left, e.top, e.width, e.height);
    const QImage& picture = design(name);
    if (!picture.isNull()) {
        painter.drawImage(rect, picture);
        return;
    }
    // Without the design picture the button is still visible and usable.
    painter.setPen(QColor(230, 230, 230));
    painter.setBrush(QColor(80, 60, 40));
    // Inset by half a pixel so the one-pixel outline falls on whole pixels inside the element.
    painter.drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace

void PaintWindowFrame(QPainter& painter, const WindowFrame& frame, const DesignLookup& design) {
    if (!frame.painted) return;
    const QImage& skin = design("skin");
    painter.save();
    // Stretched skin pieces are scaled without smoothing, keeping hard pixel edges.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (const SkinPiece& piece : frame.pieces) {
        if (!skin.isNull())
            painter.drawImage(ToQt(piece.target), skin, ToQt(piece.source));
        else
            painter.fillRect(ToQt(piece.target), QColor(96, 62, 30));
    }
    painter.restore();
}

void PaintFrameButtons(QPainter& painter, const WindowFrame& frame, const SceneWindow& table,
                       const DesignLookup& design) {
    if (!frame.painted) return;
    painter.save();
    PaintButton(painter, table.At(names::kImgClose, 0),
                std::string("close_") + LookName(frame.closeLook), design);
    PaintButton(painter, table.At(names::kImgMin, 0), std::string("min_") + LookName(frame.minLook),
                design);
    painter.restore();
}

}  // namespace tarvex::qt
