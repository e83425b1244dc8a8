// What the hand-written conversions save against the general ones they stand in for, on the
// inputs each meets: the window's report values, the history's kept fields and the charts'
// coordinates. Each row converts 1000 inputs per iteration, so instructions per iteration over
// 1000 are the cost of one. Before measuring, each general conversion is checked to give the
// same results on those inputs.
//   build/bench/bench_parsers -callgrind

#include "reportvalues.h"
#include "state/drivehistory.h"
#include "state/historyfield.h"
#include "write/chartnumber.h"

#include <QTest>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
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

// ---- History fields: every field of a kept history, read as DriveHistory::parse reads them.

using korvane::DriveHistory;
using korvane::HistoryPoint;

using korvane::historyline::countersFrom;
using korvane::historyline::fieldCount;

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

// The same history in the third form, every figure of every line in place (the form whose
// lines hold the most fields, still read): "=" in place of counters the same as the line
// before's.
QByteArray keptHistoryInTheThirdForm() {
    const QList<HistoryPoint> points = keptHistory().points();
    QByteArray text = "korvane-history 3 serial-BENCH\n";
    const auto field = [&text](std::optional<qint64> value) {
        text += value ? QByteArray::number(*value) : QByteArray("-");
    };
    for (qsizetype i = 0; i < points.size(); ++i) {
        const HistoryPoint& p = points.at(i);
        text += QByteArray::number(p.time);
        for (const std::optional<int>& figure :
             {p.temperature, p.lowestTemperature, p.highestTemperature, p.health, p.lowestHealth,
              p.highestHealth, p.performance}) {
            text += ' ';
            field(figure);
        }
        text += ' ';
        field(p.bytesWritten ? std::optional<qint64>(qint64(*p.bytesWritten / 1e6)) : std::nullopt);
        if (i > 0 && p.counters == points.at(i - 1).counters) {
            text += " =\n";
            continue;
        }
        for (size_t c = 0; c < size_t(korvane::failureCounterCount); ++c) {
            text += ' ';
            field(p.counters[c] ? std::optional<qint64>(qint64(*p.counters[c])) : std::nullopt);
        }
        text += '\n';
    }
    return text;
}

// The same history in the fourth form, the last text form written: the time since the line
// before's, the writes after the temperatures, and each line ending after the last figure that
// differs from the line before's.
QByteArray keptHistoryInTheFourthForm() {
    const QList<HistoryPoint> points = keptHistory().points();
    QByteArray text = "korvane-history 4 serial-BENCH\n";
    QList<QByteArray> before;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const HistoryPoint& p = points.at(i);
        const auto field = [](std::optional<qint64> value) {
            return value ? QByteArray::number(*value) : QByteArray("-");
        };
        QList<QByteArray> fields{QByteArray::number(p.time - (i > 0 ? points.at(i - 1).time : 0))};
        for (const std::optional<int>& figure :
             {p.temperature, p.lowestTemperature, p.highestTemperature})
            fields << field(figure);
        fields << field(p.bytesWritten ? std::optional<qint64>(qint64(*p.bytesWritten / 1e6))
                                       : std::nullopt);
        for (const std::optional<int>& figure :
             {p.health, p.lowestHealth, p.highestHealth, p.performance})
            fields << field(figure);
        for (size_t c = 0; c < size_t(korvane::failureCounterCount); ++c)
            fields << field(p.counters[c] ? std::optional<qint64>(qint64(*p.counters[c]))
                                          : std::nullopt);
        qsizetype kept = fields.size();
        while (i > 0 && kept > 1 && fields.at(kept - 1) == before.at(kept - 1))
            --kept;
        text += fields.mid(0, kept).join(' ') + '\n';
        before = fields;
    }
    return text;
}

// The fields read: nine a line, and the fourteen counters besides on the first line and the four
// where a counter changed (the other lines keep the counters with "=").
constexpr qsizetype historyFields = batch * countersFrom + 5 * korvane::failureCounterCount;

const QByteArray& keptHistoryText() {
    static const QByteArray text = keptHistoryInTheThirdForm();
    return text;
}

// Every field of every line after the header, with `read` (which leaves `at` after the field),
// each value handed to `take`, as the history's reader walks a line: "=" in place of the
// counters keeps the line before's, and ends the line.
template <typename Read, typename Take>
bool readAllFields(const QByteArray& text, Read read, Take take) {
    const char* at = text.constData() + text.indexOf('\n') + 1;
    const char* const end = text.constData() + text.size();
    while (at < end) {
        for (int f = 0; f < fieldCount; ++f) {
            if (f == countersFrom && at[0] == '=' && at[1] == '\n') {
                at += 2;
                break;
            }
            const auto [least, most] = korvane::historyline::fieldLimits[size_t(f)];
            std::optional<qint64> value;
            if (!read(at, end, least, most, value) || *at != (f == fieldCount - 1 ? '\n' : ' '))
                return false;
            ++at;
            take(value);
        }
    }
    return true;
}

bool readWithHand(const char*& at, const char*, qint64 least, qint64 most,
                  std::optional<qint64>& out) {
    return korvane::readHistoryField(at, least, most, out);
}

bool inLimits(qint64 value, qint64 least, qint64 most) {
    return value >= least && value <= most;
}

// std::from_chars takes no lone "-", the history's mark for a figure not known.
bool readWithFromChars(const char*& at, const char* end, qint64 least, qint64 most,
                       std::optional<qint64>& out) {
    if (at[0] == '-' && unsigned(at[1] - '0') > 9) {
        ++at;
        out.reset();
        return true;
    }
    qint64 value = 0;
    const auto [stop, error] = std::from_chars(at, end, value);
    at = stop;
    if (error != std::errc() || !inLimits(value, least, most))
        return false;
    out = value;
    return true;
}

bool readWithStrtoll(const char*& at, const char*, qint64 least, qint64 most,
                     std::optional<qint64>& out) {
    if (at[0] == '-' && unsigned(at[1] - '0') > 9) {
        ++at;
        out.reset();
        return true;
    }
    char* stop = nullptr;
    errno = 0;
    const long long value = std::strtoll(at, &stop, 10);
    const bool read = stop != at && errno == 0;
    at = stop;
    if (!read || !inLimits(value, least, most))
        return false;
    out = value;
    return true;
}

// The line split at its spaces, each field through QByteArray::toLongLong.
template <typename Take> bool readBySplitting(const QByteArray& text, Take take) {
    qsizetype from = text.indexOf('\n') + 1;
    while (from < text.size()) {
        const qsizetype lineEnd = text.indexOf('\n', from);
        const QList<QByteArray> fields = text.sliced(from, lineEnd - from).split(' ');
        from = lineEnd + 1;
        const bool sameCounters = fields.size() == countersFrom + 1 && fields.last() == "=";
        if (fields.size() != fieldCount && !sameCounters)
            return false;
        for (int f = 0; f < (sameCounters ? countersFrom : fieldCount); ++f) {
            if (fields[f] == "-") {
                take(std::nullopt);
                continue;
            }
            bool ok = false;
            const qint64 value = fields[f].toLongLong(&ok);
            const auto [least, most] = korvane::historyline::fieldLimits[size_t(f)];
            if (!ok || !inLimits(value, least, most))
                return false;
            take(value);
        }
    }
    return true;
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

enum class Conversion { HandWritten, QtString, QtBytes, FromChars, FromCharsOnTheStack, Strtoll };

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

    void historyField_data() {
        QTest::addColumn<Conversion>("conversion");
        QTest::newRow("readHistoryField") << Conversion::HandWritten;
        QTest::newRow("std::from_chars") << Conversion::FromChars;
        QTest::newRow("std::strtoll") << Conversion::Strtoll;
        QTest::newRow("split, QByteArray::toLongLong") << Conversion::QtBytes;
    }
    void historyField() {
        QFETCH(Conversion, conversion);
        switch (conversion) {
        case Conversion::HandWritten:
            return measureHistoryFields(
                [](auto take) { return readAllFields(keptHistoryText(), readWithHand, take); });
        case Conversion::FromChars:
            return measureHistoryFields([](auto take) {
                return readAllFields(keptHistoryText(), readWithFromChars, take);
            });
        case Conversion::Strtoll:
            return measureHistoryFields(
                [](auto take) { return readAllFields(keptHistoryText(), readWithStrtoll, take); });
        case Conversion::QtBytes:
            return measureHistoryFields(
                [](auto take) { return readBySplitting(keptHistoryText(), take); });
        default:
            QFAIL("no such conversion");
        }
    }

    // The whole of reading the same history back, for scale: in the third and fourth forms
    // (text) and in the form kept now (binary).
    void historyParse_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("third form") << keptHistoryText();
        QTest::newRow("fourth form") << keptHistoryInTheFourthForm();
        QTest::newRow("current form") << keptHistory().serialize(QStringLiteral("serial-BENCH"));
    }
    void historyParse() {
        QFETCH(QByteArray, text);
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
    // Every field of the history through `readAll`, which hands each value to the function it
    // is given: once into a list to check against the hand-written reader's, then measured
    // into a sum.
    template <typename ReadAll> void measureHistoryFields(ReadAll readAll) {
        std::vector<std::optional<qint64>> expected;
        const auto into = [](std::vector<std::optional<qint64>>& list) {
            return [&list](std::optional<qint64> value) { list.push_back(value); };
        };
        QVERIFY(readAllFields(keptHistoryText(), readWithHand, into(expected)));
        QCOMPARE(qsizetype(expected.size()), historyFields);
        std::vector<std::optional<qint64>> values;
        QVERIFY(readAll(into(values)));
        QVERIFY(values == expected);
        qint64 sum = 0;
        QBENCHMARK {
            sum = 0;
            readAll([&sum](std::optional<qint64> value) { sum += value.value_or(-1); });
        }
        qint64 expectedSum = 0;
        for (const std::optional<qint64>& value : expected)
            expectedSum += value.value_or(-1);
        QCOMPARE(sum, expectedSum);
    }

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
