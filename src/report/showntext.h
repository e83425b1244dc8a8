// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace korvanelight {

// The most characters of one report value the window shows in one place: a caption, its title,
// the tray hint's line for a drive. Korvane's own texts are far shorter (a model name has tens
// of characters, a description a few sentences); a report with absurd values (a model name of
// megabytes) must not make the title or the tray hint as long.
inline constexpr qsizetype MaxShownCharacters = 500;

// The text as shown: whole when it is at most `most` characters, else cut, never inside a
// character outside the Basic Multilingual Plane, and ended with an ellipsis.
QString shownText(const QString& text, qsizetype most = MaxShownCharacters);

} // namespace korvanelight
