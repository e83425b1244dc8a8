// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Korvane's mapping from any smartctl JSON to a drive's reports: it never crashes, and the two
// reports it writes are read back by the window's scanner, field for field.
//
// Input: what "smartctl -x --json" printed for one drive. Besides libFuzzer's byte changes, a
// mutator that knows JSON puts edge values (huge, negative, fractional, of the wrong type, odd
// text) in place of one value, which byte changes alone rarely reach inside valid JSON.

#include "judge/healthmodel.h"
#include "judge/smartdata.h"
#include "reportscanner.h"
#include "write/drivereport.h"
#include "write/htmlreport.h"
#include "write/reportwriter.h"
#include "xmltext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

using namespace korvane;
using namespace korvanelight;

namespace {

// A text as the window reads it back: escaped by Korvane's writer (which also replaces a lone
// surrogate), then decoded by the scanner.
QString asWritten(const QString& text) {
    return decodeXmlText(escapeMarkup(text));
}

void expectSame(const char* field, const QString& scanned, const QString& written) {
    if (scanned != written) {
        std::fprintf(stderr, "%s: the window reads \"%s\" where Korvane wrote \"%s\"\n", field,
                     qPrintable(scanned), qPrintable(written));
        std::abort();
    }
}

// The window reads the number of "41 °C", "97 %" and "Yes [1]".
QString numberPart(const QString& text) {
    return text.section(QLatin1Char(' '), 0, 0);
}

const QJsonValue edgeValues[] = {
    QJsonValue(1e300),
    QJsonValue(-1e300),
    QJsonValue(2147483648.0),
    QJsonValue(-2147483649.0),
    QJsonValue(9.3e18),
    QJsonValue(-1),
    QJsonValue(0),
    QJsonValue(0.5),
    QJsonValue(65535),
    QJsonValue(true),
    QJsonValue(QJsonValue::Null),
    QJsonValue(QString()),
    QJsonValue(QStringLiteral("%1 %2 <Tip> & \"x\"")),
    QJsonValue(QString(QChar(0xd800))),
    QJsonValue(QStringLiteral("a\nb\rc\u2028d")),
    QJsonValue(QString(300, QLatin1Char('x'))),
    QJsonValue(QJsonObject()),
    QJsonValue(QJsonArray()),
};

// Replaces the value numbered `index` (depth first) with `replacement`.
QJsonValue replaceValue(const QJsonValue& value, int& index, const QJsonValue& replacement) {
    if (index-- == 0)
        return replacement;
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end() && index >= 0; ++it)
            *it = replaceValue(*it, index, replacement);
        return object;
    }
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size() && index >= 0; ++i)
            array[i] = replaceValue(array.at(i), index, replacement);
        return array;
    }
    return value;
}

int countValues(const QJsonValue& value) {
    int count = 1;
    if (value.isObject()) {
        for (const QJsonValue& child : value.toObject())
            count += countValues(child);
    } else if (value.isArray()) {
        for (const QJsonValue& child : value.toArray())
            count += countValues(child);
    }
    return count;
}

} // namespace

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned int seed) {
    std::minstd_rand random(seed);
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!document.isObject() || random() % 3 == 0)
        return LLVMFuzzerMutate(data, size, maxSize);
    const QJsonValue root(document.object());
    int index = int(random() % unsigned(countValues(root)));
    const QJsonValue& edge = edgeValues[random() % std::size(edgeValues)];
    const QByteArray mutated =
        QJsonDocument(replaceValue(root, index, edge).toObject()).toJson(QJsonDocument::Compact);
    if (size_t(mutated.size()) > maxSize)
        return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, mutated.constData(), size_t(mutated.size()));
    return size_t(mutated.size());
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QJsonObject json =
        QJsonDocument::fromJson(
            QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)))
            .object();
    DriveReading reading;
    reading.smartctl = json;
    reading.target.device = QStringLiteral("/dev/sda");
    reading.takenAt = 1797190000;
    const SmartData smart = parseSmartData(json);
    // Korvane's own highest reading of the drive, as its state would hold it.
    const Assessment assessment = assessDrive(smart, smart.temperature);
    const DriveReport drive = describeDrive(0, reading, smart, assessment);
    // Health and performance are percentages whatever the drive claims.
    for (const std::optional<int>& percent : {assessment.health, assessment.performance}) {
        if (percent && (*percent < 0 || *percent > 100)) {
            std::fprintf(stderr, "a percentage of %d\n", *percent);
            std::abort();
        }
    }

    const QString time = QStringLiteral("2026-12-13 19:40:00");
    ReportData scanned;
    scanned.ReportXmlBox = splitReportLines(renderXmlReport({drive}, time));
    scanned.ReportHtmlBox =
        splitReportLines(renderHtmlReport({HtmlDrive{drive, std::nullopt, nullptr}}, time, 0));
    scanReportLines(scanned);

    const DiskValueLists& v = scanned.values;
    for (const QStringList* list :
         {&v.ModelIDBox, &v.DiskNumberBox, &v.DescriptionBox, &v.TipBox, &v.ColorBox,
          &v.CurrentTempBox, &v.MaximumTempBox, &v.PerformanceBox, &v.DataSetBox, &v.HealtBox,
          &v.PowerOnTimeBox, &v.EstimatedBox, &v.LifetimeBox}) {
        if (list->size() != 1) {
            std::fprintf(stderr, "a field was read %lld times\n",
                         static_cast<long long>(list->size()));
            std::abort();
        }
    }
    expectSame("date", scanned.LastUpdateText, time);
    expectSame("model", v.ModelIDBox.first(), asWritten(drive.model));
    expectSame("number", v.DiskNumberBox.first(), QStringLiteral("0"));
    expectSame("description", v.DescriptionBox.first(), asWritten(drive.description));
    expectSame("tip", v.TipBox.first(), asWritten(drive.tip));
    expectSame("colour", v.ColorBox.first(), drive.colour);
    expectSame("current temperature", v.CurrentTempBox.first(),
               numberPart(drive.currentTemperature));
    expectSame("highest temperature", v.MaximumTempBox.first(),
               numberPart(drive.highestTemperature));
    expectSame("performance", v.PerformanceBox.first(), numberPart(drive.performance));
    expectSame("solid-state", v.DataSetBox.first(),
               drive.dataSet.section(QLatin1Char('['), 1).section(QLatin1Char(']'), 0, 0));
    expectSame("health", v.HealtBox.first(), numberPart(drive.health));
    expectSame("power-on time", v.PowerOnTimeBox.first(), asWritten(drive.powerOnTime));
    expectSame("remaining lifetime", v.EstimatedBox.first(), escapeMarkup(drive.remainingLifetime));
    expectSame("lifetime writes", v.LifetimeBox.first(), escapeMarkup(drive.lifetimeWrites));
    return 0;
}
