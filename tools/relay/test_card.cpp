/*
 * Paints one frame of a robot camera's test card with QPainter and returns it encoded as a JPEG at
 * quality 75. The bars, band and ball depend only on the fixed size and on n, so frames n and n +
 * 40 differ only in their printed number. The name is elided to fit its box.
 */
#include "test_card.hpp"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <array>

namespace relay {

Bytes PaintTestCard(const std::string& name, std::uint32_t n) {
    QImage image(kTestCardWidth, kTestCardHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    // Seven bars across the top two thirds, a dark band below for the text.
    constexpr std::array<QRgb, 7> kBars = {0xC0C0C0, 0xC0C000, 0x00C0C0, 0x00C000,
                                           0xC000C0, 0xC00000, 0x0000C0};
    const int barHeight = kTestCardHeight * 2 / 3;
    for (std::size_t i = 0; i < kBars.size(); ++i) {
        // Each edge is worked out from the bar index rather than from a fixed width, so the 160
        // pixels split without a gap: bar 1 spans 22 to 45, and bar 6 ends exactly at 160.
        const int left = static_cast<int>(i) * kTestCardWidth / static_cast<int>(kBars.size());
        const int right = static_cast<int>(i + 1) * kTestCardWidth / static_cast<int>(kBars.size());
        painter.fillRect(left, 0, right - left, barHeight, QColor(kBars[i]));
    }
    painter.fillRect(0, barHeight, kTestCardWidth, kTestCardHeight - barHeight, QColor(24, 24, 40));

    // The ball bounces from side to side, about four seconds a crossing at five frames a second.
    constexpr int kBall = 18;
    constexpr int kSteps = 20;
    const int travel = kTestCardWidth - kBall;
    // step runs from 0 to 39, and the second half is mirrored back. For n = 25, step is 25, the
    // ball sits at 40 - 25 = 15 steps, and x = 15 * 142 / 20 = 106.
    const int step = static_cast<int>(n % (2 * kSteps));
    const int x = (step <= kSteps ? step : 2 * kSteps - step) * travel / kSteps;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(QColor(255, 255, 255));
    painter.drawEllipse(x, barHeight / 2 - kBall / 2, kBall, kBall);

    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(14);
    font.setBold(true);
    painter.setFont(font);
    const QRect nameBox(4, barHeight + 1, kTestCardWidth - 8, 20);
    painter.drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(QString::fromStdString(name), Qt::ElideRight,
                                                      nameBox.width()));
    font.setPixelSize(11);
    font.setBold(false);
    painter.setFont(font);
    painter.drawText(QRect(4, barHeight + 20, kTestCardWidth - 8, 18),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("robot camera  #%1").arg(n));
    painter.end();

    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    // If encoding fails, encoded stays empty, and so does the returned Bytes.
    image.save(&buffer, "JPEG", 75);
    return Bytes(encoded.begin(), encoded.end());
}

}  // namespace relay
