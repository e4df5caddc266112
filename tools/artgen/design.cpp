// Pictures of the window designs: the table in its two sizes, the frame skin and buttons,
// dialog backgrounds, speech bubbles and the small plates the table lays out.
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "artwork.hpp"

namespace artgen {
namespace {

// Reads the bytes as UTF-8, so the Chinese literals in this file reach Qt intact.
QString U(const char* text) {
    return QString::fromUtf8(text);
}

// The table drawn in the 1024 × 768 design's coordinates: wooden surround, player panels along
// the top, the felt under the walls and hands, and the local player's bar at the bottom.
void PaintTable(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    // Diagonal gradient corner to corner across the design's 1024 × 768 space; Table scales the
    // painter, so these numbers hold for any output size.
    QLinearGradient wood(0, 0, 1024, 768);
    wood.setColorAt(0, QColor(92, 52, 26));
    wood.setColorAt(0.5, QColor(120, 70, 34));
    wood.setColorAt(1, QColor(70, 38, 18));
    p.fillRect(QRectF(0, 0, 1024, 768), wood);
    // Grain.
    p.setPen(QPen(QColor(60, 30, 10, 50), 1.0));
    // A faint line every 11 pixels, each falling 4 pixels across the width, so the grain runs
    // slightly tilted.
    for (int y = 6; y < 768; y += 11) p.drawLine(QPointF(0, y), QPointF(1024, y + 4));

    // Felt.
    const QRectF felt(18, 108, 988, 552);
    // The felt's corners lie about 566 from its centre, so this radius of 560 spreads the gradient
    // over nearly the whole cloth and the last stop's colour fills the tiny rest.
    QRadialGradient cloth(felt.center(), 560);
    cloth.setColorAt(0, QColor(40, 138, 84));
    cloth.setColorAt(0.7, QColor(24, 104, 62));
    cloth.setColorAt(1, QColor(14, 70, 40));
    p.setPen(QPen(QColor(230, 196, 120), 3.0));
    p.setBrush(cloth);
    p.drawRoundedRect(felt, 40, 40);
    p.setPen(QPen(QColor(255, 255, 255, 30), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(felt.adjusted(10, 10, -10, -10), 32, 32);
    // A faint emblem in the middle where the discards land.
    p.setPen(QPen(QColor(255, 255, 255, 26), 2.0));
    // Centred at y 370, 14 above the felt's centre.
    p.drawEllipse(QPointF(512, 370), 92, 92);
    p.drawEllipse(QPointF(512, 370), 80, 80);

    // Panels of the three other players along the top.
    for (int k = 0; k < 3; ++k) {
        // Panels start at x 4, 346 and 688 with 8-pixel gaps between them; the last one ends at
        // 1022.
        const QRectF panel(4 + 342 * k, 4, 334, 100);
        QLinearGradient g(panel.topLeft(), panel.bottomLeft());
        g.setColorAt(0, QColor(40, 46, 60, 220));
        g.setColorAt(1, QColor(20, 24, 34, 220));
        p.setPen(QPen(QColor(210, 180, 120), 1.5));
        p.setBrush(g);
        p.drawRoundedRect(panel, 10, 10);
    }
    // The local player's bar.
    const QRectF bar(4, 662, 1016, 102);
    QLinearGradient g(bar.topLeft(), bar.bottomLeft());
    g.setColorAt(0, QColor(44, 50, 66, 230));
    g.setColorAt(1, QColor(18, 20, 30, 230));
    p.setPen(QPen(QColor(210, 180, 120), 1.5));
    p.setBrush(g);
    p.drawRoundedRect(bar, 10, 10);
    // Wells for the status lines and the chat line.
    p.setPen(QPen(QColor(0, 0, 0, 120), 1.0));
    p.setBrush(QColor(8, 10, 16, 200));
    // The two wells are stacked, the second 5 pixels below the first and 31 narrower.
    p.drawRoundedRect(QRectF(308, 692, 289, 32), 4, 4);
    p.drawRoundedRect(QRectF(308, 729, 258, 33), 4, 4);
}

// Scales the painter so PaintTable's 1024 × 768 drawing fills width × height; for 800 × 600 both
// factors are 0.78125. The image is not cleared first, but the wood fill covers every pixel of it.
QImage Table(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.scale(width / 1024.0, height / 768.0);
    PaintTable(p);
    return image;
}

// Nine regions: corners 8 × 20 on top and 8 × 8 at the bottom, bands between them.
QImage Skin() {
    // The first fill paints every pixel opaque, so the alpha channel carries no transparency.
    QImage image(46, 220, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    QLinearGradient side(0, 0, 46, 0);
    side.setColorAt(0, QColor(26, 44, 84));
    side.setColorAt(0.5, QColor(44, 72, 128));
    side.setColorAt(1, QColor(26, 44, 84));
    p.fillRect(QRectF(0, 0, 46, 220), side);
    QLinearGradient title(0, 0, 0, 20);
    title.setColorAt(0, QColor(96, 136, 206));
    title.setColorAt(0.5, QColor(52, 88, 160));
    title.setColorAt(1, QColor(30, 54, 104));
    p.fillRect(QRectF(0, 0, 46, 20), title);
    // Light lines on the top and left edges and dark ones on the right and bottom give a bevel lit
    // from the upper left.
    p.setPen(QColor(150, 180, 236));
    p.drawLine(0, 0, 45, 0);
    p.drawLine(0, 0, 0, 219);
    p.setPen(QColor(10, 18, 36));
    p.drawLine(45, 0, 45, 219);
    p.drawLine(0, 219, 45, 219);
    // Inner edge where the bands meet the table.
    p.setPen(QColor(12, 22, 44));
    // Lines on x 7 and 38 and y 19 and 212 are the last pixels of the bands, outlining the centre
    // region.
    p.drawLine(7, 20, 7, 212);
    p.drawLine(38, 20, 38, 212);
    p.drawLine(7, 212, 38, 212);
    p.drawLine(7, 19, 38, 19);
    return image;
}

// close picks a cross or a minimise bar; look is 0 normal, 1 hover, 2 pressed, as
// DrawDesignPictures names them. Both kinds share the normal colour; hover and pressed turn the
// close button red.
QImage FrameButton(bool close, int look) {
    QImage image = Blank(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor face = look == 0   ? QColor(60, 92, 156)
                        : look == 1 ? (close ? QColor(220, 70, 60) : QColor(96, 140, 220))
                                    : (close ? QColor(150, 30, 24) : QColor(40, 66, 120));
    p.setPen(QPen(QColor(16, 28, 56), 1.0));
    p.setBrush(face);
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    // The pressed look moves the glyph one pixel down and right.
    const double shift = look == 2 ? 1 : 0;
    p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap));
    if (close) {
        p.drawLine(QPointF(4.5 + shift, 4.5 + shift), QPointF(11.5 + shift, 11.5 + shift));
        p.drawLine(QPointF(11.5 + shift, 4.5 + shift), QPointF(4.5 + shift, 11.5 + shift));
    } else {
        // The minimise glyph is a single bar near the bottom, at y 11.
        p.drawLine(QPointF(4 + shift, 11 + shift), QPointF(12 + shift, 11 + shift));
    }
    return image;
}

// A zoom window's buttons, 17 x 16: close (a cross), enlarge (a plus), shrink (a minus).
QImage ZoomButton(int kind) {
    QImage image = Blank(17, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(20, 24, 40), 1.0));
    // Only kind 0, the close button, is red.
    p.setBrush(kind == 0 ? QColor(190, 60, 50) : QColor(70, 100, 160));
    p.drawRoundedRect(QRectF(0.5, 0.5, 16, 15), 3, 3);
    p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap));
    if (kind == 0) {
        p.drawLine(QPointF(5, 4.5), QPointF(12, 11.5));
        p.drawLine(QPointF(12, 4.5), QPointF(5, 11.5));
    } else {
        p.drawLine(QPointF(4.5, 8), QPointF(12.5, 8));
        // Enlarge adds a vertical stroke through the minus; any other kind keeps the minus alone.
        if (kind == 1) p.drawLine(QPointF(8.5, 4), QPointF(8.5, 12));
    }
    return image;
}

// Opaque paper gradient with a 2-pixel dark frame whose centre line sits one pixel in, covering
// pixels 0 to 2, and a 1-pixel light line at 4.5 so it lands on pixel centres.
QImage Dialog(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient paper(0, 0, 0, height);
    paper.setColorAt(0, QColor(252, 244, 224));
    paper.setColorAt(1, QColor(234, 218, 184));
    p.fillRect(QRectF(0, 0, width, height), paper);
    // Only a frame round the edge: the dialogs lay their text and buttons from near the top.
    p.setPen(QPen(QColor(110, 70, 30), 2.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1, 1, width - 2, height - 2));
    p.setPen(QPen(QColor(200, 160, 100), 1.0));
    p.drawRect(QRectF(4.5, 4.5, width - 9, height - 9));
    return image;
}

// A speech bubble whose tail points at its seat's portrait. The corner pixel's colour is the key
// the window shape leaves out, so the outline is drawn without smoothing into that colour.
QImage Bubble(int seat) {
    const QColor key(255, 0, 255);
    const int w = 190, h = 84;
    QImage image(w, h, QImage::Format_RGB32);
    // The whole image starts as the key colour; whatever the bubble path leaves unpainted,
    // including the corners outside the 14-pixel rounding, keeps it.
    image.fill(key);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    QPainterPath body;
    QPolygonF tail;
    QRectF box;
    // Each case shrinks the box from the side the tail comes from and puts the tail's two base
    // points 2 pixels inside that edge, so the triangle overlaps the box. Example: seat 1's box
    // starts at y 20, its base points sit at y 22 and its tip at (6, 2).
    switch (seat) {
        case 0:  // local player below-left
            box = QRectF(2, 2, w - 5, h - 22);
            tail << QPointF(24, h - 24) << QPointF(10, h - 2) << QPointF(48, h - 24);
            break;
        case 1:  // left seat, portrait above-left
            box = QRectF(2, 20, w - 5, h - 23);
            tail << QPointF(22, 22) << QPointF(6, 2) << QPointF(46, 22);
            break;
        case 2:  // opposite seat, portrait above-left
            box = QRectF(2, 36, w - 5, h - 39);
            tail << QPointF(20, 38) << QPointF(4, 2) << QPointF(44, 38);
            break;
        default:  // right seat, portrait above-left of the bubble
            box = QRectF(2, 28, w - 5, h - 31);
            tail << QPointF(20, 30) << QPointF(4, 4) << QPointF(44, 30);
            break;
    }
    body.addRoundedRect(box, 14, 14);
    QPainterPath pointer;
    pointer.addPolygon(tail);
    pointer.closeSubpath();
    p.setPen(QPen(QColor(60, 60, 60), 2.0));
    p.setBrush(QColor(255, 254, 236));
    // Uniting the two paths first gives one outline round the whole shape, with no line across the
    // tail's base.
    p.drawPath(body.united(pointer));
    return image;
}

// alt swaps red for purple; both have the caption at the top and a dim translucent well below it,
// 42 × 62 from (17, 56).
QImage Plaque(bool alt) {
    QImage image = Blank(76, 125);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 125);
    g.setColorAt(0, alt ? QColor(160, 40, 150) : QColor(200, 50, 30));
    g.setColorAt(1, alt ? QColor(80, 10, 80) : QColor(110, 20, 10));
    p.setPen(QPen(QColor(255, 210, 100), 2.0));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(1, 1, 74, 123), 10, 10);
    DrawOutlinedText(p, U("赖子"), QRectF(10, 10, 56, 36), QColor(255, 230, 120), QColor(60, 10, 0),
                     2.0);
    p.setPen(QPen(QColor(255, 210, 100, 160), 1.0));
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawRoundedRect(QRectF(17, 56, 42, 62), 4, 4);
    return image;
}

// The caption fills the left part of the plate, x 6 to 42; the right part is left empty.
QImage CountdownPlate() {
    QImage image = Blank(81, 38);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 210, 100), 1.5));
    p.setBrush(QColor(30, 30, 40, 220));
    p.drawRoundedRect(QRectF(1, 1, 79, 36), 8, 8);
    DrawOutlinedText(p, U("时间"), QRectF(6, 8, 36, 22), QColor(255, 230, 160), QColor(0, 0, 0),
                     1.5);
    return image;
}

// A rounded badge in colour with white text outlined in a much darker shade and a border in a
// moderately darker one; DrawDesignPictures uses it for the ready and dealer marks.
QImage Mark(const char* text, QColor colour, int w, int h) {
    QImage image = Blank(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour.darker(160), 1.5));
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(1, 1, w - 2, h - 2), 6, 6);
    DrawOutlinedText(p, U(text), QRectF(4, 3, w - 8, h - 6), Qt::white, colour.darker(200), 2.0);
    return image;
}

// An opaque picture: sky gradient, yellow body and head, orange beak pointing right, an eye and a
// darker wing.
QImage Bird() {
    QImage image(82, 80, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 80);
    sky.setColorAt(0, QColor(120, 180, 230));
    sky.setColorAt(1, QColor(220, 236, 250));
    p.fillRect(QRectF(0, 0, 82, 80), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 190, 40));
    p.drawEllipse(QPointF(41, 44), 16, 12);
    p.drawEllipse(QPointF(55, 34), 8, 8);
    p.setBrush(QColor(230, 120, 20));
    QPolygonF beak;
    beak << QPointF(62, 33) << QPointF(70, 35) << QPointF(62, 37);
    p.drawPolygon(beak);
    p.setBrush(QColor(20, 20, 20));
    p.drawEllipse(QPointF(57, 32), 1.5, 1.5);
    p.setBrush(QColor(210, 150, 20));
    QPolygonF wing;
    wing << QPointF(30, 40) << QPointF(46, 38) << QPointF(36, 52);
    p.drawPolygon(wing);
    return image;
}

}  // namespace

// Builds 26 pictures in a fixed order, each under its name. Only the two tables are marked JPEG;
// the rest are PNG, which keeps transparency and the bubbles' exact key colour that lossy JPEG
// would alter.
std::vector<DesignPicture> DrawDesignPictures() {
    std::vector<DesignPicture> out;
    out.push_back({"table_1024x768", Table(1024, 768), true});
    out.push_back({"table_800x600", Table(800, 600), true});
    out.push_back({"skin", Skin(), false});
    const char* looks[3] = {"normal", "hover", "pressed"};
    // Names come out as close_normal, min_normal, close_hover and so on, close before min for each
    // look.
    for (int look = 0; look < 3; ++look) {
        out.push_back({std::string("close_") + looks[look], FrameButton(true, look), false});
        out.push_back({std::string("min_") + looks[look], FrameButton(false, look), false});
    }
    out.push_back({"zoom_close", ZoomButton(0), false});
    out.push_back({"zoom_enlarge", ZoomButton(1), false});
    out.push_back({"zoom_shrink", ZoomButton(2), false});
    out.push_back({"dialog_small", Dialog(320, 180), false});
    out.push_back({"dialog_medium", Dialog(420, 320), false});
    out.push_back({"dialog_large", Dialog(560, 420), false});
    // player_card reuses the dialog background at 200 × 240.
    out.push_back({"player_card", Dialog(200, 240), false});
    for (int seat = 0; seat < 4; ++seat)
        out.push_back({"bubble_" + std::to_string(seat), Bubble(seat), false});
    out.push_back({"wild_plaque", Plaque(false), false});
    out.push_back({"wild_plaque_alt", Plaque(true), false});
    out.push_back({"countdown", CountdownPlate(), false});
    out.push_back({"ready", Mark("准备", QColor(40, 150, 70), 50, 30), false});
    out.push_back({"dealer", Mark("庄", QColor(200, 40, 30), 32, 32), false});
    out.push_back({"bird", Bird(), false});
    return out;
}

}  // namespace artgen
