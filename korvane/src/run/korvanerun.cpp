#include "run/korvanerun.h"

#include "discover/blockdevices.h"
#include "discover/discovery.h"
#include "judge/healthmodel.h"
#include "judge/smartdata.h"
#include "judge/units.h"
#include "read/drivereader.h"
#include "read/parallelreads.h"
#include "read/smartctlrunner.h"
#include "read/smartctlstatus.h"
#include "run/runopening.h"
#include "run/smartctlsetup.h"
#include "state/acceptedwarningsstore.h"
#include "state/drivehistory.h"
#include "state/errorlogrise.h"
#include "state/failurecounters.h"
#include "state/startedselftests.h"
#include "state/statestore.h"
#include "state/termination.h"
#include "write/drivereport.h"
#include "write/htmlreport.h"
#include "write/judgeddrive.h"
#include "write/metricswriter.h"
#include "write/reportfolder.h"
#include "write/reportwriter.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>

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
    const std::optional<QList<ScanEntry>> scan = scanDrives(runner, problem);
    if (askedToEnd(problem) || !scan)
        return std::nullopt;
    const QList<DriveTarget> targets = orderDrives(*scan, listWholeDisks(options.sysfs),
                                                   rootDiskNames(options.sysfs, options.mountinfo));
    QElapsedTimer elapsed;
    elapsed.start();
    DriveReader reader(runner, state, now, options.sysfs);
    // With several disks the calls are nearly all of a run's time: read them side by side.
    const QList<DriveReading> readings = readSideBySide(
        targets, [&reader](const DriveTarget& target) { return reader.read(target); },
        readsAtOnce(targets.size()));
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

QString historyKeyOf(const JudgedDrive& drive) {
    return historyKey(drive.data.serial, drive.data.model, drive.reading.target.device);
}

// The histories judging has read, kept for the HTML report's charts so that they are not read
// twice, as long as they fit in a few megabytes: every history of a desktop or a small server,
// while a machine of hundreds of drives holds a few and reads the others again, one at a time.
class KeptHistories {
public:
    static constexpr qsizetype mostBytes = 3 * 1024 * 1024;

    void offer(const QString& key, DriveHistory&& history) {
        const qsizetype bytes = history.points().size() * qsizetype(sizeof(HistoryPoint));
        if (bytes_ + bytes > mostBytes)
            return;
        bytes_ += bytes;
        kept_.insert(key, std::move(history));
    }
    // Handed over once: a history taken is no longer kept here.
    std::optional<DriveHistory> take(const QString& key) {
        const auto found = kept_.find(key);
        if (found == kept_.end())
            return std::nullopt;
        DriveHistory history = std::move(*found);
        kept_.erase(found);
        return history;
    }

private:
    QHash<QString, DriveHistory> kept_;
    qsizetype bytes_ = 0;
};

// One drive's history, read from the state when first asked for, and its warning given then.
class HistoryOnDemand {
public:
    HistoryOnDemand(StateStore& state, QString key, QStringList& messages)
        : state_(state), key_(std::move(key)), messages_(messages) {}
    const QString& key() const { return key_; }
    DriveHistory& get() {
        if (!history_) {
            QString warning;
            history_ = state_.history(key_, warning);
            if (!warning.isEmpty())
                messages_.append(warning);
        }
        return *history_;
    }
    // What was read, for the report's charts.
    void keepIn(KeptHistories& kept) {
        if (history_)
            kept.offer(key_, std::move(*history_));
        history_.reset();
    }

private:
    StateStore& state_;
    const QString key_;
    QStringList& messages_;
    std::optional<DriveHistory> history_;
};

// The error log count a rise is measured from; only a drive that keeps an error log needs its
// history read here.
std::optional<ErrorLogBefore> errorsBefore(const JudgedDrive& drive, HistoryOnDemand& history) {
    if (!drive.data.selfTests.errorLogCount)
        return std::nullopt;
    return errorLogBefore(history.get(), drive.reading.takenAt);
}

// Adds the drive's new reading to its history, and keeps the history. A drive without health
// data has none; a reading used again (a sleeping or idle drive's) is in the history already.
void addToHistory(const JudgedDrive& drive, HistoryOnDemand& history, StateStore& state,
                  qint64 now) {
    const Assessment& a = drive.assessment;
    if (!a.health || drive.reading.asleep || drive.reading.idle)
        return;
    const HistoryPoint point =
        HistoryPoint::reading(drive.reading.takenAt, a.currentTemperature, a.health, a.performance,
                              a.bytesWritten, failureCounters(drive.data, a));
    if (history.get().append(point, now))
        state.saveHistory(history.key(), history.get());
}

// Judges every reading, notes each drive that could not be read and, unless the readings are
// in the histories already, adds each to its drive's history. One drive after another, each
// history read once for both and offered to `kept` when given: a long history is the largest
// thing a run reads, and a machine of hundreds of drives should not hold them all at once.
QList<JudgedDrive> judgeDrives(const QList<DriveReading>& readings, StateStore& state,
                               bool addToHistories, qint64 now, KeptHistories* kept,
                               QStringList& unread, QStringList& messages) {
    QList<JudgedDrive> drives;
    const QHash<QString, AcceptedWarnings> accepted = acceptedWarningsByDrive(state);
    for (const DriveReading& reading : readings) {
        JudgedDrive drive{reading, parseSmartData(reading.smartctl), {}};
        HistoryOnDemand history(state, historyKeyOf(drive), messages);
        const auto acceptedHere =
            drive.data.serial.isEmpty() ? accepted.end() : accepted.constFind(drive.data.serial);
        drive.assessment = assessDrive(
            drive.data, state.highestTemperature(drive.data.serial), errorsBefore(drive, history),
            acceptedHere == accepted.end() ? std::nullopt
                                           : std::optional<AcceptedWarnings>(*acceptedHere));
        const Assessment& assessment = drive.assessment;
        if (assessment.highestTemperature && assessment.health)
            state.noteTemperature(drive.data.serial, *assessment.highestTemperature);
        if (!assessment.health)
            unread.append(QStringLiteral("%1 could not be read: %2")
                              .arg(reading.target.device, reading.failure.isEmpty()
                                                              ? QStringLiteral("no SMART data")
                                                              : reading.failure));
        if (addToHistories)
            addToHistory(drive, history, state, now);
        if (assessment.health && kept)
            history.keepIn(*kept);
        drives.append(drive);
    }
    return drives;
}

QByteArray render(ReportFormat format, const QList<JudgedDrive>& drives, StateStore& state,
                  KeptHistories& kept, qint64 now) {
    if (format == ReportFormat::Prometheus)
        return renderPrometheusMetrics(drives, now);
    QList<DriveReport> reports;
    for (const JudgedDrive& drive : drives)
        reports.append(
            describeDrive(int(reports.size()), drive.reading, drive.data, drive.assessment));
    const QString time = reportTime(now);
    if (format == ReportFormat::Xml)
        return renderXmlReport(reports, time);
    QList<HtmlDrive> pages;
    for (qsizetype i = 0; i < drives.size(); ++i) {
        const JudgedDrive& drive = drives.at(i);
        std::function<DriveHistory()> history;
        if (drive.assessment.health)
            history = [&state, &kept, key = historyKeyOf(drive), now] {
                QString warning; // given once already, while judging
                std::optional<DriveHistory> history = kept.take(key);
                if (!history)
                    history = state.history(key, warning);
                history->compact(now);
                return *std::move(history);
            };
        pages.append({reports.at(i), drive, history});
    }
    return renderHtmlReport(pages, time, now);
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

// One file a run writes, and what goes into it.
struct OutputFile {
    QString directory;
    QString fileName;
    QByteArray content;
};

// What a --report-dir run writes: both reports, and the metrics when node_exporter's folder is
// there. Each is replaced on its own: a window reading between two sees one old, one new.
QList<OutputFile> systemReports(const Options& options, const QList<JudgedDrive>& drives,
                                StateStore& state, KeptHistories& kept, qint64 now) {
    const QString& folder = options.reportFolder;
    QList<OutputFile> files{
        {folder, QStringLiteral("report.xml"), render(ReportFormat::Xml, drives, state, kept, now)},
        {folder, QStringLiteral("report.html"),
         render(ReportFormat::Html, drives, state, kept, now)}};
    if (!options.metricsFolder.isEmpty() && QFileInfo(options.metricsFolder).isDir())
        files.append({options.metricsFolder, QStringLiteral("korvane.prom"),
                      render(ReportFormat::Prometheus, drives, state, kept, now)});
    return files;
}

} // namespace

RunOutcome runKorvane(const Options& options, const RunContext& context) {
    RunOutcome outcome;
    QString problem;
    // A folder that cannot be trusted is refused before any drive is asked.
    if (!options.reportFolder.isEmpty()) {
        const QString refused = prepareReportFolder(options.reportFolder, ::geteuid());
        if (!refused.isEmpty()) {
            outcome.messages.append(refused);
            return outcome;
        }
    }
    RunOpening opening;
    if (!openRun(options, {QStringLiteral("earlier readings"), notDone}, opening, outcome.messages))
        return outcome;
    StateStore& state = *opening.state;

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
    // Kept for the HTML report's charts, when there is one to write.
    KeptHistories kept;
    const bool html = !options.reportFolder.isEmpty() || options.format == ReportFormat::Html;
    const QList<JudgedDrive> drives = judgeDrives(*readings, state, !reused, context.now,
                                                  html ? &kept : nullptr, unread, historyWarnings);
    outcome.messages += unread + historyWarnings;
    if (drives.isEmpty())
        outcome.messages.append(
            QStringLiteral("no drives found: smartctl's scan listed none and %1/block "
                           "holds no disk")
                .arg(options.sysfs));
    if (!state.problem().isEmpty() && state.usable())
        outcome.messages.append(
            QStringLiteral("earlier readings may not be kept: %1").arg(state.problem()));

    QList<OutputFile> files;
    // The system's reports are root's, whoever asked for them through sudo: the windows trust
    // them for that.
    std::optional<FileOwner> owner = context.owner;
    if (!options.reportFolder.isEmpty()) {
        files = systemReports(options, drives, state, kept, context.now);
        owner.reset();
    } else {
        outcome.report = render(options.format, drives, state, kept, context.now);
        if (options.toFile || !options.promFile.isEmpty()) {
            const auto [directory, fileName] = outputFile(options, context.reportDirectory);
            files.append({directory, fileName, outcome.report});
            outcome.report.clear();
        }
    }
    if (askedToEnd(problem)) {
        outcome.messages.append(problem);
        outcome.report.clear();
        return outcome;
    }
    for (const OutputFile& file : files) {
        const QString error =
            replaceFileSafely(file.directory, file.fileName, file.content, 0644, owner);
        if (!error.isEmpty()) {
            outcome.messages.append(error);
            outcome.status = ExitStatus::NothingWritten;
            return outcome;
        }
    }
    outcome.status =
        unread.isEmpty() && !drives.isEmpty() ? ExitStatus::AllRead : ExitStatus::SomeUnread;
    return outcome;
}

} // namespace korvane
