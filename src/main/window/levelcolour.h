// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "common/sharedverdict.h"

#include <QColor>
#include <QString>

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

// The same band in words, for those who cannot tell the lamp's colours apart or cannot see
// them: "cool, 49 °C or less", "warm, 50 to 57 °C", "hot, 58 °C or more"; "low, 49 % or less",
// "reduced, 50 to 57 %", "good, 58 % or more".
QString levelWords(int reading, LevelSense sense);

// Korvane's verdict on a drive (sharedverdict.h), read back from the colour of its description.
using shared::Verdict;

// The verdict of a drive from its report's colour cell and its health entry: unknown for a drive
// that gives no health data ("?"); otherwise only the exact texts of shared::goodColour and
// shared::warningColour ("beffbe", "faffbe") count as good and as a warning, and anything else
// is taken as critical.
Verdict verdictOf(const QString& reportColour, const QString& health);

// The colour of a verdict, as the description and the lamps show it: green, yellow, red; none
// for a drive without one.
QColor verdictLampColour(Verdict verdict);

// The description's background from the HTML report's colour cell: green, yellow, or red for
// any text but the good and the warning colour.
QColor memoColourFor(const QString& reportColour);

// The verdict as the description's colour says it: "Good", "Warning", "Critical", "Unknown".
QString verdictShownWord(Verdict verdict);

// A lamp's or background's colour in words, for a lamp's description: "green", "yellow", "red";
// "no colour" for a lamp without fill; "grey" for any other.
QString colourWord(const QColor& colour);

} // namespace korvanelight
