#pragma once

#include <QtGlobal>

#include <optional>

namespace korvane {

// Reads one field of a kept history line at `at`, and leaves `at` on the character after it
// (which the caller checks is the space or line end that ends a field). False when the field is
// neither "-" nor a whole number within least to most. The text ends with a line end, where
// every field stops, so no end is checked.
// REASON-PLACEHOLDER
inline bool readHistoryField(const char*& at, qint64 least, qint64 most,
                             std::optional<qint64>& out) {
    const char* p = at;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    const char* const digits = p;
    quint64 digitsValue = 0; // wraps harmlessly on a run of digits too long to be kept
    while (unsigned(*p - '0') <= 9)
        digitsValue = digitsValue * 10 + unsigned(*p++ - '0');
    at = p;
    if (p == digits) {
        out.reset();
        return negative;
    }
    if (p - digits > 18) // beyond every limit
        return false;
    const qint64 value = negative ? -qint64(digitsValue) : qint64(digitsValue);
    if (value < least || value > most)
        return false;
    out = value;
    return true;
}

} // namespace korvane
