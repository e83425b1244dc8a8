#pragma once

#include <QString>

#include <charconv>
#include <cmath>
#include <string>

namespace korvane {

// A chart's coordinate, rounded to a whole number as QString::number(value, 'f', 0) writes it
// (a half away from zero), written at `at` (room for 24 characters); gives the end. A chart has
// hundreds of coordinates: by hand they take about an eighth of the instructions
// QByteArray::number or QString::number take (bench/bench_parsers under callgrind: 127 against
// 1021 and 1138 per 1000).
// std::to_chars's fixed form would round a half to even instead (the health chart's 25 % line,
// at 104.5, to 104), and std::llround is a call into the maths library for each one.
inline char* writeChartNumber(char* at, double value) {
    if (value >= 0 && value < 1e15) {
        // Exact: below 2^53 the whole part and the fraction of a double are both exact.
        auto whole = static_cast<unsigned long long>(value);
        if (value - double(whole) >= 0.5)
            ++whole;
        if (whole >= 1000) // beyond the picture; std::to_chars costs a call
            return std::to_chars(at, at + 24, whole).ptr;
        if (whole >= 100)
            *at++ = char('0' + whole / 100);
        if (whole >= 10)
            *at++ = char('0' + whole / 10 % 10);
        *at++ = char('0' + whole % 10);
        return at;
    }
    const QByteArray text = QByteArray::number(value, 'f', 0);
    return std::copy(text.begin(), text.begin() + std::min<qsizetype>(text.size(), 24), at);
}

inline void appendChartNumber(std::string& out, double value) {
    char digits[24];
    out.append(digits, size_t(writeChartNumber(digits, value) - digits));
}

} // namespace korvane
