// Buttons, captions, the compass and the logo plates.
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <cmath>

#include "artwork.hpp"
#include "ui/picture_catalogue.hpp"

namespace artgen {
namespace {

QSize SizeOf(int number) {
    const tarvex::PictureSpec* spec = tarvex::FindPictureSpec(number);
    return spec ? QSize(spec->width, spec->height) : QSize();
}

QString U(const char* text) {
    return QString::fromUtf8(text);
}

// A rounded, lit button face; `hover` brightens it, `pressed` darkens it.
void ButtonFace(QPainter& p, const QRectF& r, QColor top, QColor bottom, bool hover, bool pressed,
                double radius) {
    if (hover) {
        top = top.lighter(125);
        bottom = bottom.lighter(125);
    }
    if (pressed) {
        top = top.darker(125);
        bottom = bottom.darker(115);
        std::swap(top, bottom);
    }
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(QPen(bottom.darker(170), 1.0));
    p.setBrush(g);
    p.drawRoundedRect(r, radius, radius);
    // A soft gloss over the upper half.
    QLinearGradient gloss(r.topLeft(), QPointF(r.left(), r.center().y()));
    gloss.setColorAt(0, QColor(255, 255, 255, pressed ? 30 : 90));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    p.drawRoundedRect(r.adjusted(1.5, 1.5, -1.5, -r.height() / 2), radius - 1, radius - 1);
    if (hover && !pressed) {
        p.setPen(QPen(QColor(255, 226, 120), 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    }
}

}  // namespace

QImage DrawBarButton(int number) {
    static const char* kCaptions[] = {"聊天", "开始", "继续", "设置", "隐藏",
                                      "战绩", "历史", "规则", "退出"};
    QString caption;
    bool hover = false;
    if (number <= 102) {
        caption = U("发送");
        hover = number == 102;
    } else {
        const int i = number >= 381 ? number - 381 : number - 103;
        caption = U(kCaptions[i / 2]);
        hover = i % 2 == 1;
    }
    const QSize size = SizeOf(number);
    QImage image = Blank(size.width(), size.height());
    QPainter p(&image);
    const QRectF r(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
    ButtonFace(p, r, QColor(184, 112, 40), QColor(118, 58, 16), hover, false, 6);
    const QColor ink = hover ? QColor(255, 240, 150) : QColor(255, 250, 236);
    DrawOutlinedText(p, caption, r.adjusted(5, 4, -5, -4), ink, QColor(80, 36, 8), 2.0, 0.95);
    return image;
}

QImage DrawLogo(int number) {
    const QSize size = SizeOf(number);
    QImage image = Blank(size.width(), size.height());
    QPainter p(&image);
    const QRectF r(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
    if (number == 123) {
        ButtonFace(p, r, QColor(30, 110, 70), QColor(12, 60, 36), false, false, 8);
        DrawOutlinedText(p, "Tarvex", r.adjusted(8, 5, -8, -5), QColor(255, 236, 160),
                         QColor(40, 20, 0), 2.5);
    } else {
        const bool up = number == 125;
        ButtonFace(p, r, up ? QColor(220, 70, 50) : QColor(90, 96, 110),
                   up ? QColor(140, 30, 20) : QColor(50, 54, 64), false, false, 5);
        DrawOutlinedText(p, U(up ? "用户升级" : "用户降级"), r.adjusted(6, 4, -6, -4), Qt::white,
                         QColor(0, 0, 0, 160), 2.0);
    }
    return image;
}

// A wooden disc with the four winds; the wind of the local seat (orientation b) sits at the
// bottom and shows in red, the others follow the seats' views round the table.
QImage DrawCompass(int orientation) {
    static const char* kWinds[] = {"北", "西", "南", "东"};
    const QSize size = SizeOf(126 + orientation);
    QImage image = Blank(size.width(), size.height());
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(size.width() / 2.0, size.height() / 2.0);
    const double radius = size.width() / 2.0 - 1;
    QRadialGradient wood(c, radius);
    wood.setColorAt(0, QColor(196, 138, 78));
    wood.setColorAt(0.8, QColor(140, 86, 40));
    wood.setColorAt(1, QColor(92, 52, 20));
    p.setPen(QPen(QColor(60, 30, 10), 1.5));
    p.setBrush(wood);
    p.drawEllipse(c, radius, radius);
    p.setPen(QPen(QColor(250, 220, 160), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, radius * 0.42, radius * 0.42);
    // Needle toward the local seat.
    QPolygonF needle;
    needle << QPointF(c.x(), c.y() + radius * 0.4) << QPointF(c.x() - 5, c.y())
           << QPointF(c.x(), c.y() - radius * 0.4) << QPointF(c.x() + 5, c.y());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 236, 200));
    p.drawPolygon(needle);
    p.setBrush(QColor(200, 30, 20));
    QPolygonF tip;
    tip << QPointF(c.x(), c.y() + radius * 0.4) << QPointF(c.x() - 5, c.y())
        << QPointF(c.x() + 5, c.y());
    p.drawPolygon(tip);
    // view 0 bottom, view 1 left, view 2 top, view 3 right; view v holds wind index b − v.
    const QPointF spots[4] = {{c.x(), c.y() + radius * 0.7},
                              {c.x() - radius * 0.7, c.y()},
                              {c.x(), c.y() - radius * 0.7},
                              {c.x() + radius * 0.7, c.y()}};
    const double glyph = radius * 0.5;
    for (int view = 0; view < 4; ++view) {
        const int wind = (orientation - view + 4) % 4;
        const QRectF box(spots[view].x() - glyph / 2, spots[view].y() - glyph / 2, glyph, glyph);
        DrawOutlinedText(p, U(kWinds[wind]), box,
                         view == 0 ? QColor(255, 60, 40) : QColor(255, 248, 230), QColor(50, 20, 0),
                         2.0);
    }
    return image;
}

QImage DrawDialogButton(int index) {
    static const char* kCaptions[] = {"确定", "确定", "取消",   "取消",
                                      "关闭", "开启", "普通话", "武汉话"};
    const QSize size = SizeOf(130 + index);
    QImage image = Blank(size.width(), size.height());
    QPainter p(&image);
    const bool hover = index < 4 && index % 2 == 1;
    const QRectF r(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
    ButtonFace(p, r, QColor(70, 132, 206), QColor(28, 70, 138), hover, false, 5);
    DrawOutlinedText(p, U(kCaptions[index]), r.adjusted(8, 5, -8, -5),
                     hover ? QColor(255, 240, 150) : Qt::white, QColor(10, 30, 70), 2.0, 0.95);
    return image;
}

// A colour with most of its colour and some of its light taken out: the look of a button that
// cannot be used now.
QColor Muted(const QColor& c) {
    float h = 0, s = 0, v = 0;
    c.getHsvF(&h, &s, &v);
    return QColor::fromHsvF(h < 0 ? 0 : h, s * 0.2f, v * 0.62f);
}

// 吃 碰 杠 胡 过 as tall buttons, then 报告错误; normal, hover and pressed each. The table shows
// the normal look on a button the current offer does not list and the hover look on one it
// does, so the normal look of the five is greyed and dim and the hover look lit.
QImage DrawOperationButton(int index) {
    static const char* kCaptions[] = {"吃", "碰", "杠", "胡", "过", "报告错误"};
    const int button = index / 3;
    const int look = index % 3;
    const QSize size = SizeOf(141 + index);
    QImage image = Blank(size.width(), size.height());
    QPainter p(&image);
    const QRectF r(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
    QColor top = button == 3   ? QColor(226, 60, 40)
                 : button == 4 ? QColor(60, 150, 200)
                               : QColor(224, 140, 30);
    QColor bottom = button == 3   ? QColor(140, 20, 10)
                    : button == 4 ? QColor(20, 80, 130)
                                  : QColor(150, 70, 10);
    const bool idle = look == 0 && button < 5;
    if (idle) {
        top = Muted(top);
        bottom = Muted(bottom);
    }
    ButtonFace(p, r, top, bottom, look == 1, look == 2, button == 5 ? 6 : 9);
    const QRectF text = button == 5 ? r.adjusted(6, 5, -6, -5) : r.adjusted(6, 10, -6, -10);
    const QRectF shifted = look == 2 ? text.translated(1, 1) : text;
    const QColor ink = idle ? QColor(150, 150, 150) : look == 1 ? QColor(255, 244, 160) : Qt::white;
    DrawOutlinedText(p, U(kCaptions[button]), shifted, ink,
                     idle ? QColor(40, 40, 40) : QColor(60, 20, 0), button == 5 ? 2.0 : 3.0, 0.95);
    return image;
}

QImage DrawClaimWord(int index) {
    static const char* kWords[] = {"吃", "碰", "杠", "暗杠", "红中杠", "赖子杠", "开杠", "胡"};
    const QSize size = SizeOf(183 + index);
    QImage image = Blank(size.width(), size.height());
    QPainter p(&image);
    DrawOutlinedText(p, U(kWords[index]), QRectF(2, 2, size.width() - 4.0, size.height() - 4.0),
                     QColor(255, 214, 40), QColor(150, 10, 10), 3.5);
    return image;
}

}  // namespace artgen
