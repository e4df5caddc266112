/*
 * Text and canvas helpers for the picture drawers. main sets the font family once through
 * SetFontFamily. FittedText lays text out in that family at a fixed 100 px em, then scales and
 * centres the outline into a target rectangle. DrawText and DrawOutlinedText fill, thicken or
 * outline that path and restore the painter's state afterwards. Blank gives the transparent canvas
 * the drawers start from.
 */
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>

#include "artwork.hpp"

namespace artgen {
namespace {

QString& Family() {
    static QString family;  // set once by main before anything is drawn
    return family;
}

constexpr double kEm = 100.0;

}  // namespace

void SetFontFamily(const QString& family) {
    Family() = family;
}
const QString& FontFamily() {
    return Family();
}

QImage Blank(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Text is laid out with its baseline at y 0, then one uniform scale keeps the glyph shapes. For
// example, bounds of 90 x 95 fitted into 30 x 40 with fill 1 give a scale of min(30/90, 40/95) =
// 0.333, and the centre of the bounds lands on the centre of the rect. Empty bounds, as for empty
// text, return the path unscaled.
QPainterPath FittedText(const QString& text, const QRectF& rect, double fill) {
    QFont font(Family());
    font.setPixelSize(static_cast<int>(kEm));
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF bounds = path.boundingRect();
    if (bounds.isEmpty()) return path;
    // Flat glyphs such as 一 keep the size of their neighbours: the height measure never drops
    // below most of the em.
    const double height = std::max(bounds.height(), 0.85 * kEm);
    const double scale = std::min(rect.width() / bounds.width(), rect.height() / height) * fill;
    QTransform t;
    t.translate(rect.center().x(), rect.center().y());
    t.scale(scale, scale);
    t.translate(-bounds.center().x(), -bounds.center().y());
    return t.map(path);
}

void DrawText(QPainter& painter, const QString& text, const QRectF& rect, const QColor& colour,
              double fill, double thicken) {
    const QPainterPath path = FittedText(text, rect, fill);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (thicken > 0) {
        // The stroke widens each glyph by half of thicken on every side.
        painter.setPen(QPen(colour, thicken, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    } else {
        painter.setPen(Qt::NoPen);
    }
    painter.setBrush(colour);
    painter.drawPath(path);
    painter.restore();
}

void DrawOutlinedText(QPainter& painter, const QString& text, const QRectF& rect,
                      const QColor& fill, const QColor& outline, double outlineWidth,
                      double fitFill) {
    const QPainterPath path = FittedText(text, rect, fitFill);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The stroke goes first and the fill covers its inner half, so about half of outlineWidth
    // shows outside the glyphs.
    painter.setPen(QPen(outline, outlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(path);
    painter.restore();
}

}  // namespace artgen
