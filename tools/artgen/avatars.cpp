// Twenty portraits, ten male and ten female, told apart by background, hair, skin and clothes.
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "artwork.hpp"

namespace artgen {
namespace {

// Colours and choices for one portrait; hairStyle picks a branch of the hair switch in DrawAvatar
// once female styles are offset by 5, and glasses adds round lenses over the eyes.
struct Look {
    QColor background, skin, hair, shirt;
    // Female styles 0..4 become switch cases 5..9, so the same number draws different hair for
    // each sex.
    int hairStyle;  // male 0..4, female 0..4
    bool glasses;
};

// Looks for indices 0..9; each row gives background, skin, hair, shirt, hair style and glasses in
// that order.
const Look kMale[10] = {
    {{120, 170, 220}, {240, 200, 160}, {40, 30, 20}, {40, 80, 160}, 0, false},
    {{150, 200, 140}, {225, 180, 140}, {90, 60, 30}, {200, 60, 40}, 1, false},
    {{230, 200, 120}, {250, 214, 176}, {20, 20, 20}, {60, 60, 70}, 2, true},
    {{200, 150, 200}, {200, 150, 110}, {60, 40, 20}, {240, 240, 240}, 3, false},
    {{140, 200, 200}, {240, 196, 150}, {150, 150, 150}, {30, 110, 70}, 0, true},
    {{240, 170, 140}, {230, 190, 150}, {30, 20, 10}, {250, 200, 40}, 4, false},
    {{170, 170, 230}, {245, 208, 170}, {120, 70, 30}, {120, 30, 50}, 1, true},
    {{190, 220, 150}, {215, 170, 130}, {10, 10, 10}, {20, 40, 90}, 3, false},
    {{220, 220, 220}, {250, 220, 190}, {180, 120, 50}, {160, 90, 40}, 2, false},
    {{250, 210, 160}, {190, 140, 100}, {50, 30, 15}, {70, 140, 200}, 4, true},
};

// Looks for indices 10..19, read as kFemale[index - 10]; here the style also decides the long back
// hair (every style but 2) and the shirt-coloured dot (style 2 only).
const Look kFemale[10] = {
    {{250, 190, 210}, {250, 216, 190}, {40, 25, 15}, {220, 60, 110}, 0, false},
    {{200, 180, 240}, {245, 206, 176}, {120, 60, 20}, {110, 60, 170}, 1, false},
    {{180, 230, 220}, {250, 222, 196}, {20, 15, 10}, {40, 150, 140}, 2, true},
    {{250, 230, 160}, {235, 195, 160}, {200, 140, 60}, {230, 110, 40}, 3, false},
    {{210, 210, 250}, {252, 226, 204}, {70, 40, 20}, {60, 90, 200}, 4, false},
    {{240, 200, 200}, {220, 176, 140}, {15, 10, 10}, {180, 30, 40}, 0, true},
    {{200, 240, 190}, {250, 214, 186}, {150, 80, 40}, {70, 150, 60}, 1, false},
    {{240, 180, 160}, {240, 204, 170}, {90, 50, 90}, {250, 240, 240}, 2, false},
    {{190, 210, 240}, {205, 160, 125}, {30, 20, 15}, {250, 180, 60}, 3, true},
    {{250, 220, 240}, {252, 222, 200}, {230, 200, 120}, {140, 40, 120}, 4, false},
};

}  // namespace

// Draws an 85 × 90 portrait back to front, so each later shape covers the earlier: background,
// back hair, shoulders, neck, face, top hair, eyes, mouth, blush, glasses, border. index follows
// the header's 0..19; values of 10 and up read the female table.
QImage DrawAvatar(int index) {
    const bool female = index >= 10;
    const Look& look = female ? kFemale[index - 10] : kMale[index];
    QImage image = Blank(85, 90);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Vertical gradient from a slightly lighter background at the top to a slightly darker one at
    // the bottom edge, y = 90.
    QLinearGradient bg(0, 0, 0, 90);
    bg.setColorAt(0, look.background.lighter(115));
    bg.setColorAt(1, look.background.darker(110));
    p.fillRect(QRectF(0, 0, 85, 90), bg);
    // Every face feature is placed relative to this centre, so moving it moves them all together.
    const QPointF head(42.5, 38);
    // Long hair falls behind the shoulders.
    p.setPen(Qt::NoPen);
    p.setBrush(look.hair);
    // Drawn before the shoulders and face so they cover all but its edges. Style 4 gets length 40,
    // a rect 60 high from y 18 down to 78; the other styles get one 50 high, down to 68.
    if (female && look.hairStyle != 2) {
        const double length = look.hairStyle == 4 ? 40 : 30;
        p.drawRoundedRect(QRectF(head.x() - 23, head.y() - 20, 46, length + 20), 16, 16);
    }
    // Shoulders.
    p.setBrush(look.shirt);
    // Runs from y 66 to 106, past the 90-pixel image, so only the rounded top corners show as
    // shoulders.
    p.drawRoundedRect(QRectF(12, 66, 61, 40), 20, 20);
    p.setBrush(look.skin.darker(108));
    // The neck, a shade darker than the face, reaches from y 54 to 68 so it tucks under the face
    // ellipse (bottom at 59) and the shoulders (top at 66).
    p.drawRect(QRectF(36, 54, 13, 14));
    // Face.
    p.setBrush(look.skin);
    p.drawEllipse(head, 18, 21);
    // Hair on top.
    p.setBrush(look.hair);
    QPainterPath hair;
    // Example: a female look with style 3 gives case 8, two side buns; female style 4 gives 9 and
    // lands in default.
    switch (look.hairStyle + (female ? 5 : 0)) {
        case 0:
            hair.addRoundedRect(QRectF(head.x() - 19, head.y() - 23, 38, 14), 7, 7);
            break;
        case 1:  // spiky
            // Six triangles 7.2 wide, edge to edge from head.x() − 18, bases on head.y() − 10 and
            // peaks 18 higher; the band added after them joins their bases over the forehead.
            for (int i = 0; i < 6; ++i) {
                QPolygonF spike;
                const double x = head.x() - 18 + i * 7.2;
                spike << QPointF(x, head.y() - 10) << QPointF(x + 3.6, head.y() - 28)
                      << QPointF(x + 7.2, head.y() - 10);
                hair.addPolygon(spike);
            }
            hair.addRect(QRectF(head.x() - 18, head.y() - 16, 36, 7));
            break;
        case 2:
            hair.addRoundedRect(QRectF(head.x() - 19, head.y() - 22, 38, 10), 5, 5);
            break;
        case 3:  // side part with a fringe
            hair.addRoundedRect(QRectF(head.x() - 19, head.y() - 23, 38, 12), 6, 6);
            hair.addEllipse(QRectF(head.x() - 18, head.y() - 18, 20, 12));
            break;
        case 4:  // cap
            hair.addRoundedRect(QRectF(head.x() - 20, head.y() - 25, 40, 15), 8, 8);
            // The brim runs from head.x() − 4 to head.x() + 24, jutting 4 past the right side of
            // the crown.
            hair.addRect(QRectF(head.x() - 4, head.y() - 13, 28, 4));
            break;
        case 5:
            hair.addEllipse(QRectF(head.x() - 21, head.y() - 25, 42, 22));
            break;
        case 6:  // fringe straight across
            hair.addRoundedRect(QRectF(head.x() - 20, head.y() - 25, 40, 17), 8, 8);
            break;
        case 7:  // bun
            hair.addEllipse(QRectF(head.x() - 19, head.y() - 24, 38, 16));
            hair.addEllipse(QPointF(head.x(), head.y() - 27), 8, 7);
            break;
        case 8:  // two side buns
            hair.addEllipse(QRectF(head.x() - 20, head.y() - 24, 40, 17));
            hair.addEllipse(QPointF(head.x() - 20, head.y() - 16), 7, 7);
            hair.addEllipse(QPointF(head.x() + 20, head.y() - 16), 7, 7);
            break;
        default:  // swept to one side
            hair.addEllipse(QRectF(head.x() - 21, head.y() - 25, 44, 20));
            hair.addEllipse(QRectF(head.x() + 6, head.y() - 12, 16, 22));
            break;
    }
    p.drawPath(hair);
    // Only female style 2, which is switch case 7, gets the small shirt-coloured dot at the upper
    // right of the head.
    if (female && look.hairStyle == 2) {
        // Ponytail ribbon.
        p.setBrush(look.shirt);
        p.drawEllipse(QPointF(head.x() + 17, head.y() - 17), 4, 4);
    }
    // Eyes and mouth.
    p.setBrush(QColor(30, 30, 40));
    p.drawEllipse(QPointF(head.x() - 7, head.y() + 1), 2.2, 2.6);
    p.drawEllipse(QPointF(head.x() + 7, head.y() + 1), 2.2, 2.6);
    p.setBrush(Qt::NoBrush);
    p.setPen(
        QPen(female ? QColor(200, 40, 70) : QColor(120, 50, 40), 1.8, Qt::SolidLine, Qt::RoundCap));
    // Qt angles are in sixteenths of a degree: the arc starts at 200° and sweeps 140° to 340°, the
    // lower part of the ellipse, so the mouth curves up at its ends.
    p.drawArc(QRectF(head.x() - 6, head.y() + 6, 12, 7), 200 * 16, 140 * 16);
    if (female) {
        p.setPen(Qt::NoPen);
        // Alpha 110 lets the skin show through the cheek blush.
        p.setBrush(QColor(250, 120, 130, 110));
        p.drawEllipse(QPointF(head.x() - 11, head.y() + 8), 3.5, 2.5);
        p.drawEllipse(QPointF(head.x() + 11, head.y() + 8), 3.5, 2.5);
    }
    if (look.glasses) {
        p.setPen(QPen(QColor(20, 20, 20), 1.4));
        p.setBrush(Qt::NoBrush);
        // The lenses share the eyes' centres; their inner edges fall at head.x() ∓ 1.5, so the
        // bridge from −1.5 to +1.5 meets both exactly.
        p.drawEllipse(QPointF(head.x() - 7, head.y() + 1), 5.5, 4.5);
        p.drawEllipse(QPointF(head.x() + 7, head.y() + 1), 5.5, 4.5);
        p.drawLine(QPointF(head.x() - 1.5, head.y() + 1), QPointF(head.x() + 1.5, head.y() + 1));
    }
    p.setPen(QPen(look.background.darker(160), 1.0));
    p.setBrush(Qt::NoBrush);
    // The half-pixel offset puts the 1-pixel pen on pixel centres, so the border lands crisply on
    // the outermost rows and columns of the 85 × 90 image.
    p.drawRect(QRectF(0.5, 0.5, 84, 89));
    return image;
}

}  // namespace artgen
