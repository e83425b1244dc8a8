// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "state/drivehistory.h"
#include "state/errorlogrise.h"
#include "state/historyfield.h"
#include "state/historyrecords.h"
#include "state/statestore.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

using namespace korvane;
using testfiles::contentOf;
using testfiles::writeFile;

namespace {

// An hour boundary, so that the hourly slots of a simulated run are easy to count.
constexpr qint64 start = 1796169600;
static_assert(start % 3600 == 0);

CounterValues someCounters(double pending) {
    CounterValues counters;
    counters[size_t(FailureCounter::Reallocated)] = 2;
    counters[size_t(FailureCounter::Pending)] = pending;
    return counters;
}

HistoryPoint readingAt(qint64 time, int temperature, double pending = 0) {
    return HistoryPoint::reading(time, temperature, 90, 100, 1.5e12, someCounters(pending));
}

// Every figure at its longest: what makes a kept record as long as it can be. The last counter
// and the health differ from one two-minute slot to the next, and from one hour's last reading
// to the next, so that no record leaves out any figure.
HistoryPoint longestReadingAt(qint64 time) {
    CounterValues counters;
    for (std::optional<double>& c : counters)
        c = 1e300;
    const int slot = int(time / DriveHistory::recentSlot % 7);
    counters.back() = double(historyline::mostCounted - slot);
    HistoryPoint point = HistoryPoint::reading(time, -99, 100 - slot, 100, 1e300, counters);
    point.highestTemperature = 999;
    return point;
}

const QString key = QStringLiteral("serial-ABC123");

} // namespace

class HistoryTest : public QObject {
    Q_OBJECT

private slots:
    // Runs every `interval` seconds for `runs` runs from an hour boundary; each run appends
    // and compacts, as Korvane does.
    void boundsOverSimulatedTime_data() {
        QTest::addColumn<qint64>("interval");
        QTest::addColumn<int>("runs");
        QTest::addColumn<int>("recent"); // points of the last 48 hours
        QTest::addColumn<int>("hourly"); // points before them
        QTest::newRow("five-minute runs for a day") << qint64(300) << 288 << 288 << 0;
        // 48 h of five-minute readings, both ends counted; the first day's 24 hours.
        QTest::newRow("five-minute runs for three days") << qint64(300) << 864 << 577 << 24;
        // Two readings in one two-minute slot are one point; the first day's 24 hours.
        QTest::newRow("one-minute runs for three days") << qint64(60) << 4320 << 1441 << 24;
        // The hours from 90 days back to the 48-hour line: hour 6599 to 8711 of the year.
        QTest::newRow("a year of five-minute runs") << qint64(300) << 365 * 288 << 577 << 2113;
    }
    void boundsOverSimulatedTime() {
        QFETCH(qint64, interval);
        QFETCH(int, runs);
        QFETCH(int, recent);
        QFETCH(int, hourly);
        DriveHistory history;
        qint64 now = start;
        for (int i = 0; i < runs; ++i) {
            now = start + i * interval;
            QVERIFY(history.append(readingAt(now, 30 + i % 20), now));
        }
        const QList<HistoryPoint>& points = history.points();
        QCOMPARE(points.size(), recent + hourly);
        QCOMPARE(points.constLast().time, now);
        for (qsizetype i = 0; i < points.size(); ++i) {
            const HistoryPoint& p = points.at(i);
            QVERIFY(now - p.time <= DriveHistory::hourlyFor);
            if (i == 0)
                continue;
            const qint64 previous = points.at(i - 1).time;
            QVERIFY(p.time > previous);
            if (now - p.time > DriveHistory::everyReadingFor)
                QVERIFY2(p.time / 3600 != previous / 3600, "two points in one hour");
            else if (now - previous <= DriveHistory::everyReadingFor)
                QVERIFY2(p.time / 120 != previous / 120, "two points in two minutes");
        }
        QCOMPARE(points.constLast().temperature, 30 + (runs - 1) % 20);
        QCOMPARE(DriveHistory::parse(history.serialize(key), key)->points(), points);
    }

    // An hour's point keeps the lowest and highest of its readings and the last of the rest.
    void anHourKeepsItsLowestHighestAndLast() {
        DriveHistory history;
        const int temperatures[] = {40, 63, 35, 41};
        for (int i = 0; i < 4; ++i)
            history.append(readingAt(start + i * 600, temperatures[i], i), start + i * 600);
        QCOMPARE(history.points().size(), 4);
        const qint64 later = start + 3 * 86400;
        history.compact(later);
        QCOMPARE(history.points().size(), 1);
        const HistoryPoint& hour = history.points().first();
        QCOMPARE(hour.time, start + 1800);
        QCOMPARE(hour.temperature, 41);
        QCOMPARE(hour.lowestTemperature, 35);
        QCOMPARE(hour.highestTemperature, 63);
        QCOMPARE(hour.counters[size_t(FailureCounter::Pending)], 3.0);
        // Past 90 days nothing is kept.
        history.compact(start + 91 * 86400);
        QVERIFY(history.points().isEmpty());
    }

    void anOlderReadingAddsNothing() {
        DriveHistory history;
        QVERIFY(history.append(readingAt(start, 40), start));
        QVERIFY(!history.append(readingAt(start, 41), start + 5));
        QVERIFY(!history.append(readingAt(start - 300, 41), start + 5));
        QCOMPARE(history.points().size(), 1);
        QCOMPARE(history.points().first().temperature, 40);
    }

    // Two days of five-minute readings, then one run whose clock is wrong, then runs with the
    // right clock again, each as Korvane runs them: the points after the run's clock taken out
    // (and set aside), the reading appended. A reading with the clock ahead merges and drops
    // nothing; the run after it, and every one with a clock behind, keeps its reading.
    void aWrongClockLosesNoHistory_data() {
        QTest::addColumn<qint64>("offset"); // the wrong clock's, seconds
        QTest::newRow("9 hours ahead (local time in the hardware clock)") << qint64(9 * 3600);
        QTest::newRow("100 days ahead") << qint64(100 * 86400);
        QTest::newRow("a day behind") << qint64(-86400 - 100);
    }
    void aWrongClockLosesNoHistory() {
        QFETCH(qint64, offset);
        DriveHistory history;
        const int runs = 576; // 48 hours, the last reading just inside the 48-hour line
        qint64 now = start;
        const auto runAt = [&history](qint64 clock, int temperature) {
            const QList<HistoryPoint> ahead = history.takeLaterThan(clock);
            const bool added = history.append(readingAt(clock, temperature), clock);
            return std::pair{ahead.size(), added};
        };
        for (int i = 0; i < runs; ++i, now += 300)
            QCOMPARE(runAt(now, 40), (std::pair{qsizetype(0), true}));
        const QList<HistoryPoint> before = history.points();

        // Behind, the readings after its clock are taken out.
        const qsizetype later =
            std::count_if(before.cbegin(), before.cend(),
                          [&](const HistoryPoint& p) { return p.time > now + offset; });
        QCOMPARE(later > 0, offset < 0);
        QCOMPARE(runAt(now + offset, 41), (std::pair{later, true}));
        if (offset > 0) {
            // Nothing merged or dropped for the reading ahead.
            QCOMPARE(history.points().mid(0, runs), before);
            QCOMPARE(history.points().size(), runs + 1);
        }
        // Twelve runs with the right clock: each reading kept.
        for (int i = 0; i < 12; ++i, now += 300) {
            const auto [taken, added] = runAt(now, 42);
            QCOMPARE(taken, i == 0 && offset > 0 ? 1 : 0);
            QVERIFY(added);
        }
        const QList<HistoryPoint>& points = history.points();
        QCOMPARE(points.constLast().time, now - 300);
        QCOMPARE(points.constLast().temperature, 42);
        qsizetype right = 0;
        for (const HistoryPoint& p : points)
            right += p.temperature == 42;
        QCOMPARE(right, 12);
        QVERIFY(std::is_sorted(
            points.cbegin(), points.cend(),
            [](const HistoryPoint& a, const HistoryPoint& b) { return a.time <= b.time; }));
    }

    // Compaction never goes by a time later than the newest point before the reading plus a
    // reading's length, whatever the clock says; the next reading compacts by its own time.
    void aReadingFarAheadCompactsNothing() {
        DriveHistory history;
        history.append(readingAt(start, 40), start);
        history.append(readingAt(start + 600, 41), start + 600);
        const qint64 farAhead = start + 100 * 86400;
        QVERIFY(history.append(readingAt(farAhead, 42), farAhead));
        QCOMPARE(history.points().size(), 3);
        // A second reading there: by then the clock is taken at its word.
        QVERIFY(history.append(readingAt(farAhead + 300, 43), farAhead + 300));
        QCOMPARE(history.points().size(), 2);
    }

    // The largest history a drive can have: a reading every two minutes (every slot filled)
    // for 90 days and more, every figure at its longest and the counters changing on every
    // point, so that every record holds them. docs/history.md states this bound.
    void theLargestHistoryStaysUnder300KB() {
        DriveHistory history;
        const int runs = 92 * 720;
        for (int i = 0; i < runs; ++i)
            history.append(longestReadingAt(start + i * 120), start + i * 120);
        const QByteArray kept = history.serialize(key);
        QCOMPARE(history.points().size(), 1441 + 2113);
        const qsizetype records = kept.size() - kept.indexOf('\n') - 1;
        QVERIFY2(records >= history.points().size() * (longestHistoryRecord - 10),
                 QByteArray::number(records));
        QVERIFY(records <= history.points().size() * longestHistoryRecord);
        QVERIFY2(kept.size() < 300 * 1000, QByteArray::number(kept.size()));
        // Read back with every figure held at its limit.
        const std::optional<DriveHistory> back = DriveHistory::parse(kept, key);
        QVERIFY(back);
        QCOMPARE(back->points().size(), history.points().size());
        QCOMPARE(back->serialize(key), kept);
    }

    void aYearOfFiveMinuteRunsStaysSmall() {
        DriveHistory history;
        for (int i = 0; i < 365 * 288; ++i) {
            const qint64 now = start + i * 300;
            history.append(readingAt(now, 30 + i % 20, i / 10000), now);
        }
        const QByteArray text = history.serialize(key);
        QVERIFY2(text.size() < 200 * 1000, QByteArray::number(text.size()));
        const std::optional<DriveHistory> back = DriveHistory::parse(text, key);
        QVERIFY(back);
        QCOMPARE(back->points().size(), history.points().size());
        QCOMPARE(back->points(), history.points());
    }

    void keptAndReadBack() {
        DriveHistory history;
        history.append(readingAt(start, 40, 1), start);
        HistoryPoint unknown = HistoryPoint::reading(start + 300, std::nullopt, 55, std::nullopt,
                                                     std::nullopt, CounterValues());
        history.append(unknown, start + 300);
        const std::optional<DriveHistory> back = DriveHistory::parse(history.serialize(key), key);
        QVERIFY(back);
        QCOMPARE(back->points().size(), 2);
        const HistoryPoint& first = back->points().at(0);
        QCOMPARE(first.time, start);
        QCOMPARE(first.temperature, 40);
        QCOMPARE(first.health, 90);
        QCOMPARE(first.performance, 100);
        QCOMPARE(first.bytesWritten, 1.5e12);
        QCOMPARE(first.counters, KeptCounters(someCounters(1)));
        const HistoryPoint& second = back->points().at(1);
        QVERIFY(!second.temperature && !second.performance && !second.bytesWritten);
        QCOMPARE(second.counters, KeptCounters());
    }

    // A record leaves out the counters and health where they are the point before's, and holds
    // the time and the writes as steps from the point before, where it can.
    void whatARecordLeavesOutIsThePointBefores_data() {
        QTest::addColumn<HistoryPoint>("next"); // after readingAt(start, 40, 1)
        QTest::addColumn<int>("recordSize");
        const qint64 next = start + 300;
        QTest::newRow("nothing changed") << readingAt(next, 40, 1) << 9;
        QTest::newRow("the temperature") << readingAt(next, 41, 1) << 9;
        HistoryPoint hour = readingAt(next, 40, 1);
        hour.lowestTemperature = 38;
        hour.highestTemperature = 41;
        QTest::newRow("an hour's lowest and highest") << hour << 9 + 4;
        HistoryPoint written = readingAt(next, 40, 1);
        written.bytesWritten = 1.6e12;
        QTest::newRow("the writes") << written << 9;
        HistoryPoint health = readingAt(next, 40, 1);
        health.health = health.lowestHealth = health.highestHealth = 89;
        QTest::newRow("the health") << health << 9 + 4;
        QTest::newRow("a counter") << readingAt(next, 40, 2) << 9 + 56;
        HistoryPoint unknown = readingAt(next, 40, 1);
        unknown.temperature = unknown.lowestTemperature = unknown.highestTemperature = std::nullopt;
        QTest::newRow("a figure no longer known") << unknown << 9;
        HistoryPoint noWrites = readingAt(next, 40, 1);
        noWrites.bytesWritten = std::nullopt;
        QTest::newRow("the writes no longer known") << noWrites << 9 - 4;
        QTest::newRow("a day later") << readingAt(start + 86400, 40, 1) << 9 + 6;
    }
    void whatARecordLeavesOutIsThePointBefores() {
        QFETCH(HistoryPoint, next);
        QFETCH(int, recordSize);
        DriveHistory history;
        history.append(readingAt(start, 40, 1), start);
        history.append(next, next.time);
        const QByteArray kept = history.serialize(key);
        const QByteArray header = "korvane-history 5 " + key.toUtf8() + '\n';
        QVERIFY(kept.startsWith(header));
        // The first record holds one temperature (2 bytes where three take 6).
        QCOMPARE(kept.size(), header.size() + longestHistoryRecord - 4 + recordSize);
        const std::optional<DriveHistory> back = DriveHistory::parse(kept, key);
        QVERIFY(back);
        QCOMPARE(back->points(), history.points());
    }

    // A rise in the error log is measured from the count a week before the reading, or from
    // the first count kept when the history is younger.
    void errorLogRiseMeasuredFromAWeekBefore_data() {
        QTest::addColumn<QList<qint64>>("ages");      // of the points with a count, in hours
        QTest::addColumn<QList<qint64>>("uncounted"); // of points that hold no count
        QTest::addColumn<qint64>("expectedAge");      // -1: none
        const QList<qint64> none;
        QTest::newRow("no history") << none << none << qint64(-1);
        QTest::newRow("younger than a week: the first")
            << QList<qint64>{50, 20, 1} << none << qint64(50);
        QTest::newRow("older than a week: the newest of those")
            << QList<qint64>{400, 200, 169, 100, 1} << none << qint64(169);
        QTest::newRow("exactly a week old counts as older")
            << QList<qint64>{400, 168, 100} << none << qint64(168);
        QTest::newRow("the reading itself is no earlier count")
            << QList<qint64>{0} << none << qint64(-1);
        QTest::newRow("points without a count are passed over, older than a week")
            << QList<qint64>{400, 100} << QList<qint64>{300, 170, 169} << qint64(400);
        QTest::newRow("points without a count are passed over, younger than a week")
            << QList<qint64>{50, 10} << QList<qint64>{400, 60} << qint64(50);
        QTest::newRow("no point holds a count") << none << QList<qint64>{400, 1} << qint64(-1);
    }
    void errorLogRiseMeasuredFromAWeekBefore() {
        QFETCH(QList<qint64>, ages);
        QFETCH(QList<qint64>, uncounted);
        QFETCH(qint64, expectedAge);
        const qint64 now = start + 100 * 86400;
        QMap<qint64, std::optional<double>> counts; // by age, oldest first when read backwards
        for (const qint64 age : ages)
            counts[age] = double(age);
        for (const qint64 age : uncounted)
            counts[age] = std::nullopt;
        DriveHistory history;
        for (auto it = counts.constEnd(); it != counts.constBegin();) {
            --it;
            CounterValues counters;
            counters[size_t(FailureCounter::ErrorLog)] = it.value();
            history.append(
                HistoryPoint::reading(now - it.key() * 3600, 40, 90, 100, std::nullopt, counters),
                now);
        }
        QCOMPARE(history.points().size(), counts.size());
        const std::optional<ErrorLogBefore> before = errorLogBefore(history, now);
        QCOMPARE(before ? qint64(before->count) : -1, expectedAge);
        if (before)
            QCOMPARE(before->time, now - expectedAge * 3600);
    }

    // Only the current form is read: the text forms of versions before are no history now.
    void damagedOrForeignTextIsNoHistory_data() {
        QTest::addColumn<QByteArray>("text");
        const QByteArray line =
            "1796169600 40 40 40 90 90 90 100 1500000 2 - 0 - - - - - - - - - -\n";
        DriveHistory history;
        history.append(readingAt(start, 40, 1), start);
        const QByteArray kept = history.serialize(key);
        QVERIFY(DriveHistory::parse(kept, key));
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("another drive's") << QByteArray(kept).replace("ABC123", "OTHER1");
        QTest::newRow("another format") << QByteArray("{\"drives\": []}\n");
        QTest::newRow("5: a text line in place of records")
            << QByteArray("korvane-history 5 serial-ABC123\n") + line;
        QTest::newRow("a later version") << QByteArray(kept).replace(" 5 ", " 6 ");
        for (const char* version : {"1", "2", "3", "4"})
            QTest::addRow("%s: an older form", version)
                << QByteArray("korvane-history ") + version + " serial-ABC123\n" + line;
    }
    void damagedOrForeignTextIsNoHistory() {
        QFETCH(QByteArray, text);
        QVERIFY(!DriveHistory::parse(text, key));
    }

    void keysNameTheDriveSafely_data() {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("expected");
        QTest::newRow("serial") << "WD-123"
                                << "Model"
                                << "/dev/sda"
                                << "serial-WD-123";
        QTest::newRow("no serial") << ""
                                   << "Flash Disk"
                                   << "/dev/sdb"
                                   << "model-Flash_Disk__dev_sdb-";
        QTest::newRow("a path in the serial") << "../../etc/x"
                                              << "M"
                                              << "/dev/sda"
                                              << "serial-.._.._etc_x-";
        // A character that is half a pair (a drive's JSON may hold one) is replaced like any
        // other, and takes nothing else with it.
        QTest::newRow("a path and half a pair in the serial")
            << "../x" + QString(QChar(0xd800)) << "M"
            << "/dev/sda"
            << "serial-.._x_-";
    }
    void keysNameTheDriveSafely() {
        QFETCH(QString, serial);
        QFETCH(QString, model);
        QFETCH(QString, device);
        QFETCH(QString, expected);
        const QString k = historyKey(serial, model, device);
        QVERIFY2(k.startsWith(expected), qPrintable(k));
        QVERIFY(!k.contains('/'));
        // Serials that differ only in replaced characters stay apart.
        if (k != expected)
            QVERIFY(k != historyKey(serial + QStringLiteral("/"), model, device));
    }

    // A history file Korvane cannot read is set aside and a new history begins: a damaged one,
    // one in an older form (kept in text, by versions before) or a link planted at either name.
    void aBrokenHistoryFileIsSetAside_data() {
        QTest::addColumn<QString>("nameEnd");
        QTest::addColumn<bool>("link");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("says");
        const QByteArray fourthForm =
            "korvane-history 4 serial-ABC123\n"
            "1796169600 40 40 40 1500000 90 90 90 100 2 - 1 - - - - - - - - - - -\n300 41 41 41\n";
        const QString older = "a history in an older form";
        const QString unreadable = "no history Korvane can read";
        QTest::newRow("an older form, in text") << ".txt" << false << fourthForm << older;
        QTest::newRow("a link planted at the older form's name")
            << ".txt" << true << QByteArray() << older;
        QTest::newRow("damaged") << ".bin" << false
                                 << QByteArray("korvane-history 5 serial-ABC123\n\x17")
                                 << unreadable;
        QTest::newRow("an older form under the current name")
            << ".bin" << false << fourthForm << unreadable;
        QTest::newRow("a link planted at its name") << ".bin" << true << QByteArray() << unreadable;
    }
    void aBrokenHistoryFileIsSetAside() {
        QFETCH(QString, nameEnd);
        QFETCH(bool, link);
        QFETCH(QByteArray, content);
        QFETCH(QString, says);
        QTemporaryDir dir;
        const QString file = dir.filePath("history-" + key + nameEnd);
        const QString elsewhere = dir.filePath("elsewhere");
        writeFile(elsewhere, "not to be touched");
        if (link)
            QVERIFY(QFile::link(elsewhere, file));
        else
            writeFile(file, content);

        StateStore state(dir.path());
        QString warning;
        DriveHistory history = state.history(key, warning);
        QVERIFY(history.points().isEmpty());
        QVERIFY2(warning.contains(says), qPrintable(warning));
        QVERIFY2(warning.contains("set aside as " + file + ".broken"), qPrintable(warning));
        QVERIFY(!QFileInfo::exists(file));
        QVERIFY(QFileInfo(file + ".broken").isSymLink() == link);
        if (!link)
            QCOMPARE(contentOf(file + ".broken"), content);

        history.append(readingAt(start, 40), start);
        state.saveHistory(key, history);
        QCOMPARE(state.problem(), QString());
        warning.clear();
        QCOMPARE(state.history(key, warning).points().size(), 1);
        QCOMPARE(warning, QString());
        QCOMPARE(contentOf(elsewhere), QByteArray("not to be touched"));
    }

    // A damaged history of the current form is no history, and is set aside. The history
    // damaged: three points, the first record whole (79 bytes: flags, 8 of time, one
    // temperature, health and performance, 8 of writes, counters), the second only what differs
    // (9 bytes: flags, 2 of time, the temperature, 4 of writes), the third a day later with its
    // counters (71 bytes: its time in full).
    void aDamagedRecordIsSetAside_data() {
        QTest::addColumn<QByteArray>("kept");
        DriveHistory history;
        history.append(readingAt(start, 40, 1), start);
        history.append(readingAt(start + 300, 41, 1), start + 300);
        history.append(readingAt(start + 86400, 42, 2), start + 86400);
        const QByteArray whole = history.serialize(key);
        const qsizetype first = whole.indexOf('\n') + 1;
        const qsizetype second = first + 79;
        const qsizetype third = second + 9;
        QCOMPARE(whole.size(), third + 71);
        QVERIFY(DriveHistory::parse(whole, key));
        const auto changed = [&whole](qsizetype at, QByteArray bytes) {
            return QByteArray(whole).replace(at, bytes.size(), bytes);
        };
        QTest::newRow("cut short in the first record") << whole.left(first + 40);
        QTest::newRow("cut short by a byte") << whole.left(whole.size() - 1);
        QTest::newRow("cut short in the counters") << whole.left(third + 30);
        QTest::newRow("a byte after the last record") << whole + '\0';
        QTest::newRow("another drive's") << QByteArray(whole).replace("ABC123", "ABC124");
        QTest::newRow("a time not after the point before's")
            << changed(third + 1, QByteArray::fromHex("ac600f6b00000000")); // start + 300
        QTest::newRow("a time beyond the limit")
            << changed(first + 1, QByteArray::fromHex("00e40b5402000000")); // 10^10
        QTest::newRow("a temperature beyond the limit")
            << changed(second + 3, QByteArray::fromHex("e803")); // 1000
        QTest::newRow("a health beyond 100") << changed(first + 11, QByteArray::fromHex("66"));
        QTest::newRow("writes beyond the limit")
            << changed(first + 15, QByteArray::fromHex("0010a5d4e8000000")); // 10^12
        QTest::newRow("a count beyond the limit")
            << changed(first + 23, QByteArray::fromHex("00ca9a3b")); // 10^9
        QVERIFY(whole.at(second) == '\x30'); // one temperature, the health as before
        QTest::newRow("an unknown flag") << changed(second, QByteArray::fromHex("70"));
        QTest::newRow("writes both unknown and in full")
            << changed(second, QByteArray::fromHex("3c"));
        // Its health as the record before's, which it does not have.
        QVERIFY(whole.at(first) == '\x17');
        QTest::newRow("the first record not whole")
            << changed(first, QByteArray::fromHex("37")).remove(first + 11, 4);
    }
    void aDamagedRecordIsSetAside() {
        QFETCH(QByteArray, kept);
        QVERIFY(!DriveHistory::parse(kept, key));
        QTemporaryDir dir;
        const QString file = dir.filePath("history-" + key + ".bin");
        writeFile(file, kept);
        StateStore state(dir.path());
        QString warning;
        QVERIFY(state.history(key, warning).points().isEmpty());
        QVERIFY2(warning.contains("set aside as " + file + ".broken"), qPrintable(warning));
        QCOMPARE(contentOf(file + ".broken"), kept);
        QVERIFY(!QFileInfo::exists(file));
    }

    void noHistoryFileIsANewHistory() {
        QTemporaryDir dir;
        StateStore state(dir.path());
        QString warning;
        QVERIFY(state.history(key, warning).points().isEmpty());
        QCOMPARE(warning, QString());
    }
};

QTEST_GUILESS_MAIN(HistoryTest)
#include "history_test.moc"
