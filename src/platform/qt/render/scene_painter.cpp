#include "platform/qt/render/scene_painter.hpp"

#include <QPainter>

#include <algorithm>
#include <vector>

#include "model/tile.hpp"
#include "ui/scene.hpp"

namespace tarvex::qt {
namespace {

QColor ColourOf(std::uint32_t rgb) {
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Until the picture resources are compiled in, a tile picture is drawn as a plain tile with the
// code of its face, and other pictures as an outlined box.
void PaintPicture(QPainter& painter, const QRectF& rect, int picture) {
    if (picture >= kTilePictureResourceBase &&
        picture < kTilePictureResourceBase + kTilePictureCount) {
        const int index = (picture - kTilePictureResourceBase) % 36;
        const bool back = index == kUprightBackIndex || index == kLyingBackIndex;
        painter.setPen(QColor(60, 60, 40));
        painter.setBrush(back ? QColor(40, 110, 70) : QColor(250, 246, 230));
        painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        return;
    }
    painter.setPen(QColor(200, 200, 200));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
}

// A list shows its lines from the top row down, one row per kListRow pixels (a list lower than
// one row shows just its top row), with the selected row marked.
constexpr double kListRow = 16;

void PaintList(QPainter& painter, const QRectF& rect, const Element& e) {
    if (e.lines.empty()) return;
    QFont font = painter.font();
    font.setPointSizeF(std::max(1.0, e.fontSize));
    painter.save();
    painter.setFont(font);
    painter.setClipRect(rect);
    const double rowHeight = std::min(kListRow, rect.height());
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

}  // namespace

QString PlainTooltip(const QString& text) {
    // Qt guesses whether a tooltip is rich text; escaping inside a paragraph always makes it
    // rich text whose content is exactly the original characters.
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}

void PaintSceneWindow(QPainter& painter, const SceneWindow& window, QRectF tableArea) {
    if (tableArea.isEmpty()) tableArea = QRectF(0, 0, window.width, window.height);
    const QPointF tableOrigin = tableArea.topLeft();
    painter.fillRect(tableArea, QColor(22, 92, 58));

    struct Item {
        int z;
        std::size_t order;
        const Element* element;
    };
    std::vector<Item> items;
    std::size_t order = 0;
    for (const ElementFamily& family : window.Families()) {
        for (const Element& e : family.items) {
            if (e.visible) items.push_back(Item{e.z, order, &e});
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
        // The frame buttons' looks are design pictures painted with the frame.
        if (e.picture != 0 && !e.inWindowFrame && e.width > 0 && e.height > 0)
            PaintPicture(painter, rect, e.picture);
        if (e.isList) {
            PaintList(painter, rect, e);
            continue;
        }
        const std::string* text = &e.text;
        if (!text->empty()) {
            QFont font = painter.font();
            font.setPointSizeF(std::max(1.0, e.fontSize));
            painter.setFont(font);
            painter.setPen(ColourOf(e.colour));
            // drawText with a plain QString never interprets markup; a label shows only what fits.
            painter.save();
            painter.setClipRect(rect);
            painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                             QString::fromStdString(*text));
            painter.restore();
        }
    }
}

}  // namespace tarvex::qt
