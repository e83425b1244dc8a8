/*
 * Reads single values out of a report's text lists. integerOf does the parsing and answers bad
 * text with an empty optional; StrToInt wraps it and throws an AppError instead, as firstEntry
 * does for an empty list.
 */
#include "reportvalues.h"

#include "apperror.h"

#include <limits>

// The reference points into the list, so it must not outlive it.
const QString& firstEntry(const QStringList& list, const char* listName) {
    if (list.isEmpty()) {
        throw AppError(QStringLiteral("List index (0) out of bounds: %1 is empty")
                           .arg(QLatin1String(listName)));
    }
    return list.first();
}

std::optional<int> integerOf(const QString& text) {
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Reached by an empty text and by a lone sign.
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
        // Checked at each digit, so even a very long text cannot overflow value.
        if (value < std::numeric_limits<int>::min()) {
            return std::nullopt;
        }
    }
    if (!negative) {
        value = -value;
        // Only 2147483648 gets this far and fails: its negative fits in 32 bits, it does not.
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
