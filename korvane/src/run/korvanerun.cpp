// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "run/korvanerun.h"

#include "base/termination.h"
#include "base/units.h"
#include "discover/blockdevices.h"
#include "discover/discovery.h"
#include "judge/healthmodel.h"
#include "judge/smartdata.h"
#include "read/drivereader.h"
#include "read/parallelreads.h"
#include "read/smartctlrunner.h"
#include "read/smartctlstatus.h"
#include "run/nameddrive.h"
#include "run/runopening.h"
#include "state/drivehistory.h"
#include "state/failurecounters.h"
#include "state/startedselftests.h"
#include "state/statestore.h"
#include "write/drivereport.h"
#include "write/htmlreport.h"
#include "write/judgeddrive.h"
#include "write/metricswriter.h"
#include "write/reportfolder.h"
#include "write/reportwriter.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTextStream>

#include <cerrno>
#include <cstring>
#include <list>
#include <unistd.h>

namespace korvane {

std::optional<FileOwner> sudoUser(const QString& uid, const QString& gid) {
    bool uidOk = false;
    bool gidOk = false;
    const uint u = uid.toUInt(&uidOk);
    const uint g = gid.toUInt(&gidOk);
    if (!uidOk || !gidOk)
        return std::nullopt;
    return FileOwner{uid_t(u), gid_t(g)};
}

namespace {

// What a run a signal ends leaves undone.
const QString notDone = QStringLiteral("no report written");

// True, with the reason in problem, once Korvane has been asked to end: it then writes nothing
// more, since readings cut short are no readings.
bool askedToEnd(QString& problem) {
    return stoppedBySignal(notDone, problem);
}

// This cycle's readings: those of a run a moment ago, or fresh ones. Empty when smartctl
// cannot be used, with the reason in problem.
std::optional<QList<DriveReading>> cycleReadings(const Options& options, const QString& smartctl,
                                                 StateStore& state, qint64 now, QString& problem,
                                                 bool& reused) {
    reused = false;
    if (const auto recent = recentReadings(state, now)) {
        reused = true;
        return recent;
    }
    ProcessSmartctlRunner runner(smartctl, options.timeLimit);
    const std::optional<QList<DriveTarget>> targets = reportedDrives(runner, options, problem);
    if (askedToEnd(problem) || !targets)
        return std::nullopt;
    QElapsedTimer elapsed;
    elapsed.start();
    DriveReader reader(runner, state, now, options.sysfs);
    // With several disks the calls are nearly all of a run's time: read them side by side.
    const QList<DriveReading> readings = readSideBySide(
        *targets, [&reader](const DriveTarget& target) { return reader.read(target); },
        readsAtOnce(targets->size()));
    if (askedToEnd(problem))
        return std::nullopt;
    // The next run's 30 s count from the end of this one: a drive that took its full minute to
    // fail must not be waited for again by the HTML run right after.
    state.saveLastRun({now + elapsed.elapsed() / 1000, readings});
    return readings;
}

// A test Korvane started after a reading used again (the readings of a run moments ago, or a
// sleeping drive's) is not in that reading's log yet: the reading carries it, so that the
// reports say that it was started and when it should end, rather than that none was logged.
// Only for this run: the reading kept in the state stays as smartctl gave it.
void noteTestsSinceReadings(QList<DriveReading>& readings, const StateStore& state, qint64 now) {
    for (DriveReading& reading : readings) {
        const std::optional<StartedSelfTest> test = startedSelfTest(state, reading.target);
        if (!test || reading.takenAt >= test->startedAt)
            continue;
        // Past twice its length a test has ended, or was stopped: the next reading tells.
        const qint64 duration = std::max<qint64>(test->expectedEnd - test->startedAt, 60);
        if (now > test->startedAt + 2 * duration)
            continue;
        reading.smartctl.insert(QLatin1String(startedSinceReadingKey), test->toJson());
    }
}

// Judges every reading; notes each drive that could not be read.
QList<JudgedDrive> judgeDrives(const QList<DriveReading>& readings, StateStore& state,
                               ReadHistories& histories, QStringList& unread,
                               QStringList& messages) {
    QList<JudgedDrive> drives;
    ReadingJudge judge(state, histories);
    for (const DriveReading& reading : readings) {
        const JudgedDrive drive = judge.judge(reading);
        const Assessment& assessment = drive.assessment;
        if (assessment.highestTemperature && assessment.health)
            state.noteTemperature(drive.data.serial, *assessment.highestTemperature);
        if (!assessment.health)
            unread.append(QStringLiteral("%1 could not be read: %2")
                              .arg(reading.target.device, reading.failure.isEmpty()
                                                              ? QStringLiteral("no SMART data")
                                                              : reading.failure));
        drives.append(drive);
    }
    messages += judge.historyWarnings();
    return drives;
}

// Sets a history's points that lie after this run's clock aside; the line that says so.
QString setAheadAside(StateStore& state, const QString& key, const QList<HistoryPoint>& ahead,
                      qint64 now) {
    QString problem;
    const QString aside = state.setHistoryAside(key, ahead, problem);
    const QString what =
        QStringLiteral("%1 point(s) of the history %2, up to %3, lie after this run's clock (%4): "
                       "taken with a clock that was ahead, or this one is behind")
            .arg(ahead.size())
            .arg(key, reportTime(ahead.constLast().time), reportTime(now));
    return aside.isEmpty()
               ? QStringLiteral("%1; dropped, as they could not be set aside (%2)")
                     .arg(what, problem)
               : QStringLiteral("%1; set aside in %2, the history goes on from this reading")
                     .arg(what, aside);
}

// Adds each drive's new reading to its history, and keeps the history for the HTML report's
// charts when the run draws them (forCharts). A drive without health data has none.
void updateHistories(const QList<JudgedDrive>& drives, StateStore& state, ReadHistories& histories,
                     bool forCharts, qint64 now, QStringList& messages) {
    for (const JudgedDrive& drive : drives) {
        const Assessment& a = drive.assessment;
        // A reading used again (a sleeping or idle drive's) is in the history already.
        if (!a.health || drive.reading.asleep || drive.reading.idle)
            continue;
        const QString key = historyKeyOf(drive);
        QString warning;
        std::optional<DriveHistory> kept = histories.take(key);
        DriveHistory history = kept ? std::move(*kept) : state.history(key, warning);
        if (!warning.isEmpty())
            messages.append(warning);
        const QList<HistoryPoint> ahead = history.takeLaterThan(now);
        if (!ahead.isEmpty())
            messages.append(setAheadAside(state, key, ahead, now));
        const HistoryPoint point =
            HistoryPoint::reading(drive.reading.takenAt, a.currentTemperature, a.health,
                                  a.performance, a.bytesWritten, failureCounters(drive.data, a));
        if (history.append(point, now) || !ahead.isEmpty())
            state.saveHistory(key, history);
        if (forCharts)
            histories.keep(key, std::move(history));
    }
}

// Writes the report in `format` to out as it is made, so that the largest, the HTML report with
// its charts, is never held whole.
void writeReport(ReportFormat format, QIODevice& out, const QList<JudgedDrive>& drives,
                 StateStore& state, ReadHistories& histories, qint64 now) {
    if (format == ReportFormat::Prometheus) {
        out.write(renderPrometheusMetrics(drives, now));
        return;
    }
    QList<DriveReport> reports;
    for (const JudgedDrive& drive : drives)
        reports.append(
            describeDrive(int(reports.size()), drive.reading, drive.data, drive.assessment));
    const QString time = reportTime(now);
    QTextStream text(&out);
    if (format == ReportFormat::Xml) {
        writeXmlReport(text, reports, time, state.problem());
        return;
    }
    QList<HtmlDrive> pages;
    for (qsizetype i = 0; i < drives.size(); ++i) {
        const JudgedDrive& drive = drives.at(i);
        std::function<DriveHistory()> history;
        if (drive.assessment.health)
            history = [&state, &histories, key = historyKeyOf(drive), now] {
                QString warning; // given once already, by updateHistories
                std::optional<DriveHistory> kept = histories.take(key);
                DriveHistory history = kept ? std::move(*kept) : state.history(key, warning);
                history.compact(now);
                return history;
            };
        pages.append({reports.at(i), drive, history});
    }
    writeHtmlReport(text, pages, time, now);
}

// Where -r or --prom-file put the output: a directory and a file name in it.
std::pair<QString, QString> outputFile(const Options& options, const QString& reportDirectory) {
    if (!options.promFile.isEmpty()) {
        const QFileInfo file(options.promFile);
        return {file.absolutePath(), file.fileName()};
    }
    switch (options.format) {
    case ReportFormat::Xml:
        return {reportDirectory, QStringLiteral("report.xml")};
    case ReportFormat::Html:
        return {reportDirectory, QStringLiteral("report.html")};
    case ReportFormat::Prometheus:
        break;
    }
    return {reportDirectory, QStringLiteral("korvane.prom")};
}

// The folders a run writes into, opened before any drive is asked: the files go into the folders
// checked then, whatever is put at their names while smartctl runs.
struct OutputFolders {
    std::optional<OpenedFolder> files;   // --report-dir's, or where -r or --prom-file write
    std::optional<OpenedFolder> metrics; // --metrics-dir's, when node_exporter's folder is there
};

// Opens the folders the options name; the reason, when one cannot be written into.
QString openOutputFolders(const Options& options, const RunContext& context,
                          OutputFolders& folders) {
    if (!options.reportFolder.isEmpty()) {
        const QString refused =
            openTrustedFolder({QStringLiteral("report folder"), options.reportFolder, true},
                              ::geteuid(), folders.files);
        if (!refused.isEmpty() || options.metricsFolder.isEmpty())
            return refused;
        return openTrustedFolder({QStringLiteral("metrics folder"), options.metricsFolder, false},
                                 ::geteuid(), folders.metrics);
    }
    if (!options.toFile && options.promFile.isEmpty())
        return {};
    const QString directory = outputFile(options, context.reportDirectory).first;
    const OpenedFolder& folder = folders.files.emplace(directory);
    if (folder.isOpen())
        return {};
    return QStringLiteral("cannot open the directory %1: %2")
        .arg(directory, folder.error() == ENOTDIR && QFileInfo(directory).isSymLink()
                            ? QStringLiteral("it is a link")
                            : QString::fromLocal8Bit(std::strerror(folder.error())));
}

// One file a run writes, and the report that goes into it.
struct OutputFile {
    const OpenedFolder* folder;
    QString fileName;
    ReportFormat format;
};

// What a --report-dir run writes: both reports, and the metrics when node_exporter's folder is
// there. Each is replaced on its own: a window reading between two sees one old, one new.
QList<OutputFile> systemReports(const OutputFolders& folders) {
    QList<OutputFile> files{{&*folders.files, QStringLiteral("report.xml"), ReportFormat::Xml},
                            {&*folders.files, QStringLiteral("report.html"), ReportFormat::Html}};
    if (folders.metrics)
        files.append({&*folders.metrics, QStringLiteral("korvane.prom"), ReportFormat::Prometheus});
    return files;
}

} // namespace

RunOutcome runKorvane(const Options& options, const RunContext& context) {
    RunOutcome outcome;
    QString problem;
    // A folder that cannot be written into, or trusted, is refused before any drive is asked.
    OutputFolders folders;
    if (const QString refused = openOutputFolders(options, context, folders); !refused.isEmpty()) {
        outcome.messages.append(refused);
        return outcome;
    }
    RunOpening opening;
    if (!openRun(options, notDone, opening, outcome.messages))
        return outcome;
    StateStore& state = *opening.state;
    // Under the lock: what a killed run left in this run's folders is no other run's.
    removeStaleTemporaryFiles(OpenedFolder(options.stateDirectory));
    for (const std::optional<OpenedFolder>* folder : {&folders.files, &folders.metrics})
        if (*folder)
            removeStaleTemporaryFiles(**folder);

    bool reused = false; // the last run's readings: in the histories already
    std::optional<QList<DriveReading>> readings =
        cycleReadings(options, opening.smartctl, state, context.now, problem, reused);
    if (!readings) {
        outcome.messages.append(problem);
        return outcome;
    }
    noteTestsSinceReadings(*readings, state, context.now);
    QStringList unread;
    QStringList historyWarnings;
    ReadHistories histories;
    const QList<JudgedDrive> drives =
        judgeDrives(*readings, state, histories, unread, historyWarnings);
    outcome.messages += unread + historyWarnings;
    if (drives.isEmpty())
        outcome.messages.append(
            QStringLiteral("no drives found: smartctl's scan listed none and %1/block "
                           "holds no disk")
                .arg(options.sysfs));
    // Only the HTML report reads the histories again: a run that writes none holds none after.
    const bool drawsCharts =
        !options.reportFolder.isEmpty() || options.format == ReportFormat::Html;
    if (!reused)
        updateHistories(drives, state, histories, drawsCharts, context.now, outcome.messages);
    if (!drawsCharts)
        histories = {};
    const bool readingsKept = state.problem().isEmpty();
    if (!readingsKept)
        outcome.messages.append(
            QStringLiteral("this run's readings were not kept: %1").arg(state.problem()));

    QList<OutputFile> files;
    // The system's reports are root's, whoever asked for them through sudo: the windows trust
    // them for that.
    std::optional<FileOwner> owner = context.owner;
    if (!options.reportFolder.isEmpty()) {
        files = systemReports(folders);
        owner.reset();
    } else if (options.toFile || !options.promFile.isEmpty()) {
        files.append(
            {&*folders.files, outputFile(options, context.reportDirectory).second, options.format});
    } else {
        QBuffer report(&outcome.report);
        report.open(QIODevice::WriteOnly);
        writeReport(options.format, report, drives, state, histories, context.now);
    }
    // Every file is written in full beside its old one before any replaces it: a run that fails
    // or is asked to end on the way leaves each report as the last run wrote it.
    std::list<SafeFileWriter> written;
    for (const OutputFile& file : files) {
        SafeFileWriter& writer = written.emplace_back(*file.folder, file.fileName);
        if (writer.error().isEmpty())
            writeReport(file.format, writer, drives, state, histories, context.now);
        if (!writer.error().isEmpty()) {
            outcome.messages.append(writer.error());
            outcome.status = ExitStatus::NothingWritten;
            return outcome;
        }
    }
    if (askedToEnd(problem)) {
        outcome.messages.append(problem);
        outcome.report.clear();
        return outcome;
    }
    for (SafeFileWriter& writer : written) {
        const QString error = writer.commit(0644, owner);
        if (!error.isEmpty()) {
            outcome.messages.append(error);
            outcome.status = ExitStatus::NothingWritten;
            return outcome;
        }
    }
    outcome.status = readingsKept ? ExitStatus::Done : ExitStatus::ReadingsNotKept;
    return outcome;
}

} // namespace korvane
