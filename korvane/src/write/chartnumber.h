#pragma once

#include <QString>

#include <charconv>
#include <cmath>
#include <string>

namespace korvane {

// A chart's coordinate, rounded to a whole number as QString::number(value, 'f', 0) writes it
// (a half away from zero), appended as bytes.
// REASON-PLACEHOLDER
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
