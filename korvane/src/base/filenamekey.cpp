// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/filenamekey.h"

namespace korvane {

// Tests each UTF-16 unit against plain ASCII ranges, so that an accented letter becomes "_" just
// as a space does: "a é/1" gives "a___1".
QString fileNameKey(QStringView name) {
    QString key;
    key.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool kept = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                          (c >= u'0' && c <= u'9') || c == u'_' || c == u'.' || c == u',' ||
                          c == u'-';
        key.append(kept ? QChar(c) : QChar(u'_'));
        // The pair's second half is skipped, its "_" being already appended.
        if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name[i + 1].isLowSurrogate())
            ++i;
    }
    return key;
}

} // namespace korvane
