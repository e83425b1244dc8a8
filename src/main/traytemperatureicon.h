#pragma once

#include <QColor>
#include <QImage>
#include <QString>

namespace korvanelight {

// The tray picture: a 128 x 128 square of one colour with the text in large bold black
// letters, centred. The tray scales it to its own icon size. A text wider than the square
// is cut off on both sides.
QImage paintTrayTemperature(const QString& text, const QColor& fill);

// What the tray picture shows. A refresh paints the picture again only when this changes: most
// refreshes find the temperature they found before, and a program waiting in the tray should
// not redo work nobody sees.
struct TrayPictureContent {
    QString text;
    QColor fill;
    bool operator==(const TrayPictureContent&) const = default;
};

} // namespace korvanelight
