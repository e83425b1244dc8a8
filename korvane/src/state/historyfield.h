#pragma once

#include "state/failurecounters.h"

#include <QtGlobal>

#include <array>
#include <limits>
#include <optional>
#include <utility>

namespace korvane {

// The figures of a kept history line, by name. The writer, the reader and the limits all go by
// this list; a form lists them in its own order (drivehistory.cpp).
namespace historyline {

// In the order the earlier forms (versions 1 to 3) write them.
enum class Field : int {
    Time,
    Temperature,
    LowestTemperature,
    HighestTemperature,
    Health,
    LowestHealth,
    HighestHealth,
    Performance,
    MegabytesWritten,
    FirstCounter, // then every failure counter, in FailureCounter's order
};

constexpr int countersFrom = int(Field::FirstCounter);
constexpr int fieldCount = countersFrom + failureCounterCount;

// The limits a kept figure is held within; beyond them no drive reports a true value.
constexpr qint64 latestTime = 9999999999;      // 10 digits: the year 2286
constexpr qint64 mostCounted = 999999999;      // 9 digits
constexpr qint64 mostMegabytes = 999999999999; // 12 digits: an exabyte written
constexpr int lowestDegrees = -99;
constexpr int highestDegrees = 999;

constexpr std::pair<qint64, qint64> limitsOf(Field field) {
    switch (field) {
    case Field::Time:
        return {0, latestTime};
    case Field::Temperature:
    case Field::LowestTemperature:
    case Field::HighestTemperature:
        return {lowestDegrees, highestDegrees};
    case Field::Health:
    case Field::LowestHealth:
    case Field::HighestHealth:
    case Field::Performance:
        return {0, 100};
    case Field::MegabytesWritten:
        return {0, mostMegabytes};
    default:
        return {0, mostCounted};
    }
}

// The limits of each field, by its place in the list.
constexpr std::array<std::pair<qint64, qint64>, fieldCount> fieldLimits = [] {
    std::array<std::pair<qint64, qint64>, fieldCount> limits{};
    for (int f = 0; f < fieldCount; ++f)
        limits[size_t(f)] = limitsOf(Field(f));
    return limits;
}();

} // namespace historyline

// Reads one field of a kept history line at `at`, and leaves `at` on the character after it
// (which the caller checks is the space or line end that ends a field). False when the field is
// neither "-" nor a whole number within least to most; readHistoryValue gives the unknown figure
// as unknownHistoryValue, readHistoryField as nothing. The text ends with a line end, where
// every field stops, so no end is checked.
// By hand: a history has thousands of lines and the HTML run reads every drive's. Reading a kept
// history's fields takes about a third fewer instructions than with std::from_chars and a third
// of those std::strtoll takes (bench/bench_parsers: 76 against 118 and 246 per field under
// callgrind; splitting the line for QByteArray::toLongLong, 1065).
// What readHistoryValue gives for "-", the unknown figure: below every field's least.
constexpr qint64 unknownHistoryValue = std::numeric_limits<qint64>::min();

inline bool readHistoryValue(const char*& at, qint64 least, qint64 most, qint64& out) {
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
        out = unknownHistoryValue;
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

inline bool readHistoryField(const char*& at, qint64 least, qint64 most,
                             std::optional<qint64>& out) {
    qint64 value;
    if (!readHistoryValue(at, least, most, value))
        return false;
    out = value == unknownHistoryValue ? std::nullopt : std::optional<qint64>(value);
    return true;
}

} // namespace korvane
