#pragma once

#include <QColor>

namespace korvanelight {

// The named colours of the display. An invalid QColor stands for "no colour": a lamp without fill.
namespace Colours {
inline const QColor Lime{0, 255, 0};
inline const QColor Yellow{255, 255, 0};
inline const QColor Red{255, 0, 0};
inline const QColor Black{0, 0, 0};
inline const QColor None{};
// The desktop theme's colour for greyed-out text.
QColor grayText();
} // namespace Colours

// Which end of the scale is good: a low temperature, or a high performance.
enum class LevelSense { Temperature, Performance };

// Three bands, split at shared::warmFrom and shared::hotFrom (50 and 58). Temperature runs lime,
// yellow, red; performance the other way round.
QColor LevelColour(int reading, LevelSense sense);

// The description's background from the HTML report's colour cell: only the exact texts of
// shared::goodColour and shared::warningColour ("beffbe", "faffbe") count as good and as a
// warning; anything else is shown as red.
QColor memoColourFor(const QString& reportColour);

} // namespace korvanelight
