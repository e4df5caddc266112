// Dice: a blank die, the six faces seen from above with the front side showing, and nine
// tumbling pictures turned at growing angles.
#include <QLinearGradient>
#include <QPainter>

#include <cmath>

#include "artwork.hpp"
#include "ui/picture_catalogue.hpp"

namespace artgen {
namespace {

// Pips of a face in unit coordinates; one and four are red, as on Chinese dice.
void Pips(QPainter& p, const QRectF& r, int face) {
    static const double kAt[7][6][2] = {
        {},
        {{0.5, 0.5}},
        {{0.28, 0.28}, {0.72, 0.72}},
        {{0.25, 0.25}, {0.5, 0.5}, {0.75, 0.75}},
        {{0.28, 0.28}, {0.72, 0.28}, {0.28, 0.72}, {0.72, 0.72}},
        {{0.25, 0.25}, {0.75, 0.25}, {0.5, 0.5}, {0.25, 0.75}, {0.75, 0.75}},
        {{0.28, 0.22}, {0.72, 0.22}, {0.28, 0.5}, {0.72, 0.5}, {0.28, 0.78}, {0.72, 0.78}},
    };
    const bool red = face == 1 || face == 4;
    const double radius = r.width() * (face == 1 ? 0.16 : 0.095);
    p.setPen(Qt::NoPen);
    p.setBrush(red ? QColor(210, 20, 30) : QColor(20, 24, 40));
    for (int i = 0; i < face; ++i) {
        p.drawEllipse(
            QPointF(r.left() + kAt[face][i][0] * r.width(), r.top() + kAt[face][i][1] * r.height()),
            radius, radius);
    }
}

void Top(QPainter& p, const QRectF& r) {
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, QColor(255, 255, 255));
    g.setColorAt(1, QColor(222, 222, 214));
    p.setPen(QPen(QColor(120, 120, 110), 1.0));
    p.setBrush(g);
    p.drawRoundedRect(r, r.width() * 0.18, r.width() * 0.18);
}

}  // namespace

QImage DrawDie(int index) {
    const tarvex::PictureSpec* spec = tarvex::FindPictureSpec(161 + index);
    QImage image = Blank(spec->width, spec->height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (index <= 6) {
        // Seen from above and a little in front: the front side below the top face.
        const QRectF side(1.5, 12.5, spec->width - 3.0, spec->height - 14.0);
        p.setPen(QPen(QColor(110, 110, 100), 1.0));
        p.setBrush(QColor(190, 188, 176));
        p.drawRoundedRect(side, 8, 8);
        const QRectF top(1.5, 1.5, spec->width - 3.0, spec->width - 3.0);
        Top(p, top);
        if (index > 0) Pips(p, top.adjusted(3, 3, -3, -3), index);
        return image;
    }
    // Tumbling: the die turned in the air, its shadow beneath it.
    const int k = index - 7;
    const double angle = 12.0 + 9.0 * k;
    const double rad = angle * 3.14159265358979 / 180.0;
    const double spread = std::abs(std::cos(rad)) + std::abs(std::sin(rad));
    const double side = std::floor(std::min(spec->width, spec->height) / spread) - 4;
    const QPointF centre(spec->width / 2.0, spec->height / 2.0 - 1);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.save();
    p.translate(centre + QPointF(2, 3));
    p.rotate(angle);
    p.drawRoundedRect(QRectF(-side / 2, -side / 2, side, side), side * 0.18, side * 0.18);
    p.restore();
    p.translate(centre);
    p.rotate(angle);
    const QRectF top(-side / 2, -side / 2, side, side);
    Top(p, top);
    Pips(p, top.adjusted(2, 2, -2, -2), k % 6 + 1);
    return image;
}

}  // namespace artgen
