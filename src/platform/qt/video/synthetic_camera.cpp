/*
 * Produces moving test pictures where no camera is present. DrawTestCard paints the card for one
 * frame number: a gradient whose hue shifts, a dial with a turning hand, a light running along a
 * bottom band, the name and the frame number. Successive cards therefore always differ.
 * SyntheticCamera drives it from a QTimer; Start and Stop only start and stop that timer. Each
 * timeout draws a 160 × 120 card, with the name fetched at that moment and the next count, and
 * passes it to the picture callback. The count keeps rising across Stop and Start.
 */
#include "platform/qt/video/synthetic_camera.hpp"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>
#include <utility>

namespace tarvex::qt {

QImage DrawTestCard(const std::string& name, std::uint64_t n, int width, int height) {
    QImage card(width, height, QImage::Format_RGB32);
    QPainter p(&card);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = width;
    const double h = height;
    // The background's hue turns slowly, a full turn a minute at five frames a second.
    const int hue = static_cast<int>((n * 6 / 5) % 360);
    QLinearGradient sky(0, 0, w, h);
    sky.setColorAt(0, QColor::fromHsv(hue, 110, 230));
    // The far corner's hue is 140° further round and wraps: a hue of 300 there becomes 80.
    sky.setColorAt(1, QColor::fromHsv((hue + 140) % 360, 150, 120));
    p.fillRect(card.rect(), sky);

    // A dial with a hand that goes round every thirty frames.
    const QPointF centre(w * 0.5, h * 0.42);
    // The radius is 30% of the shorter side: 36 pixels on a 160 × 120 card.
    const double radius = std::min(w, h) * 0.3;
    p.setPen(QPen(QColor(255, 255, 255, 200), 2));
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawEllipse(centre, radius, radius);
    for (int tick = 0; tick < 12; ++tick) {
        // Twelve ticks 30° apart. Angle 0 points straight up, because y grows downward and the
        // direction is (sin a, −cos a).
        const double a = tick * std::numbers::pi / 6;
        p.drawLine(centre + QPointF(std::sin(a), -std::cos(a)) * radius * 0.82,
                   centre + QPointF(std::sin(a), -std::cos(a)) * radius);
    }
    // The hand moves 12° per frame. n = 45 gives 15 steps, a half turn, so the hand points down.
    const double angle = static_cast<double>(n % 30) * 2 * std::numbers::pi / 30;
    p.setPen(QPen(QColor(255, 214, 64), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre, centre + QPointF(std::sin(angle), -std::cos(angle)) * radius * 0.9);

    // A light that runs along the bottom band and back.
    const double band = h * 0.2;
    p.fillRect(QRectF(0, h - band, w, band), QColor(10, 14, 30, 200));
    const double run = static_cast<double>(n % 40);
    // Over 40 frames the light runs right for the first 20 and back for the next 20, between x = 5
    // and x = w − 5. With w = 160: n = 10 gives 80, run 20 gives 155, and run 39 gives 12.5.
    const double x = (run < 20 ? run : 40 - run) / 20 * (w - 10) + 5;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 230, 120));
    p.drawEllipse(QPointF(x, h - band - 4), 4, 4);

    QFont font = p.font();
    // The name's size is 62% of the band, at least 8 pixels: a 24-pixel band on a 120-high card
    // gives 14.
    font.setPixelSize(std::max(8, static_cast<int>(band * 0.62)));
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    // An empty name shows "camera" instead of a blank band.
    const QString label = name.empty() ? QStringLiteral("camera") : QString::fromStdString(name);
    p.drawText(QRectF(4, h - band, w - 8, band), Qt::AlignCenter | Qt::TextSingleLine, label);
    font.setBold(false);
    // The frame number is a tenth of the height, at least 7 pixels: 12 on a 120-high card.
    font.setPixelSize(std::max(7, static_cast<int>(h * 0.1)));
    p.setFont(font);
    p.drawText(QRectF(4, 2, w - 8, h * 0.14), Qt::AlignLeft | Qt::AlignVCenter, QString::number(n));
    // The painter is ended before the image is returned, so no painting is still attached to it.
    p.end();
    return card;
}

SyntheticCamera::SyntheticCamera(CameraPicture picture, int gapMs,
                                 std::function<std::string()> name)
    : picture_(std::move(picture)), name_(std::move(name)) {
    timer_.setInterval(gapMs);
    QObject::connect(&timer_, &QTimer::timeout,
                     [this] { picture_(DrawTestCard(name_(), count_++, 160, 120)); });
}

// Start never fails and leaves problem untouched.
bool SyntheticCamera::Start(std::string&) {
    timer_.start();
    return true;
}

void SyntheticCamera::Stop() {
    timer_.stop();
}

}  // namespace tarvex::qt
