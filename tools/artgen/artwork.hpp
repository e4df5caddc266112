#pragma once
// The drawing side of the artwork generator: one function per kind of picture, all drawn with
// QPainter from shapes and the bundled CJK font, nothing copied from elsewhere.
#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <string>
#include <vector>

class QPainter;

namespace artgen {

// The one font family every caption and tile face is drawn in (set once at start-up).
void SetFontFamily(const QString& family);
const QString& FontFamily();

// A transparent ARGB image of the given size.
QImage Blank(int width, int height);

// The outline of text, scaled to fit rect (keeping its proportions, filling `fill` of the
// smaller side at most) and centred on it by the glyphs' own bounds.
QPainterPath FittedText(const QString& text, const QRectF& rect, double fill = 1.0);
// Fills the outline, with a stroke of the same colour to thicken thin strokes at small sizes.
void DrawText(QPainter& painter, const QString& text, const QRectF& rect, const QColor& colour,
              double fill = 1.0, double thicken = 0.0);
// Text with a contrasting outline, for captions laid over other pictures.
void DrawOutlinedText(QPainter& painter, const QString& text, const QRectF& rect,
                      const QColor& fill, const QColor& outline, double outlineWidth,
                      double fitFill = 1.0);

// Numbered resources.
QImage DrawTile(int picture);           // 0..179
QImage DrawBarButton(int number);       // 101..120, 381..398
QImage DrawLogo(int number);            // 123..125
QImage DrawCompass(int orientation);    // 0..3
QImage DrawDialogButton(int index);     // 0..7 (130..137)
QImage DrawOperationButton(int index);  // 0..17 (141..158)
QImage DrawDie(int index);              // 0..15 (161..176)
QImage DrawClaimWord(int index);        // 0..7 (183..190)
QImage DrawAvatar(int index);           // 0..19 (191..200, 401..410)
QImage DrawVideoTool(int number);       // 850..864
QImage DrawVideoFrame(int number);      // 870..875

// Pictures of the window designs (not numbered): name, image, stored as JPEG or PNG.
struct DesignPicture {
    std::string name;
    QImage image;
    bool jpeg = false;
};
std::vector<DesignPicture> DrawDesignPictures();

}  // namespace artgen
