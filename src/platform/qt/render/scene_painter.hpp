#pragma once
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QRegion>
#include <QString>

#include <cstddef>
#include <span>
#include <string_view>

#include "ui/paint_list.hpp"

class QPainter;

namespace tarvex {
class SceneWindow;
namespace qt {

class PictureStore;

// Draws a scene window's elements in stacking order: pictures stretched to the element, text
// and list lines as plain text (never rich text). The table area (the whole window when empty)
// gets the background; its elements are drawn shifted to its corner, while the painted frame's
// own elements stay in window coordinates. Pictures come from the store, decoded and stretched
// once per number and size; without a store only text is drawn. The background, when given, is
// the table picture laid at the table area's corner under everything else. With widgetText,
// lists and typed-text elements are real widgets over the window: only their pictures are drawn.
void PaintSceneWindow(QPainter& painter, const SceneWindow& window, QRectF tableArea = {},
                      PictureStore* pictures = nullptr, const QImage* background = nullptr,
                      bool widgetText = false);

// A picture from outside the scene shown in an element's place, in its stacking order: a video
// display's last frame. Drawn scaled to the element while the element is visible.
struct LiveImage {
    std::string_view family;
    std::size_t index = 0;
    const QImage* image = nullptr;
};

// The elements alone, without the background: what PaintSceneWindow draws over it. With
// exposed, elements wholly outside it are skipped (a partial repaint).
void PaintSceneElements(QPainter& painter, const SceneWindow& window, QPointF tableOrigin,
                        PictureStore* pictures, bool widgetText = false,
                        const QRegion* exposed = nullptr, std::span<const LiveImage> live = {});

// The pixels to repaint for the changes between two paint lists: each changed rectangle, grown by
// a pixel for the edges a scaled picture blurs into. Empty when nothing changed; a change of the
// whole window is the caller's (`changes.whole`).
QRegion RepaintRegion(const PaintChanges& changes);

// A tooltip that shows its text as the characters it is made of, whatever markup they spell.
QString PlainTooltip(const QString& text);

}  // namespace qt
}  // namespace tarvex
