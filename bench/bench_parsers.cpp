// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the hand-written conversions save against the general ones they stand in for, on the
// inputs each meets: the window's report values and the charts' coordinates; and reading a
// kept history, for scale. Each row converts 1000 inputs per iteration, so instructions per
// iteration over 1000 are the cost of one. Before measuring, each general conversion is checked to
// give the same results on those inputs.
//   build/bench/bench_parsers -callgrind

#include "reportvalues.h"
#include "state/drivehistory.h"
#include "write/chartnumber.h"

#include <QTest>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr int batch = 1000;

// ---- Report values: the temperatures, health and counts the window converts.

// As the report holds them: temperatures, health percentages, power-on hours, a figure below
// zero.
const char* const reportSamples[] = {"38", "41", "35", "27",  "55", "100",   "98", "95",
                                     "0",  "-1", "44", "100", "37", "12345", "42", "99"};

QStringList reportValues() {
    QStringList values;
    for (int i = 0; i < batch; ++i)
        values << QString::fromLatin1(reportSamples[i % std::size(reportSamples)]);
    return values;
}

std::optional<int> withToInt(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// std::from_chars takes no "+", so it is passed over first (and "+-" refused).
std::optional<int> withFromChars(const QString& text) {
    const QByteArray bytes = text.toLatin1();
    const char* first = bytes.constBegin();
    const char* const last = bytes.constEnd();
    if (first != last && *first == '+' && ++first != last && *first == '-')
        return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last)
        return std::nullopt;
    return value;
}

// The same without an allocation: the text narrowed into a buffer on the stack first (a
// character beyond Latin-1 becomes "?", as toLatin1() makes it).
std::optional<int> withFromCharsOnTheStack(const QString& text) {
    char bytes[16];
    if (text.size() > qsizetype(sizeof bytes))
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i)
        bytes[i] = text[i].unicode() < 0x100 ? char(text[i].unicode()) : '?';
    const char* first = bytes;
    const char* const last = bytes + text.size();
    if (first != last && *first == '+' && ++first != last && *first == '-')
        return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last)
        return std::nullopt;
    return value;
}

// ---- History: a kept history, read as DriveHistory::parse reads it.

using korvane::DriveHistory;
using korvane::HistoryPoint;

// A drive watched for three weeks: one point an hour, then one every five minutes for the last
// 48 hours; the temperature follows the day, counters change now and then, writes grow.
DriveHistory keptHistory() {
    constexpr qint64 now = 1796169600;
    constexpr int fiveMinuteLines = 48 * 12;
    DriveHistory history;
    for (int i = 0; i < batch; ++i) {
        const bool recent = i >= batch - fiveMinuteLines;
        const qint64 time = recent ? now - qint64(batch - 1 - i) * 300
                                   : now - 48 * 3600 - qint64(batch - fiveMinuteLines - i) * 3600;
        const int temperature = 34 + int(std::lround(5 * std::sin(double(time % 86400) / 13751)));
        korvane::CounterValues counters;
        counters[size_t(korvane::FailureCounter::Reallocated)] = i / 300;
        counters[size_t(korvane::FailureCounter::Pending)] = 0;
        counters[size_t(korvane::FailureCounter::Uncorrectable)] = 0;
        counters[size_t(korvane::FailureCounter::Crc)] = 3;
        counters[size_t(korvane::FailureCounter::ErrorLog)] = 12 + i / 450;
        HistoryPoint point = HistoryPoint::reading(time, temperature, 97 - i / 400, 100,
                                                   41.3e12 + i * 2.5e9, counters);
        if (!recent) {
            point.lowestTemperature = temperature - 2;
            point.highestTemperature = temperature + 1;
        }
        history.append(point, now);
    }
    return history;
}

// ---- Chart coordinates: across and down the plot area, as the charts place their points.

// The plot area spans x from 44 to 440 and y from 10 to 136; a temperature chart shows 20 to
// 70 °C, a health chart 0 to 100 %.
std::vector<double> chartCoordinates() {
    std::vector<double> values;
    for (int i = 0; values.size() < size_t(batch); ++i) {
        values.push_back(44 + 396.0 * (i % 200) / 199);
        values.push_back(10 + 126.0 * (70 - (30 + (i * 7) % 23)) / 50);
        values.push_back(10 + 126.0 * (100 - (100 - (i * 3) % 31)) / 100);
    }
    values.resize(batch);
    return values;
}

enum class Conversion { HandWritten, QtString, QtBytes, FromChars, FromCharsOnTheStack };

} // namespace

Q_DECLARE_METATYPE(Conversion)

class ParsersBenchmark : public QObject {
    Q_OBJECT

private slots:
    void reportValue_data() {
        QTest::addColumn<Conversion>("conversion");
        QTest::newRow("integerOf") << Conversion::HandWritten;
        QTest::newRow("QString::toInt") << Conversion::QtString;
        QTest::newRow("std::from_chars on toLatin1()") << Conversion::FromChars;
        QTest::newRow("std::from_chars on a stack copy") << Conversion::FromCharsOnTheStack;
    }
    void reportValue() {
        QFETCH(Conversion, conversion);
        const QStringList values = reportValues();
        switch (conversion) {
        case Conversion::HandWritten:
            return measureReportValues(values, korvanelight::integerOf);
        case Conversion::QtString:
            return measureReportValues(values, withToInt);
        case Conversion::FromChars:
            return measureReportValues(values, withFromChars);
        case Conversion::FromCharsOnTheStack:
            return measureReportValues(values, withFromCharsOnTheStack);
        default:
            QFAIL("no such conversion");
        }
    }

    // Reading a kept history back.
    void historyParse() {
        const QByteArray text = keptHistory().serialize(QStringLiteral("serial-BENCH"));
        const QString key = QStringLiteral("serial-BENCH");
        std::optional<DriveHistory> history;
        QBENCHMARK {
            history = DriveHistory::parse(text, key);
        }
        QVERIFY(history);
        QCOMPARE(history->points(), keptHistory().points());
    }

    void chartCoordinate_data() {
        QTest::addColumn<Conversion>("conversion");
        QTest::newRow("appendChartNumber (std::to_chars)") << Conversion::HandWritten;
        QTest::newRow("QString::number into a QString") << Conversion::QtString;
        QTest::newRow("QByteArray::number into bytes") << Conversion::QtBytes;
    }
    void chartCoordinate() {
        QFETCH(Conversion, conversion);
        const std::vector<double> values = chartCoordinates();
        std::string expected;
        for (double value : values) {
            korvane::appendChartNumber(expected, value);
            expected += ' ';
        }
        switch (conversion) {
        case Conversion::HandWritten: {
            std::string text;
            text.reserve(expected.size());
            QBENCHMARK {
                text.clear();
                for (double value : values) {
                    korvane::appendChartNumber(text, value);
                    text += ' ';
                }
            }
            QVERIFY(text == expected);
            return;
        }
        case Conversion::QtString: {
            QString text;
            text.reserve(qsizetype(expected.size()));
            QBENCHMARK {
                text.clear();
                for (double value : values) {
                    text += QString::number(value, 'f', 0);
                    text += QLatin1Char(' ');
                }
            }
            QCOMPARE(text, QString::fromStdString(expected));
            return;
        }
        case Conversion::QtBytes: {
            std::string text;
            text.reserve(expected.size());
            QBENCHMARK {
                text.clear();
                for (double value : values) {
                    const QByteArray number = QByteArray::number(value, 'f', 0);
                    text.append(number.constData(), size_t(number.size()));
                    text += ' ';
                }
            }
            QVERIFY(text == expected);
            return;
        }
        default:
            QFAIL("no such conversion");
        }
    }

private:
    template <typename Convert>
    void measureReportValues(const QStringList& values, Convert convert) {
        for (const QString& value : values)
            QVERIFY2(convert(value) == korvanelight::integerOf(value), qPrintable(value));
        qint64 sum = 0;
        QBENCHMARK {
            sum = 0;
            for (const QString& value : values)
                sum += convert(value).value_or(0);
        }
        qint64 expected = 0;
        for (const QString& value : values)
            expected += *korvanelight::integerOf(value);
        QCOMPARE(sum, expected);
    }
};

QTEST_GUILESS_MAIN(ParsersBenchmark)
#include "bench_parsers.moc"
