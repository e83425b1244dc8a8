// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "judge/selftestlog.h"

#include "base/units.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

std::optional<double> numberOf(const QJsonValue& value) {
    if (value.isDouble())
        return value.toDouble();
    // Some fields come as {"value": N}.
    const QJsonValue inner = value.toObject().value(QLatin1String("value"));
    return inner.isDouble() ? std::optional<double>(inner.toDouble()) : std::nullopt;
}

std::optional<int> minutesOf(const QJsonValue& value) {
    const std::optional<double> n = numberOf(value);
    if (!n || !(*n >= 0 && *n < 100000))
        return std::nullopt;
    return int(*n);
}

QJsonObject objectAt(const QJsonObject& json, const char* key) {
    return json.value(QLatin1String(key)).toObject();
}

// The plain words for the kinds every protocol shares.
const QString shortKind = QStringLiteral("Short");
const QString extendedKind = QStringLiteral("Extended (whole surface)");
const QString passed = QStringLiteral("Passed");
const QString stoppedByComputer = QStringLiteral("Stopped by the computer");
const QString stillRunning = QStringLiteral("Still running");
const QString unreadable = QStringLiteral("Failed: part of the surface could not be read");

// A code no table here knows keeps the drive's own words: they are all there is.
QString orOwnWords(const QString& plain, const QString& own) {
    return plain.isEmpty() ? own : plain;
}

// ATA self-test log entries: the status byte's high nibble (ATA8-ACS, as smartctl decodes it).
// 0 passed; 1 aborted by the host; 2 interrupted by a reset; 3-8 failed; 15 running.
SelfTestEntry ataEntry(const QJsonObject& row) {
    SelfTestEntry entry;
    const QJsonObject type = objectAt(row, "type");
    const QJsonObject status = objectAt(row, "status");
    entry.kind = type.value(QLatin1String("string")).toString();
    // Extended offline (2) and extended captive (0x82).
    entry.extended = (type.value(QLatin1String("value")).toInt() & 0x7f) == 0x02;
    entry.result = status.value(QLatin1String("string")).toString();
    // The status is one byte: a value outside it is a damaged answer, which keeps the drive's
    // own words and counts as no outcome.
    const int statusByte = status.value(QLatin1String("value")).toInt();
    const int nibble = statusByte >= 0 && statusByte <= 0xff ? statusByte >> 4 : -1;
    if (nibble == 0)
        entry.outcome = SelfTestEntry::Outcome::Passed;
    else if (nibble >= 3 && nibble <= 8)
        entry.outcome = SelfTestEntry::Outcome::Failed;
    entry.powerOnHours = numberOf(row.value(QLatin1String("lifetime_hours")));
    entry.firstFailingBlock = numberOf(row.value(QLatin1String("lba")));
    static const QString kinds[] = {QString(), shortKind, extendedKind,
                                    QStringLiteral("Conveyance (checks for transport damage)"),
                                    QStringLiteral("Selective (part of the surface)")};
    const int kindCode = type.value(QLatin1String("value")).toInt() & 0x7f;
    entry.plainKind = orOwnWords(kindCode < 5 ? kinds[kindCode] : QString(), entry.kind);
    static const QString results[] = {passed,
                                      stoppedByComputer,
                                      QStringLiteral("Interrupted by a reset or power-off"),
                                      QStringLiteral("Failed: a fatal or unknown error"),
                                      QStringLiteral("Failed: an unknown fault"),
                                      QStringLiteral("Failed: an electrical fault"),
                                      QStringLiteral("Failed: the heads could not be positioned"),
                                      unreadable,
                                      QStringLiteral("Failed: damage, probably from handling")};
    entry.readFailure = nibble == 7;
    entry.plainResult = orOwnWords(nibble >= 0 && nibble < 9 ? results[nibble]
                                   : nibble == 15            ? stillRunning
                                                             : QString(),
                                   entry.result);
    return entry;
}

// SCSI self-test results (SPC-4, as smartctl 7.3 lists them under "scsi_self_test_N"):
// 0 completed; 1 and 2 aborted; 3 unknown error, incomplete; 4-7 failed (in some segment);
// 15 running. Codes 2 and 6 are the background and foreground long tests.
SelfTestEntry scsiEntry(const QJsonObject& row) {
    SelfTestEntry entry;
    const QJsonObject code = objectAt(row, "code");
    const QJsonObject result = objectAt(row, "result");
    entry.kind = code.value(QLatin1String("string")).toString();
    const int codeValue = code.value(QLatin1String("value")).toInt();
    entry.extended = codeValue == 2 || codeValue == 6;
    entry.result = result.value(QLatin1String("string")).toString();
    const int value = result.value(QLatin1String("value")).toInt();
    if (value == 0)
        entry.outcome = SelfTestEntry::Outcome::Passed;
    else if (value >= 3 && value <= 7)
        entry.outcome = SelfTestEntry::Outcome::Failed;
    entry.powerOnHours = numberOf(objectAt(row, "power_on_time").value(QLatin1String("hours")));
    entry.firstFailingBlock = numberOf(row.value(QLatin1String("lba_first_failure")));
    // Codes 1 and 5 are the background and foreground short tests.
    entry.plainKind = orOwnWords(codeValue == 1 || codeValue == 5 ? shortKind
                                 : entry.extended                 ? extendedKind
                                                                  : QString(),
                                 entry.kind);
    static const QString results[] = {passed,
                                      stoppedByComputer,
                                      QStringLiteral("Stopped"),
                                      QStringLiteral("Failed: an unknown error"),
                                      QStringLiteral("Failed: a part of the test found a fault"),
                                      QStringLiteral("Failed: the first part of the test found a "
                                                     "fault"),
                                      QStringLiteral("Failed: the second part of the test found a "
                                                     "fault"),
                                      QStringLiteral("Failed: a part of the test found a fault")};
    entry.plainResult = orOwnWords(value >= 0 && value < 8 ? results[value]
                                   : value == 15           ? stillRunning
                                                           : QString(),
                                   entry.result);
    return entry;
}

// NVMe self-test results, as the drive's device self-test log (log page 06h) codes them: 0 passed;
// 1-4, 8 and 9 aborted; 5-7 failed. Code 2 is the extended test.
SelfTestEntry nvmeEntry(const QJsonObject& row) {
    SelfTestEntry entry;
    const QJsonObject code = objectAt(row, "self_test_code");
    const QJsonObject result = objectAt(row, "self_test_result");
    entry.kind = code.value(QLatin1String("string")).toString();
    entry.extended = code.value(QLatin1String("value")).toInt() == 2;
    entry.result = result.value(QLatin1String("string")).toString();
    const int value = result.value(QLatin1String("value")).toInt();
    if (value == 0)
        entry.outcome = SelfTestEntry::Outcome::Passed;
    else if (value >= 5 && value <= 7)
        entry.outcome = SelfTestEntry::Outcome::Failed;
    entry.powerOnHours = numberOf(row.value(QLatin1String("power_on_hours")));
    entry.firstFailingBlock = numberOf(row.value(QLatin1String("lba")));
    const int codeValue = code.value(QLatin1String("value")).toInt();
    entry.plainKind = orOwnWords(codeValue == 1     ? shortKind
                                 : codeValue == 2   ? extendedKind
                                 : codeValue == 0xe ? QStringLiteral("The maker's own test")
                                                    : QString(),
                                 entry.kind);
    static const QString results[] = {
        passed,
        stoppedByComputer,
        QStringLiteral("Stopped by a reset of the drive"),
        QStringLiteral("Stopped: the part of the drive tested was removed"),
        QStringLiteral("Stopped by a format of the drive"),
        QStringLiteral("Failed: a fatal or unknown error"),
        QStringLiteral("Failed: a part of the test found a fault"),
        QStringLiteral("Failed: a part of the test found a fault"),
        QStringLiteral("Stopped for an unknown reason"),
        QStringLiteral("Stopped by an erase of the drive")};
    entry.plainResult =
        orOwnWords(value >= 0 && value < 10 ? results[value] : QString(), entry.result);
    return entry;
}

// The ATA self-test log keeps each test's power-on hour in 16 bits, so on a drive past 65,535
// hours "4" may be hour 65,540. Newest first, each entry is the latest hour with its low 16 bits
// that is not after the one before it (the drive's power-on hours, for the newest): a log that
// spans a wrap reads 42, 18, 4, 65530 at 65,592 hours as 65,578, 65,554, 65,540, 65,530.
void unwrapAtaHours(QList<SelfTestEntry>& log, std::optional<double> powerOnHours) {
    constexpr double wrap = 65536;
    std::optional<double> notAfter = powerOnHours;
    for (SelfTestEntry& entry : log) {
        if (!entry.powerOnHours || *entry.powerOnHours < 0 || *entry.powerOnHours >= wrap)
            continue;
        if (notAfter && *notAfter >= wrap) {
            const double low = *entry.powerOnHours;
            double hour = std::floor(*notAfter / wrap) * wrap + low;
            if (hour > *notAfter)
                hour -= wrap;
            entry.powerOnHours = hour;
        }
        notAfter = entry.powerOnHours;
    }
}

void readAta(const QJsonObject& json, DriveSelfTests& tests) {
    const QJsonObject smartData = objectAt(json, "ata_smart_data");
    tests.supported =
        objectAt(smartData, "capabilities").value(QLatin1String("self_tests_supported")).toBool();
    const QJsonObject selfTest = objectAt(smartData, "self_test");
    const QJsonObject status = objectAt(selfTest, "status");
    if ((status.value(QLatin1String("value")).toInt() >> 4) == 0xf) {
        tests.running = true;
        tests.percentLeft = minutesOf(status.value(QLatin1String("remaining_percent")));
    }
    const QJsonObject polling = objectAt(selfTest, "polling_minutes");
    tests.shortMinutes = minutesOf(polling.value(QLatin1String("short")));
    tests.extendedMinutes = minutesOf(polling.value(QLatin1String("extended")));

    // With -x smartctl reads the extended log (more entries, 48-bit blocks); the standard one
    // where the drive has no other.
    const QJsonObject log = objectAt(json, "ata_smart_self_test_log");
    const QJsonObject table = log.contains(QLatin1String("extended")) ? objectAt(log, "extended")
                                                                      : objectAt(log, "standard");
    for (const QJsonValue& row : table.value(QLatin1String("table")).toArray())
        tests.log.append(ataEntry(row.toObject()));
    unwrapAtaHours(tests.log,
                   numberOf(objectAt(json, "power_on_time").value(QLatin1String("hours"))));

    const QJsonObject errors = objectAt(json, "ata_smart_error_log");
    const QJsonObject errorLog = errors.contains(QLatin1String("extended"))
                                     ? objectAt(errors, "extended")
                                     : objectAt(errors, "summary");
    tests.errorLogCount = numberOf(errorLog.value(QLatin1String("count")));
}

void readScsi(const QJsonObject& json, DriveSelfTests& tests) {
    // smartctl 7.3 starts SCSI self-tests but reports no running one; later versions do. A
    // device without SMART at all (a USB stick's bridge) runs none.
    tests.supported =
        objectAt(json, "smart_support").value(QLatin1String("available")).toBool(true);
    for (int i = 0; i < 20; ++i) {
        const QJsonValue row = json.value(QStringLiteral("scsi_self_test_%1").arg(i));
        if (!row.isObject())
            break;
        tests.log.append(scsiEntry(row.toObject()));
    }
    // SPC-4 (SEND DIAGNOSTIC): a short self-test ends within two minutes; smartctl 7.3 gives
    // no time for it.
    if (tests.supported)
        tests.shortMinutes = 2;
    const QJsonObject status = objectAt(json, "scsi_self_test_status");
    if (status.value(QLatin1String("in_progress")).toBool()) {
        tests.running = true;
        if (const auto done = minutesOf(status.value(QLatin1String("completion_percent"))))
            tests.percentLeft = 100 - *done;
    }
    if (const auto seconds = numberOf(json.value(QLatin1String("scsi_extended_self_test_seconds"))))
        tests.extendedMinutes = minutesOf(QJsonValue((*seconds + 59) / 60));
}

// smartctl 7.3 has no NVMe self-tests at all; later versions give the drive's self-test log.
void readNvme(const QJsonObject& json, DriveSelfTests& tests) {
    const QJsonValue logValue = json.value(QLatin1String("nvme_self_test_log"));
    if (!logValue.isObject())
        return;
    const QJsonObject log = logValue.toObject();
    tests.supported = true;
    if (objectAt(log, "current_self_test_operation").value(QLatin1String("value")).toInt() != 0) {
        tests.running = true;
        if (const auto done =
                minutesOf(log.value(QLatin1String("current_self_test_completion_percent"))))
            tests.percentLeft = 100 - *done;
    }
    for (const QJsonValue& row : log.value(QLatin1String("table")).toArray())
        tests.log.append(nvmeEntry(row.toObject()));
}

} // namespace

std::optional<qsizetype> DriveSelfTests::standingFailureIndex() const {
    for (qsizetype i = 0; i < log.size(); ++i) {
        const SelfTestEntry& entry = log.at(i);
        if (entry.outcome == SelfTestEntry::Outcome::Passed && entry.extended)
            return std::nullopt;
        if (entry.outcome == SelfTestEntry::Outcome::Failed)
            return i;
    }
    return std::nullopt;
}

std::optional<SelfTestEntry> DriveSelfTests::standingFailure() const {
    if (const std::optional<qsizetype> index = standingFailureIndex())
        return log.at(*index);
    return std::nullopt;
}

int DriveSelfTests::outdatedFailures() const {
    int outdated = 0;
    bool passedExtended = false;
    for (const SelfTestEntry& entry : log) {
        if (entry.outcome == SelfTestEntry::Outcome::Passed && entry.extended)
            passedExtended = true;
        else if (entry.outcome == SelfTestEntry::Outcome::Failed && passedExtended)
            ++outdated;
    }
    return outdated;
}

int DriveSelfTests::failures() const {
    return int(std::count_if(log.begin(), log.end(), [](const SelfTestEntry& e) {
        return e.outcome == SelfTestEntry::Outcome::Failed;
    }));
}

QString runningTestText(const DriveSelfTests& tests) {
    if (!tests.running)
        return {};
    const QString what = tests.runningKind.isEmpty()
                             ? QStringLiteral("A self-test")
                             : QStringLiteral("A %1 self-test").arg(tests.runningKind);
    return tests.percentLeft ? QStringLiteral("%1 is running; about %2 % is left.")
                                   .arg(what)
                                   .arg(*tests.percentLeft)
                             : QStringLiteral("%1 is running.").arg(what);
}

QString plainTestName(const SelfTestEntry& entry) {
    if (entry.plainKind == entry.kind)
        return QStringLiteral("self-test (%1)").arg(entry.kind);
    return QStringLiteral("%1 self-test")
        .arg(entry.plainKind.section(QLatin1Char(' '), 0, 0).toLower());
}

QString plainFault(const SelfTestEntry& entry) {
    QString fault = entry.plainResult;
    if (fault.startsWith(QLatin1String("Failed: ")))
        return fault.mid(8);
    return fault;
}

QString startedTestText(const DriveSelfTests& tests) {
    if (!tests.startedSinceReading)
        return {};
    const DriveSelfTests::Started& started = *tests.startedSinceReading;
    return QStringLiteral("A %1 self-test was started at %2; it should end at about %3. These "
                          "values are from before it; the first reading after its end gives "
                          "its result.")
        .arg(started.kind, reportMinute(started.at), reportMinute(started.expectedEnd));
}

QString lastSelfTestText(const DriveSelfTests& tests) {
    for (const SelfTestEntry& entry : tests.log) {
        // Some drives log the test that runs now, which has not ended.
        if (entry.result.contains(QLatin1String("progress"), Qt::CaseInsensitive))
            continue;
        const QString test = entry.extended ? QStringLiteral("Extended self-test")
                             : entry.kind.contains(QLatin1String("short"), Qt::CaseInsensitive)
                                 ? QStringLiteral("Short self-test")
                                 : QStringLiteral("Self-test");
        QString what;
        switch (entry.outcome) {
        case SelfTestEntry::Outcome::Passed:
            what = QStringLiteral("passed");
            break;
        case SelfTestEntry::Outcome::Failed:
            what = entry.result.contains(QLatin1String("read"), Qt::CaseInsensitive)
                       ? QStringLiteral("failed: could not read part of the drive")
                       : QStringLiteral("failed: found a fault in the drive");
            break;
        case SelfTestEntry::Outcome::NotFinished:
            what = QStringLiteral("stopped before its end");
            break;
        }
        const QString when = entry.powerOnHours
                                 ? QStringLiteral(" (power-on hour %1)")
                                       .arg(clampedInteger<qlonglong>(*entry.powerOnHours))
                                 : QString();
        return QStringLiteral("%1 %2%3.").arg(test, what, when);
    }
    return {};
}

DriveSelfTests parseSelfTests(const QJsonObject& json) {
    DriveSelfTests tests;
    const QString protocol = objectAt(json, "device").value(QLatin1String("protocol")).toString();
    if (protocol == QLatin1String("ATA"))
        readAta(json, tests);
    else if (protocol == QLatin1String("SCSI"))
        readScsi(json, tests);
    else if (protocol == QLatin1String("NVMe"))
        readNvme(json, tests);
    // Korvane's own note of the test it started (see startedselftests.h).
    if (tests.running) {
        const QString kind =
            objectAt(json, "korvane_self_test_started").value(QLatin1String("kind")).toString();
        if (kind == QLatin1String("short") || kind == QLatin1String("long"))
            tests.runningKind = kind == QLatin1String("long") ? QStringLiteral("extended")
                                                              : QStringLiteral("short");
    }
    const QJsonObject since = objectAt(json, startedSinceReadingKey);
    const QJsonValue at = since.value(QLatin1String("started"));
    const QJsonValue end = since.value(QLatin1String("expected_end"));
    if (at.isDouble() && end.isDouble())
        tests.startedSinceReading = DriveSelfTests::Started{
            since.value(QLatin1String("kind")).toString() == QLatin1String("long")
                ? QStringLiteral("extended")
                : QStringLiteral("short"),
            qint64(at.toDouble()), qint64(end.toDouble())};
    return tests;
}

void keepSelfTestSections(const QJsonObject& json, QJsonObject& kept) {
    for (const char* key :
         {"ata_smart_data", "ata_smart_self_test_log", "scsi_self_test_status",
          "scsi_extended_self_test_seconds", "nvme_self_test_log", "korvane_self_test_started"}) {
        const QJsonValue value = json.value(QLatin1String(key));
        if (!value.isUndefined())
            kept.insert(QLatin1String(key), value);
    }
    for (int i = 0; i < 20; ++i) {
        const QString key = QStringLiteral("scsi_self_test_%1").arg(i);
        if (!json.contains(key))
            break;
        kept.insert(key, json.value(key));
    }
    // The error log's table holds register dumps of up to several dozen errors: only the count
    // is read.
    const QJsonObject errors = objectAt(json, "ata_smart_error_log");
    QJsonObject counts;
    for (const char* part : {"summary", "extended"}) {
        const QJsonValue count = objectAt(errors, part).value(QLatin1String("count"));
        if (!count.isUndefined())
            counts.insert(QLatin1String(part), QJsonObject{{QStringLiteral("count"), count}});
    }
    if (!counts.isEmpty())
        kept.insert(QStringLiteral("ata_smart_error_log"), counts);
}

} // namespace korvane
