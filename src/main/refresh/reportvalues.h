// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "reportscanner.h"

#include <QHashFunctions>
#include <QString>
#include <QStringList>
#include <optional>

namespace korvanelight {

// Entry 0 of a value list, the first drive's value. An empty list is an error that names the list.
const QString& firstEntry(const QStringList& list, const char* listName);

// How many drives the report names: Korvane writes one disk number per drive.
int reportDriveCount(const DiskValueLists& values);

// One drive's value of a list. The first drive's is entry 0, whatever the other lists hold.
// Any other drive's is read only from a list that lines up with the report's drives (one entry
// each): in a list with an entry missing or to spare, the entry at that index may belong to
// another drive. Either failure is an error that names the list.
const QString& driveEntry(const DiskValueLists& values, QStringList DiskValueLists::*list,
                          int drive);

// Whether a drive's Data_Set_Management entry marks it as solid-state ("Yes [1]" in the report;
// a hard disk's is "No [0]"). The picture and the temperature limit both go by it.
inline bool marksSolidState(const QString& dataSetEntry) {
    return dataSetEntry == QLatin1String("1");
}

// What tells a drive apart from one refresh to the next: its disk number and model.
struct DriveIdentity {
    QString number;
    QString model;
    bool operator==(const DriveIdentity&) const = default;
};

inline size_t qHash(const DriveIdentity& drive, size_t seed = 0) {
    return qHashMulti(seed, drive.number, drive.model);
}

// The first sentence of a description: up to its first full stop, question or exclamation mark
// that ends a word, or the whole text.
QString firstSentence(const QString& text);

// Strict decimal conversion: an optional sign, then decimal digits only, within 32 bits.
// Anything else ("", " 41", "41 °C", "0x10", "?") throws an AppError naming the text.
int StrToInt(const QString& text);

// The same strict conversion without an error: nothing for a text that is not an integer.
std::optional<int> integerOf(const QString& text);

} // namespace korvanelight
