// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QImage>
#include <QString>

namespace korvanelight {

// What the tray picture shows: the text on a square of one colour, and, while a drive needs
// attention, a mark in the worst drive's verdict colour (invalid: no mark). A refresh paints the
// picture again only when this changes: most refreshes find what they found before, and a
// program waiting in the tray should not redo work nobody sees.
struct TrayPicture {
    QString text;
    QColor fill;
    QColor mark;
    bool operator==(const TrayPicture&) const = default;
};

// The tray picture: a 128 x 128 square of one colour with the text in large bold black
// letters, centred. The tray scales it to its own icon size. A text wider than the square
// is cut off on both sides. With a mark, a round badge with a "!" takes the top right corner
// and the text moves down and left, a little smaller, so that both read at 22 px.
QImage paintTrayPicture(const TrayPicture& picture);

inline QImage paintTrayTemperature(const QString& text, const QColor& fill) {
    return paintTrayPicture({text, fill, {}});
}

} // namespace korvanelight
