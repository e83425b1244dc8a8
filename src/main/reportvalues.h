#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Entry 0 of a value list, the first drive's value. An empty list is an error that names the list.
const QString& firstEntry(const QStringList& list, const char* listName);

// Strict decimal conversion: an optional sign, then decimal digits only, within 32 bits.
// Anything else ("", " 41", "41 °C", "0x10", "?") throws an AppError naming the text.
int StrToInt(const QString& text);

// The same strict conversion without an error: nothing for a text that is not an integer.
std::optional<int> integerOf(const QString& text);
