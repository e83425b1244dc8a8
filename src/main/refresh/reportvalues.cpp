// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "reportvalues.h"

#include "apperror.h"

#include <limits>

namespace korvanelight {

const QString& firstEntry(const QStringList& list, const char* listName) {
    if (list.isEmpty()) {
        throw AppError(QStringLiteral("List index (0) out of bounds: %1 is empty")
                           .arg(QLatin1String(listName)));
    }
    return list.first();
}

int reportDriveCount(const DiskValueLists& values) {
    return int(values.DiskNumberBox.size());
}

const QString& driveEntry(const DiskValueLists& values, QStringList DiskValueLists::*list,
                          int drive) {
    // The list's name is looked up only for an error: this runs for every drive and every
    // list at each refresh.
    const QStringList& entries = values.*list;
    if (drive == 0)
        return entries.isEmpty() ? firstEntry(entries, diskValueListName(list)) : entries.first();
    const int drives = reportDriveCount(values);
    if (entries.size() != drives) {
        throw AppError(QStringLiteral("%1 does not line up with the report's %2 drives: it holds "
                                      "%3 entries, so drive %4's value cannot be told")
                           .arg(QLatin1String(diskValueListName(list)))
                           .arg(drives)
                           .arg(entries.size())
                           .arg(drive + 1));
    }
    if (drive < 0 || drive >= drives) {
        throw AppError(QStringLiteral("List index (%1) out of bounds: %2 holds %3 entries")
                           .arg(drive)
                           .arg(QLatin1String(diskValueListName(list)))
                           .arg(entries.size()));
    }
    return entries.at(drive);
}

QString firstSentence(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool endsWord = i + 1 == text.size() || text.at(i + 1).isSpace();
        if ((c == u'.' || c == u'!' || c == u'?') && endsWord)
            return text.left(i + 1);
    }
    return text;
}

// By hand, for strictness: QString::toInt takes blanks around the digits (" 41" and "41 " give
// 41), which this refuses.
std::optional<int> integerOf(const QString& text) {
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == text.size()) {
        return std::nullopt;
    }
    // Accumulate as a negative number so that the most negative 32-bit value fits too.
    long long value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        value = value * 10 - (c - u'0');
        if (value < std::numeric_limits<int>::min()) {
            return std::nullopt;
        }
    }
    if (!negative) {
        value = -value;
        if (value > std::numeric_limits<int>::max()) {
            return std::nullopt;
        }
    }
    return static_cast<int>(value);
}

int StrToInt(const QString& text) {
    if (const std::optional<int> value = integerOf(text)) {
        return *value;
    }
    throw AppError(QStringLiteral("\"%1\" is an invalid integer").arg(text));
}

} // namespace korvanelight
