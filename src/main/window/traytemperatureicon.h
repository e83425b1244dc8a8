#pragma once

#include <QColor>
#include <QImage>
#include <QString>

namespace korvanelight {

// The tray picture: a 128 x 128 square of one colour with the text in large bold black
// letters, centred. The tray scales it to its own icon size. A text wider than the square
// is cut off on both sides.
QImage paintTrayTemperature(const QString& text, const QColor& fill);

} // namespace korvanelight
