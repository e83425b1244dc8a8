// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "showntext.h"

namespace korvanelight {

QString shownText(const QString& text, qsizetype most) {
    if (text.size() <= most)
        return text;
    // Room for the ellipsis, and the cut kept off the middle of a surrogate pair.
    qsizetype kept = most - 1;
    if (kept > 0 && text.at(kept - 1).isHighSurrogate())
        --kept;
    return text.first(kept) + QChar(u'\u2026');
}

} // namespace korvanelight
