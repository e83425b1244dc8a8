// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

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
// Beside a mark the digits give up some room: two of them still fill most of the square.
constexpr int MarkedFontPointSize = 54;
// The badge: 60 of 128 pixels, 10 of a 22 px tray icon, with a black ring that parts it from a
// square of its own colour, and a "!" in the colour that reads on it.
constexpr int MarkSize = 60;
constexpr int MarkRing = 6;

void drawMark(QPainter& painter, const QColor& colour) {
    const QRectF badge(IconSize - MarkSize, 0, MarkSize, MarkSize);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(badge);
    painter.setBrush(colour);
    painter.drawEllipse(badge.adjusted(MarkRing, MarkRing, -MarkRing, -MarkRing));

    // Dark on a bright badge (yellow), white on a dark one (red), by the colour's luma.
    const double luma = 0.299 * colour.redF() + 0.587 * colour.greenF() + 0.114 * colour.blueF();
    painter.setPen(luma > 0.6 ? Qt::black : Qt::white);
    QFont font = painter.font();
    font.setPixelSize(MarkSize - 2 * MarkRing - 4);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(badge, Qt::AlignCenter, QStringLiteral("!"));
}
} // namespace

QImage paintTrayPicture(const TrayPicture& picture) {
    // Premultiplied, the raster engine's own format: it fills spans of it in this thread. Into
    // any other format it converts each span, and a picture this large has enough spans that
    // it hands them to the application's thread pool, which starts threads and keeps them for
    // half a minute, for a picture drawn in well under a millisecond. The square is opaque, so
    // its pixels are the same in either format.
    QImage image(IconSize, IconSize, QImage::Format_ARGB32_Premultiplied);
    QColor opaque = picture.fill;
    opaque.setAlpha(255);
    image.fill(opaque);

    QPainter painter(&image);
    const bool marked = picture.mark.isValid();
    QFont font = painter.font();
    font.setPointSize(marked ? MarkedFontPointSize : FontPointSize);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);

    // Centre the text cell; integer division truncates toward zero, so the odd pixel of an
    // odd difference falls to the right or bottom, and an over-wide text gets a negative origin.
    // Beside a mark the text sits at the bottom left instead, clear of the badge.
    const QFontMetrics metrics(font, &image);
    const int width = metrics.horizontalAdvance(picture.text);
    const int x = marked ? std::min(0, (image.width() - width) / 2) : (image.width() - width) / 2;
    const int y = marked ? image.height() - metrics.height() + metrics.descent() / 2
                         : (image.height() - metrics.height()) / 2;
    painter.drawText(QPoint(x, y + metrics.ascent()), picture.text);
    if (marked) {
        drawMark(painter, picture.mark);
    }
    return image;
}

} // namespace korvanelight
