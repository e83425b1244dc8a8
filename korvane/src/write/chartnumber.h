#pragma once

#include <QString>

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace korvane {

// "0" to "999", the whole numbers a chart's coordinates round to: each one's digits, and in
// the last byte how many there are.
inline constexpr std::array<std::array<char, 4>, 1000> chartDigits = [] {
    std::array<std::array<char, 4>, 1000> table{};
    for (int n = 0; n < 1000; ++n) {
        const int count = n >= 100 ? 3 : n >= 10 ? 2 : 1;
        for (int i = count - 1, rest = n; i >= 0; --i, rest /= 10)
            table[size_t(n)][size_t(i)] = char('0' + rest % 10);
        table[size_t(n)][3] = char(count);
    }
    return table;
}();

// `value`, from 0 to below 2^53, rounded to a whole number, a half away from zero. Exact: below
// 2^53 the whole part and the fraction of a double are both exact.
template <typename Whole> Whole roundedChartNumber(double value) {
    auto whole = static_cast<Whole>(value);
    if (value - double(whole) >= 0.5)
        ++whole;
    return whole;
}

// A number beyond the picture (negative, rounding to 1000 or more, or not a number): rare, so
// kept out of line for the common case to stay small enough to inline.
[[gnu::noinline]] inline char* writeFarChartNumber(char* at, double value) {
    if (value >= 0 && value < 1e15)
        return std::to_chars(at, at + 24, roundedChartNumber<unsigned long long>(value)).ptr;
    const QByteArray text = QByteArray::number(value, 'f', 0);
    return std::copy(text.begin(), text.begin() + std::min<qsizetype>(text.size(), 24), at);
}

// A chart's coordinate, rounded to a whole number as QString::number(value, 'f', 0) writes it
// (a half away from zero), written at `at` (room for 24 characters); gives the end. A chart has
// thousands of coordinates: by hand, from a table of digits, they take about a thirteenth of the
// instructions QByteArray::number or QString::number take (bench/bench_parsers under callgrind:
// 80 against 1019 and 1140 per 1000, each appended to a string).
// std::to_chars's fixed form would round a half to even instead (the health chart's 25 % line,
// at 104.5, to 104), and std::llround is a call into the maths library for each one.
inline char* writeChartNumber(char* at, double value) {
    // Below 999.5 it rounds to at most 999, within the table.
    if (!(value >= 0 && value < 999.5))
        return writeFarChartNumber(at, value);
    const int whole = roundedChartNumber<int>(value);
    // All four bytes at once: the one past the digits is within the room, and written over next.
    std::memcpy(at, chartDigits[size_t(whole)].data(), 4);
    return at + chartDigits[size_t(whole)][3];
}

inline void appendChartNumber(std::string& out, double value) {
    char digits[24];
    out.append(digits, size_t(writeChartNumber(digits, value) - digits));
}

} // namespace korvane
