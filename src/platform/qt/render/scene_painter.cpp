#include "platform/qt/render/scene_painter.hpp"

#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/qt/render/picture_store.hpp"
#include "ui/scene.hpp"

namespace tarvex::qt {
namespace {

QColor ColourOf(std::uint32_t rgb) {
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// A picture stretched to the element's rectangle, snapped to whole pixels so the cached copy is
// copied as it is. A resource number the store does not hold draws nothing; an element without
// one may show a window-design picture instead.
void PaintPicture(QPainter& painter, PictureStore& pictures, const QRectF& rect, const Element& e) {
    const int left = static_cast<int>(std::lround(rect.left()));
    const int top = static_cast<int>(std::lround(rect.top()));
    const int width = static_cast<int>(std::lround(rect.right())) - left;
    const int height = static_cast<int>(std::lround(rect.bottom())) - top;
    const QImage& image = e.picture != 0 ? pictures.Stretched(e.picture, width, height)
                                         : pictures.StretchedDesign(e.designPicture, width, height);
    if (!image.isNull()) painter.drawImage(QPoint(left, top), image);
}

// The wild tile's badge: a small red disc with a gold rim and 赖 at the tile's top right corner,
// sized to the tile so it reads the same on hand, meld and reduced tiles.
void PaintWildBadge(QPainter& painter, const QRectF& tile) {
    const double d = std::clamp(0.46 * std::min(tile.width(), tile.height()), 12.0, 24.0);
    // Astride the tile's top edge at its right corner: it reads as a badge and leaves the face,
    // numeral included, in sight.
    const QRectF disc(tile.right() - d, tile.top() - 0.4 * d, d, d);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(245, 200, 60), std::max(1.0, d / 12)));
    painter.setBrush(QColor(196, 28, 28));
    painter.drawEllipse(disc);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(std::max(9, static_cast<int>(d * 0.72)));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(disc, Qt::AlignCenter, QStringLiteral("赖"));
    painter.restore();
}

// A list shows its lines from the top row down, one row per kListRowHeight pixels (a list lower
// than one row shows just its top row), with the selected row marked.

void PaintList(QPainter& painter, const QRectF& rect, const Element& e) {
    if (e.lines.empty()) return;
    QFont font = painter.font();
    font.setPointSizeF(std::max(1.0, e.fontSize));
    painter.save();
    painter.setFont(font);
    painter.setClipRect(rect);
    const double rowHeight = std::min(kListRowHeight, rect.height());
    const int first = std::clamp(e.topRow, 0, static_cast<int>(e.lines.size()) - 1);
    double top = rect.top();
    for (int row = first; row < static_cast<int>(e.lines.size()) && top < rect.bottom();
         ++row, top += rowHeight) {
        const QRectF line(rect.left(), top, rect.width(), rowHeight);
        QColor colour = ColourOf(e.colour);
        if (row == e.selectedRow) {
            painter.fillRect(line, QColor(30, 80, 160));
            colour = Qt::white;
        }
        painter.setPen(colour);
        painter.drawText(line.adjusted(2, 0, -2, 0),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         QString::fromStdString(e.lines[static_cast<std::size_t>(row)]));
    }
    painter.restore();
}

constexpr int kLabelFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;

// drawText with a plain QString never interprets markup; a label shows only what fits.
void DrawLabelText(QPainter& painter, const QRectF& rect, const QFont& font, const QColor& colour,
                   const QString& text) {
    painter.save();
    painter.setFont(font);
    painter.setPen(colour);
    painter.setClipRect(rect);
    painter.drawText(rect, kLabelFlags, text);
    painter.restore();
}

// A label's text. Shaping a line costs far more than copying it, and most labels repaint
// unchanged because something beside them moved, so with a store the text is drawn once into a
// transparent picture and copied from then on. The picture is drawn at the label's fraction of a
// device pixel, with the painter's font, hints and resolution, so the copy lands on the pixels
// that drawing in place would cover. A scaled or rotated painter, a high-density screen or a label
// larger than any screen draws in place.
void PaintLabel(QPainter& painter, PictureStore* pictures, const QRectF& rect, const Element& e) {
    QFont font = painter.font();
    font.setPointSizeF(std::max(1.0, e.fontSize));
    const QColor colour = ColourOf(e.colour);
    const QPaintDevice* device = painter.device();
    const QTransform& toDevice = painter.deviceTransform();
    constexpr double kLargestKept = 4096;
    if (pictures == nullptr || device == nullptr || toDevice.type() > QTransform::TxTranslate ||
        device->devicePixelRatioF() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        rect.width() > kLargestKept || rect.height() > kLargestKept) {
        DrawLabelText(painter, rect, font, colour, QString::fromStdString(e.text));
        return;
    }
    const QPointF at = toDevice.map(rect.topLeft());
    const QPointF fraction(at.x() - std::floor(at.x()), at.y() - std::floor(at.y()));
    const int dpiX = device->logicalDpiX();
    const int dpiY = device->logicalDpiY();
    const QPainter::RenderHints hints = painter.renderHints();
    // Everything that decides the pixels, the fixed-size fields first and the text last; the font
    // by its hash, which covers its family, size and style.
    std::string key;
    key.reserve(sizeof(std::size_t) + 4 * sizeof(double) + 4 * sizeof(int) + e.text.size());
    const std::size_t fontHash = qHash(font);
    key.append(reinterpret_cast<const char*>(&fontHash), sizeof fontHash);
    for (const double v : {rect.width(), rect.height(), fraction.x(), fraction.y()}) {
        key.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    for (const int v : {static_cast<int>(e.colour), dpiX, dpiY, static_cast<int>(hints)}) {
        key.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    key += e.text;
    const QImage* label = pictures->FindLabel(key);
    if (label == nullptr) {
        const QRectF place(fraction, rect.size());
        QImage image(static_cast<int>(std::ceil(place.right())),
                     static_cast<int>(std::ceil(place.bottom())),
                     QImage::Format_ARGB32_Premultiplied);
        if (!image.isNull()) {
            image.setDotsPerMeterX(static_cast<int>(std::lround(dpiX / 0.0254)));
            image.setDotsPerMeterY(static_cast<int>(std::lround(dpiY / 0.0254)));
            image.fill(Qt::transparent);
            QPainter in(&image);
            in.setRenderHints(hints);
            DrawLabelText(in, place, font, colour, QString::fromStdString(e.text));
        }
        label = &pictures->KeepLabel(std::move(key), std::move(image));
    }
    if (!label->isNull()) painter.drawImage(rect.topLeft() - fraction, *label);
}

}  // namespace

QRegion RepaintRegion(const PaintChanges& changes) {
    QRegion region;
    for (const PaintRect& r : changes.rects)
        region += QRectF(r.left, r.top, r.width, r.height).toAlignedRect().adjusted(-1, -1, 1, 1);
    return region;
}

QString PlainTooltip(const QString& text) {
    // Qt guesses whether a tooltip is rich text; escaping inside a paragraph always makes it
    // rich text whose content is exactly the original characters.
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}

void PaintSceneWindow(QPainter& painter, const SceneWindow& window, QRectF tableArea,
                      PictureStore* pictures, const QImage* background, bool widgetText) {
    if (tableArea.isEmpty()) tableArea = QRectF(0, 0, window.width, window.height);
    const QPointF tableOrigin = tableArea.topLeft();
    painter.fillRect(tableArea, QColor(22, 92, 58));
    if (background != nullptr && !background->isNull()) {
        // The table picture in its own size at the table area's corner (the reduced 800 × 600
        // picture leaves the rest of a larger area in the felt colour).
        painter.save();
        painter.setClipRect(tableArea);
        painter.drawImage(tableOrigin, *background);
        painter.restore();
    }
    PaintSceneElements(painter, window, tableOrigin, pictures, widgetText);
}

void PaintSceneElements(QPainter& painter, const SceneWindow& window, QPointF tableOrigin,
                        PictureStore* pictures, bool widgetText, const QRegion* exposed,
                        std::span<const LiveImage> live) {
    struct Item {
        int z;
        std::size_t order;
        const Element* element;
        const QImage* live;
    };
    std::vector<Item> items;
    std::size_t order = 0;
    for (const ElementFamily& family : window.Families()) {
        // The few live pictures are matched by family once, not by element.
        bool hasLive = false;
        for (const LiveImage& l : live) hasLive = hasLive || l.family == family.name;
        for (std::size_t i = 0; i < family.items.size(); ++i) {
            const Element& e = family.items[i];
            const QImage* picture = nullptr;
            if (hasLive && e.visible) {
                for (const LiveImage& l : live) {
                    if (l.family == family.name && l.index == i && l.image != nullptr &&
                        !l.image->isNull())
                        picture = l.image;
                }
            }
            if (e.visible) items.push_back(Item{e.z, order, &e, picture});
            ++order;
        }
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return a.z != b.z ? a.z < b.z : a.order < b.order;
    });

    for (const Item& item : items) {
        const Element& e = *item.element;
        const QPointF origin = e.inWindowFrame ? QPointF() : tableOrigin;
        const QRectF rect(e.left + origin.x(), e.top + origin.y(), e.width, e.height);
        // Only what the repaint exposes: the wild badge reaches a little above its tile.
        if (exposed != nullptr &&
            !exposed->intersects(rect.adjusted(0, e.wildMark ? -12 : 0, 0, 0).toAlignedRect()))
            continue;
        // The frame buttons' looks are design pictures painted with the frame.
        const bool hasPicture = e.picture != 0 || !e.designPicture.empty();
        if (pictures != nullptr && hasPicture && !e.inWindowFrame && e.width > 0 && e.height > 0) {
            PaintPicture(painter, *pictures, rect, e);
            if (e.wildMark) PaintWildBadge(painter, rect);
        }
        if (item.live != nullptr && e.width > 0 && e.height > 0) {
            painter.save();
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(rect, *item.live);
            painter.restore();
        }
        if (widgetText && (e.isList || e.editable)) continue;
        if (e.isList) {
            PaintList(painter, rect, e);
            continue;
        }
        if (!e.text.empty()) PaintLabel(painter, pictures, rect, e);
    }
}

}  // namespace tarvex::qt
