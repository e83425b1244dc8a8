#include "traytemperatureicon.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

namespace korvanelight {

namespace {
constexpr int IconSize = 128;
// About 93 pixels at a picture's 96 dots per inch: two bold digits, as most temperatures have,
// fill the square's width, as large as they can be, so that they stay readable once the tray
// shrinks the picture to its small icon size. Three digits are cut off at both sides.
constexpr int FontPointSize = 70;
} // namespace

QImage paintTrayTemperature(const QString& text, const QColor& fill) {
    // Premultiplied, the raster engine's own format: it fills spans of it in this thread. Into
    // any other format it converts each span, and a picture this large has enough spans that
    // it hands them to the application's thread pool, which starts threads and keeps them for
    // half a minute, for a picture drawn in well under a millisecond. The square is opaque, so
    // its pixels are the same in either format.
    QImage image(IconSize, IconSize, QImage::Format_ARGB32_Premultiplied);
    QColor opaque = fill;
    opaque.setAlpha(255);
    image.fill(opaque);

    QPainter painter(&image);
    QFont font = painter.font();
    font.setPointSize(FontPointSize);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);

    // Centre the text cell; integer division truncates toward zero, so the odd pixel of an
    // odd difference falls to the right or bottom, and an over-wide text gets a negative origin.
    const QFontMetrics metrics(font, &image);
    const int x = (image.width() - metrics.horizontalAdvance(text)) / 2;
    const int y = (image.height() - metrics.height()) / 2;
    painter.drawText(QPoint(x, y + metrics.ascent()), text);
    return image;
}

} // namespace korvanelight
