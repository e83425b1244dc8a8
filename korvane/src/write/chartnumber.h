#pragma once

#include <QString>

#include <charconv>
#include <cmath>
#include <string>

namespace korvane {

// A chart's coordinate, rounded to a whole number as QString::number(value, 'f', 0) writes it
// (a half away from zero), appended as bytes. About 7x fewer instructions than
// QByteArray::number or QString::number (bench/bench_parsers: 147 against 1021 and 1140 per
// coordinate under callgrind), and a chart has hundreds. std::to_chars's fixed form would round
// a half to even instead (the health chart's 25 % line, at 104.5, to 104).
inline void appendChartNumber(std::string& out, double value) {
    if (value >= 0 && value < 1e15) {
        char digits[24];
        const auto [end, error] =
            std::to_chars(std::begin(digits), std::end(digits), std::llround(value));
        out.append(digits, end - digits);
    } else {
        out += QString::number(value, 'f', 0).toStdString();
    }
}

} // namespace korvane
