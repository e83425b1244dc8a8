// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <charconv>
#include <string>

namespace korvane {

// `value`, from 0 to below 2^53, rounded to a whole number, a half away from zero. Exact: below
// 2^53 the whole part and the fraction of a double are both exact.
inline unsigned long long roundedChartNumber(double value) {
    auto whole = static_cast<unsigned long long>(value);
    if (value - double(whole) >= 0.5)
        ++whole;
    return whole;
}

// A chart's coordinate, rounded to a whole number as QString::number(value, 'f', 0) writes it
// (a half away from zero), written at `at` (room for 24 characters); gives the end. A chart has
// thousands of coordinates, so they are written into the page's bytes, not each into a string
// of its own. std::to_chars's fixed form would round a half to even instead (the health chart's
// 25 % line, at 104.5, to 104), so it writes the rounded whole number.
inline char* writeChartNumber(char* at, double value) {
    if (value >= 0 && value < 1e15)
        return std::to_chars(at, at + 24, roundedChartNumber(value)).ptr;
    // Beyond the picture (negative or not a number): as Qt writes it.
    const QByteArray text = QByteArray::number(value, 'f', 0);
    return std::copy(text.begin(), text.begin() + std::min<qsizetype>(text.size(), 24), at);
}

inline void appendChartNumber(std::string& out, double value) {
    char digits[24];
    out.append(digits, size_t(writeChartNumber(digits, value) - digits));
}

} // namespace korvane
