// The 180 tile pictures: five sets of 36 (honours, the two backs, bamboo, characters, dots).
// Sets 0..3 lie on the table in front of their seat and are turned to face that seat; set 4
// stands in the local hand.
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "artwork.hpp"
#include "model/tile.hpp"
#include "ui/picture_catalogue.hpp"

namespace artgen {
namespace {

const QColor kFaceLight(255, 252, 242);
const QColor kFaceDark(238, 230, 208);
const QColor kFaceEdge(112, 98, 74);
const QColor kSide(224, 212, 182);
const QColor kBack(36, 92, 170);
const QColor kBackDark(20, 56, 118);
const QColor kBackLight(84, 140, 212);

const QColor kInk(22, 30, 86);
const QColor kRed(196, 24, 24);
const QColor kGreen(0, 122, 58);
const QColor kBlue(30, 72, 176);

// How far each set is turned so that its faces read from its own seat.
constexpr std::array<int, 5> kTurn{0, 90, 180, 270, 0};

QRectF Inset(const QRectF& r, double d) {
    return r.adjusted(d, d, -d, -d);
}

// An invalid pen colour, such as QColor(), means no outline.
void RoundBox(QPainter& p, const QRectF& r, const QColor& fill, const QColor& pen, double radius) {
    p.setPen(pen.isValid() ? QPen(pen, 1.0) : QPen(Qt::NoPen));
    p.setBrush(fill);
    p.drawRoundedRect(r, radius, radius);
}

void FaceBox(QPainter& p, const QRectF& r, double radius) {
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, kFaceLight);
    g.setColorAt(1, kFaceDark);
    p.setPen(QPen(kFaceEdge, 1.0));
    p.setBrush(g);
    p.drawRoundedRect(r, radius, radius);
}

// One dot: a coloured disc with a light ring and a centre, plain when too small for detail.
void Dot(QPainter& p, QPointF c, double r, const QColor& colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(c, r, r);
    // The ring and centre are added only from radius 3 up; below that the disc stays plain.
    if (r >= 3.0) {
        p.setBrush(kFaceLight);
        p.drawEllipse(c, r * 0.62, r * 0.62);
        p.setBrush(colour);
        p.drawEllipse(c, r * 0.34, r * 0.34);
    }
}

// A mark's centre in unit coordinates of the content rect, where (0,0) is the top left and (1,1)
// the bottom right, with its colour.
struct Spot {
    double x, y;
    QColor colour;
};

// cols and rows need not be whole or match the layout; they only set the cell size marks are
// scaled to. For example, 1.05 lets the single dot nearly fill the face.
struct Pattern {
    double cols, rows;  // the grid the spots are sized by
    std::vector<Spot> spots;
};

// Ranks 1..8 have their own layouts; any other rank, 9 included, takes the three-by-three grid.
Pattern DotPattern(int rank) {
    const QColor b = kBlue, g = kGreen, r = kRed;
    switch (rank) {
        case 1:
            return {1.05, 1.05, {{0.5, 0.5, r}}};
        case 2:
            return {1.6, 2, {{0.5, 0.26, g}, {0.5, 0.74, b}}};
        case 3:
            return {2.4, 3, {{0.24, 0.18, b}, {0.5, 0.5, r}, {0.76, 0.82, g}}};
        case 4:
            return {2, 2, {{0.27, 0.27, b}, {0.73, 0.27, g}, {0.27, 0.73, g}, {0.73, 0.73, b}}};
        case 5:
            return {
                2.6,
                2.6,
                {{0.22, 0.2, b}, {0.78, 0.2, g}, {0.5, 0.5, r}, {0.22, 0.8, g}, {0.78, 0.8, b}}};
        case 6:
            return {2,
                    3,
                    {{0.27, 0.17, g},
                     {0.73, 0.17, g},
                     {0.27, 0.5, r},
                     {0.73, 0.5, r},
                     {0.27, 0.83, r},
                     {0.73, 0.83, r}}};
        case 7:
            return {3,
                    4.2,
                    {{0.2, 0.12, g},
                     {0.5, 0.25, g},
                     {0.8, 0.38, g},
                     {0.3, 0.62, r},
                     {0.7, 0.62, r},
                     {0.3, 0.87, r},
                     {0.7, 0.87, r}}};
        case 8:
            return {2,
                    4,
                    {{0.27, 0.125, b},
                     {0.73, 0.125, b},
                     {0.27, 0.375, b},
                     {0.73, 0.375, b},
                     {0.27, 0.625, b},
                     {0.73, 0.625, b},
                     {0.27, 0.875, b},
                     {0.73, 0.875, b}}};
        default:
            return {3,
                    3,
                    {{0.18, 0.17, b},
                     {0.5, 0.17, b},
                     {0.82, 0.17, b},
                     {0.18, 0.5, r},
                     {0.5, 0.5, r},
                     {0.82, 0.5, r},
                     {0.18, 0.83, g},
                     {0.5, 0.83, g},
                     {0.82, 0.83, g}}};
    }
}

// As for dots, ranks 1..8 have their own layouts and any other rank takes the nine-stick grid.
Pattern StickPattern(int rank) {
    const QColor g = kGreen, r = kRed, b = kBlue;
    switch (rank) {
        case 1:
            return {1.3, 1.0, {{0.5, 0.5, g}}};
        case 2:
            return {2, 2, {{0.5, 0.25, g}, {0.5, 0.75, b}}};
        case 3:
            return {3, 2, {{0.5, 0.25, g}, {0.27, 0.75, b}, {0.73, 0.75, b}}};
        case 4:
            return {3, 2, {{0.28, 0.25, g}, {0.72, 0.25, b}, {0.28, 0.75, b}, {0.72, 0.75, g}}};
        case 5:
            return {
                3.2,
                2,
                {{0.2, 0.25, g}, {0.8, 0.25, b}, {0.5, 0.5, r}, {0.2, 0.75, b}, {0.8, 0.75, g}}};
        case 6:
            return {3.3,
                    2,
                    {{0.2, 0.25, g},
                     {0.5, 0.25, g},
                     {0.8, 0.25, g},
                     {0.2, 0.75, b},
                     {0.5, 0.75, b},
                     {0.8, 0.75, b}}};
        case 7:
            return {3.3,
                    3,
                    {{0.5, 0.17, r},
                     {0.2, 0.5, g},
                     {0.5, 0.5, g},
                     {0.8, 0.5, g},
                     {0.2, 0.83, g},
                     {0.5, 0.83, g},
                     {0.8, 0.83, g}}};
        case 8:
            return {4.4,
                    2,
                    {{0.14, 0.25, g},
                     {0.38, 0.25, g},
                     {0.62, 0.25, g},
                     {0.86, 0.25, g},
                     {0.14, 0.75, b},
                     {0.38, 0.75, b},
                     {0.62, 0.75, b},
                     {0.86, 0.75, b}}};
        default:
            return {3.3,
                    3,
                    {{0.2, 0.17, g},
                     {0.5, 0.17, r},
                     {0.8, 0.17, g},
                     {0.2, 0.5, b},
                     {0.5, 0.5, r},
                     {0.8, 0.5, b},
                     {0.2, 0.83, g},
                     {0.5, 0.83, r},
                     {0.8, 0.83, g}}};
    }
}

// One bamboo stick: a rounded rod with a node in the middle and darker ends.
void Stick(QPainter& p, QPointF c, double w, double h, const QColor& colour) {
    const QRectF rod(c.x() - w / 2, c.y() - h / 2, w, h);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(rod, w * 0.45, w * 0.45);
    // The two highlights are drawn only on rods at least 3.5 px wide.
    if (w >= 3.5) {
        p.setBrush(colour.lighter(150));
        p.drawRect(QRectF(rod.left() + w * 0.3, rod.top() + h * 0.12, w * 0.22, h * 0.3));
        p.drawRect(QRectF(rod.left() + w * 0.3, rod.top() + h * 0.58, w * 0.22, h * 0.3));
    }
    p.setBrush(colour.darker(170));
    // The node band is at least 1 px so it still shows on the smallest tiles.
    const double node = std::max(1.0, h * 0.07);
    p.drawRect(QRectF(rod.left(), c.y() - node / 2, w, node));
}

void DrawDots(QPainter& p, const QRectF& r, int rank) {
    const Pattern pat = DotPattern(rank);
    // For example, a 30 x 40 rect at rank 9 (3 x 3) gives 0.45 * min(10, 13.3) = 4.5; at rank 1
    // (1.05 x 1.05) it gives 0.45 * 28.6 = 12.9.
    const double radius = 0.45 * std::min(r.width() / pat.cols, r.height() / pat.rows);
    for (const Spot& s : pat.spots) {
        Dot(p, QPointF(r.left() + s.x * r.width(), r.top() + s.y * r.height()), radius, s.colour);
    }
}

void DrawSticks(QPainter& p, const QRectF& r, int rank) {
    const Pattern pat = StickPattern(rank);
    const double cellW = r.width() / pat.cols;
    const double cellH = r.height() / pat.rows;
    // For example, a 30 x 40 rect at rank 6 (3.3 x 2) has cells 9.1 x 20, so sticks are min(5.0,
    // 6.4) = 5.0 wide and 17.2 high.
    const double w = rank == 1 ? cellW * 0.42 : std::min(cellW * 0.55, cellH * 0.32);
    const double h = cellH * (rank == 1 ? 0.9 : 0.86);
    for (const Spot& s : pat.spots) {
        Stick(p, QPointF(r.left() + s.x * r.width(), r.top() + s.y * r.height()), w, h, s.colour);
    }
    if (rank == 1) {
        // The one of bamboo carries a red ring round its node so it never reads as a plain stick.
        p.setPen(QPen(kRed, std::max(1.0, w * 0.22)));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(r.center(), w * 0.95, w * 0.95);
    }
}

void DrawCharacters(QPainter& p, const QRectF& r, int rank) {
    // mid(rank - 1, 1) picks the rank's numeral, so rank is expected in 1..9.
    static const QString kNumerals = QString::fromUtf8("一二三四五六七八九");
    const double thicken = std::max(0.4, r.height() * 0.012);
    // The numeral fills the top 46% and the second glyph the bottom 52%, leaving a 2% gap; the
    // stroke thickening grows with height from a minimum of 0.4 px.
    DrawText(p, kNumerals.mid(rank - 1, 1), QRectF(r.left(), r.top(), r.width(), r.height() * 0.46),
             kInk, 1.0, thicken);
    DrawText(p, QString::fromUtf8("萬"),
             QRectF(r.left(), r.top() + r.height() * 0.48, r.width(), r.height() * 0.52), kRed, 1.0,
             thicken);
}

void DrawHonour(QPainter& p, const QRectF& r, int index) {
    static const QString kHonours = QString::fromUtf8("東南西北中發白");
    // The first four glyphs are ink, the fifth red, the sixth green and the seventh blue.
    const QColor colours[7] = {kInk, kInk, kInk, kInk, kRed, kGreen, kBlue};
    DrawText(p, kHonours.mid(index, 1), r, colours[index], 0.98, std::max(0.6, r.height() * 0.03));
}

// The face of tile index 0..35 (not a back) drawn upright into r.
void DrawFace(QPainter& p, const QRectF& r, int index) {
    // Indices 0..6 are honours, 9..17 sticks of rank 1..9, 18..26 characters of rank 1..9, and
    // 27..35 dots of rank 1..9; for example, index 30 is four dots.
    if (index < 7) return DrawHonour(p, r, index);
    if (index < 18) return DrawSticks(p, r, index - 8);
    if (index < 27) return DrawCharacters(p, r, index - 17);
    DrawDots(p, r, index - 26);
}

// Draws the face into rect turned by `turn` degrees clockwise (the content rect is swapped for
// quarter turns so the face fills it).
void DrawTurnedFace(QPainter& p, const QRectF& rect, int index, int turn) {
    p.save();
    p.translate(rect.center());
    p.rotate(turn);
    // For a quarter turn the face is laid out with width and height swapped. For example, a 40 x
    // 30 rect turned 90 degrees gets a 30 x 40 face, which fills the rect once rotated.
    const bool quarter = turn % 180 != 0;
    const double w = quarter ? rect.height() : rect.width();
    const double h = quarter ? rect.width() : rect.height();
    p.setRenderHint(QPainter::Antialiasing);
    DrawFace(p, QRectF(-w / 2, -h / 2, w, h), index);
    p.restore();
}

QImage LyingFaceUp(int set, int index, int width, int height) {
    QImage image = Blank(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Seat 0 shows the thickest body, seat 2 the thinnest. For example, with thickness 8 the
    // bottom 3.6 px show the back colour and the next 4.4 px show the side.
    const double thickness = set == 0 ? 8 : set == 2 ? 5 : 6;
    const QRectF all(0.5, 0.5, width - 1.0, height - 1.0);
    const double radius = set == 2 ? 3 : 4;
    // Order matters: each later box covers the one before it except for a strip along the bottom,
    // which builds the blue base, the light side and the face.
    RoundBox(p, all, kBack, kBackDark, radius);
    RoundBox(p, all.adjusted(0, 0, 0, -thickness * 0.45), kSide, QColor(), radius);
    const QRectF face = all.adjusted(0, 0, 0, -thickness);
    FaceBox(p, face, radius);
    DrawTurnedFace(p, Inset(face, set == 2 ? 2.5 : 3.5), index,
                   kTurn[static_cast<std::size_t>(set)]);
    return image;
}

// Layered from the top instead: a 4 px strip of back, then 4 px of side, then the face from 8 px
// down, with its content inset 4 px across and 5 px down.
QImage StandingFaceUp(int index, int width, int height) {
    QImage image = Blank(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF all(0.5, 0.5, width - 1.0, height - 1.0);
    RoundBox(p, all, kBack, kBackDark, 5);
    RoundBox(p, all.adjusted(0, 4, 0, 0), kSide, QColor(), 5);
    const QRectF face = all.adjusted(0, 8, 0, 0);
    FaceBox(p, face, 5);
    DrawTurnedFace(p, face.adjusted(4, 5, -4, -5), index, 0);
    return image;
}

// A standing tile seen from behind: the solid back, with the light edge of the tile on the side
// that faces its owner.
QImage UprightBack(int set, int width, int height) {
    QImage image = Blank(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF all(0.5, 0.5, width - 1.0, height - 1.0);
    RoundBox(p, all, kSide, kFaceEdge, 4);
    // The back covers all of the light body except a 6 px strip (7 px at the bottom) on the
    // owner's side.
    QRectF back = all;
    switch (set) {
        case 1:
            back.adjust(6, 0, 0, 0);
            break;  // owner on the left
        case 3:
            back.adjust(0, 0, -6, 0);
            break;  // owner on the right
        case 2:
            back.adjust(0, 6, 0, 0);
            break;  // owner at the top
        default:
            back.adjust(0, 0, 0, -7);
            break;  // the local seat, at the bottom
    }
    QLinearGradient g(back.topLeft(), back.bottomRight());
    g.setColorAt(0, kBackLight);
    g.setColorAt(1, kBack);
    p.setPen(QPen(kBackDark, 1.0));
    p.setBrush(g);
    p.drawRoundedRect(back, 4, 4);
    return image;
}

// A tile lying face down: the back on top, the light body below it toward the viewer.
QImage LyingBack(int width, int height) {
    QImage image = Blank(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF all(0.5, 0.5, width - 1.0, height - 1.0);
    RoundBox(p, all, kSide, kFaceEdge, 4);
    // Pictures at least 50 px high show an 8 px body strip, smaller ones 6 px.
    const double thickness = height >= 50 ? 8 : 6;
    const QRectF back = all.adjusted(0, 0, 0, -thickness);
    QLinearGradient g(back.topLeft(), back.bottomRight());
    g.setColorAt(0, kBackLight);
    g.setColorAt(1, kBack);
    p.setPen(QPen(kBackDark, 1.0));
    p.setBrush(g);
    p.drawRoundedRect(back, 4, 4);
    return image;
}

}  // namespace

QImage DrawTile(int picture) {
    // For example, picture 100 is set 2, index 28, which is two dots lying turned 180 degrees.
    const int set = picture / 36;
    const int index = picture % 36;
    const tarvex::PictureSize size = tarvex::TilePictureSize(picture);
    // The back indices are checked before the set, so every set, the local hand included, uses the
    // back drawings for them.
    if (index == tarvex::kUprightBackIndex) return UprightBack(set, size.width, size.height);
    if (index == tarvex::kLyingBackIndex) return LyingBack(size.width, size.height);
    if (set == tarvex::kLocalHandSet) return StandingFaceUp(index, size.width, size.height);
    return LyingFaceUp(set, index, size.width, size.height);
}

}  // namespace artgen
