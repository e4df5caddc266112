// Video tool icons (normal and hover) and the video window frames.
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "artwork.hpp"
#include "ui/picture_catalogue.hpp"

namespace artgen {
namespace {

// The glyphs that DrawVideoTool picks from by picture number; DrawIcon draws each one in a few
// strokes.
enum class Icon { Close, Zoom, Photo, Music, Friend, Speaker, Microphone, Gear, Album };

// Strokes one glyph into r in ink with a round-capped 1.6 pixel pen and no fill, except the filled
// music note heads. All offsets are fixed pixel distances from r's edges and centre, so a glyph
// keeps its size rather than scaling with r.
void DrawIcon(QPainter& p, Icon icon, const QRectF& r, const QColor& ink) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QPointF c = r.center();
    switch (icon) {
        case Icon::Close:
            p.drawLine(QPointF(r.left() + 3, r.top() + 2), QPointF(r.right() - 3, r.bottom() - 2));
            p.drawLine(QPointF(r.right() - 3, r.top() + 2), QPointF(r.left() + 3, r.bottom() - 2));
            break;
        case Icon::Zoom:
            // Magnifier: a radius-4 lens set 1.5 pixels up and left of centre, a handle running
            // towards the lower right corner, and a plus sign centred on the lens.
            p.drawEllipse(QPointF(c.x() - 1.5, c.y() - 1.5), 4, 4);
            p.drawLine(QPointF(c.x() + 1.5, c.y() + 1.5), QPointF(r.right() - 2, r.bottom() - 1));
            p.drawLine(QPointF(c.x() - 3.5, c.y() - 1.5), QPointF(c.x() + 0.5, c.y() - 1.5));
            p.drawLine(QPointF(c.x() - 1.5, c.y() - 3.5), QPointF(c.x() - 1.5, c.y() + 0.5));
            break;
        case Icon::Photo:
            p.drawRoundedRect(QRectF(r.left() + 1.5, r.top() + 3.5, r.width() - 3, r.height() - 5),
                              1.5, 1.5);
            p.drawEllipse(QPointF(c.x(), c.y() + 1), 2.6, 2.6);
            p.drawLine(QPointF(c.x() - 3, r.top() + 2), QPointF(c.x() + 2, r.top() + 2));
            break;
        case Icon::Music:
            p.drawLine(QPointF(c.x() - 2, r.top() + 2), QPointF(c.x() - 2, r.bottom() - 3));
            p.drawLine(QPointF(c.x() + 4, r.top() + 1), QPointF(c.x() + 4, r.bottom() - 4));
            p.drawLine(QPointF(c.x() - 2, r.top() + 2), QPointF(c.x() + 4, r.top() + 1));
            p.setBrush(ink);
            p.drawEllipse(QPointF(c.x() - 4, r.bottom() - 3), 2, 1.6);
            p.drawEllipse(QPointF(c.x() + 2, r.bottom() - 4), 2, 1.6);
            break;
        case Icon::Friend:
            p.drawEllipse(QPointF(c.x() - 2, r.top() + 4), 2.5, 2.5);
            // Qt arc angles are in sixteenths of a degree, and 0 to 180*16 is the upper half of
            // the ellipse, which gives the shoulders under the head. The short cross drawn next
            // sits at the right edge.
            p.drawArc(QRectF(c.x() - 7, r.top() + 7.5, 10, 8), 0, 180 * 16);
            p.drawLine(QPointF(r.right() - 4, c.y() - 3), QPointF(r.right() - 4, c.y() + 2));
            p.drawLine(QPointF(r.right() - 6.5, c.y() - 0.5),
                       QPointF(r.right() - 1.5, c.y() - 0.5));
            break;
        case Icon::Speaker: {
            QPolygonF cone;
            cone << QPointF(r.left() + 3, c.y() - 2) << QPointF(r.left() + 6, c.y() - 2)
                 << QPointF(c.x() + 1, r.top() + 2) << QPointF(c.x() + 1, r.bottom() - 2)
                 << QPointF(r.left() + 6, c.y() + 2) << QPointF(r.left() + 3, c.y() + 2);
            p.drawPolygon(cone);
            // Sound wave: an arc from -50 to +50 degrees, which is the right-hand side of its
            // ellipse, just past the cone.
            p.drawArc(QRectF(c.x() - 1, c.y() - 4, 7, 8), -50 * 16, 100 * 16);
            break;
        }
        case Icon::Microphone:
            p.drawRoundedRect(QRectF(c.x() - 2.5, r.top() + 2, 5, 8), 2.5, 2.5);
            // Starting at 180 degrees and sweeping 180 more draws the lower half as a cradle under
            // the capsule. The stem then runs from 13 pixels below the top to 1 pixel above the
            // bottom.
            p.drawArc(QRectF(c.x() - 5, r.top() + 4, 10, 9), 180 * 16, 180 * 16);
            p.drawLine(QPointF(c.x(), r.top() + 13), QPointF(c.x(), r.bottom() - 1));
            break;
        case Icon::Gear:
            p.drawEllipse(c, 4.5, 4.5);
            p.drawEllipse(c, 1.5, 1.5);
            // Eight teeth, 45 degrees apart, each a radial stroke from the rim at 4.5 out to 7.
            // save and restore undo each translate and rotate, so the rotations do not add up from
            // one tooth to the next.
            for (int i = 0; i < 8; ++i) {
                p.save();
                p.translate(c);
                p.rotate(45.0 * i);
                p.drawLine(QPointF(0, 4.5), QPointF(0, 7));
                p.restore();
            }
            break;
        case Icon::Album:
            // Two frames of equal size: the back one is drawn first, 2 pixels up and right of the
            // front one, then a V is drawn across the front frame.
            p.drawRect(QRectF(r.left() + 4.5, r.top() + 1.5, r.width() - 7, r.height() - 5));
            p.drawRect(QRectF(r.left() + 2.5, r.top() + 3.5, r.width() - 7, r.height() - 5));
            p.drawLine(QPointF(r.left() + 3.5, r.bottom() - 3), QPointF(c.x() - 1, c.y()));
            p.drawLine(QPointF(c.x() - 1, c.y()), QPointF(r.right() - 5, r.bottom() - 3));
            break;
    }
}

}  // namespace

QImage DrawVideoTool(int number) {
    const tarvex::PictureSpec* spec = tarvex::FindPictureSpec(number);
    Icon icon = Icon::Close;
    bool hover = false;
    // Numbers 850 to 857 cycle through four glyphs, plain for the first four and hover for the
    // next four. For example, 856 gives (856-850)%4 = 2, which is Photo, with hover true. 858 and
    // 859 are Friend, plain and hover. 860 to 862 have only a plain picture. Any other number
    // falls to Album, with hover only for 864.
    if (number >= 850 && number <= 857) {
        const Icon kFirst[4] = {Icon::Close, Icon::Zoom, Icon::Photo, Icon::Music};
        icon = kFirst[(number - 850) % 4];
        hover = number >= 854;
    } else if (number == 858 || number == 859) {
        icon = Icon::Friend;
        hover = number == 859;
    } else if (number >= 860 && number <= 862) {
        const Icon kSpare[3] = {Icon::Speaker, Icon::Microphone, Icon::Gear};
        icon = kSpare[number - 860];
    } else {
        icon = Icon::Album;
        hover = number == 864;
    }
    QImage image = Blank(spec->width, spec->height);
    QPainter p(&image);
    const QRectF r(0, 0, spec->width, spec->height);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The hover state swaps the dark plate and pale ink for an amber plate and dark ink.
    p.setBrush(hover ? QColor(250, 170, 40) : QColor(46, 62, 90));
    // The plate is inset by half a pixel so that the antialiased edge of the rounded rectangle
    // (radius 3) stays inside the image.
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    DrawIcon(p, icon, r, hover ? QColor(40, 20, 0) : QColor(226, 234, 248));
    return image;
}

// A bevelled metal frame round a dark screen; the screen shows a faint camera mark.
QImage DrawVideoFrame(int number) {
    const tarvex::PictureSpec* spec = tarvex::FindPictureSpec(number);
    // An opaque format is enough because the metal gradient fills every pixel before anything else
    // is drawn.
    QImage image(spec->width, spec->height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, spec->width, spec->height);
    QLinearGradient metal(r.topLeft(), r.bottomRight());
    metal.setColorAt(0, QColor(196, 170, 120));
    metal.setColorAt(0.5, QColor(140, 108, 60));
    metal.setColorAt(1, QColor(90, 64, 30));
    p.fillRect(r, metal);
    // The frame width grows with the picture but never drops below 5. A 320-wide picture gets
    // 11.2, and a 100-wide one gets 5 instead of 3.5.
    const double border = std::max(5.0, spec->width * 0.035);
    const QRectF screen = r.adjusted(border, border, -border, -border);
    p.setPen(QPen(QColor(60, 40, 16), 1.5));
    QLinearGradient dark(screen.topLeft(), screen.bottomLeft());
    dark.setColorAt(0, QColor(34, 40, 52));
    dark.setColorAt(1, QColor(14, 16, 22));
    p.setBrush(dark);
    p.drawRect(screen);
    // The camera mark is sized from the screen height. The body is 2.4 units wide and 2 high,
    // running from 1.6 units left of centre to 0.8 right. The lens triangle has its tip at 0.9
    // right and opens out to 1.8. White at alpha 40 keeps the mark faint.
    const double unit = screen.height() * 0.12;
    const QPointF c = screen.center();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawRoundedRect(QRectF(c.x() - 1.6 * unit, c.y() - unit, 2.4 * unit, 2 * unit), unit * 0.3,
                      unit * 0.3);
    QPolygonF lens;
    lens << QPointF(c.x() + 0.9 * unit, c.y()) << QPointF(c.x() + 1.8 * unit, c.y() - 0.8 * unit)
         << QPointF(c.x() + 1.8 * unit, c.y() + 0.8 * unit);
    p.drawPolygon(lens);
    return image;
}

}  // namespace artgen
