// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "reporttool.h"

#include "common/sharedfacts.h"
#include "korvanelocation.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <string.h>

#include <utility>

namespace korvanelight {

namespace {

// -k: read the password at every run, never trusting a cached login: sudo would then skip
// reading it and pass the password line on to the command's standard input.
// -S: the password comes on standard input. -p "": no prompt, since nobody sees it.
// The password stays out of every argument list and environment, where any local user could
// read it from /proc; it only ever travels through sudo's standard input.
const QStringList SudoPasswordOptions = {QStringLiteral("-k"), QStringLiteral("-S"),
                                         QStringLiteral("-p"), QString()};

// A failure is told in one short line of the status bar.
constexpr qsizetype MaxReasonLength = 200;
// Enough of standard error for a reason of that many characters, each up to four bytes in
// UTF-8; a child that says more is not kept in memory.
constexpr qsizetype MaxReasonBytes = 4 * MaxReasonLength;

// What the program's exit waits for a stopped run. Korvane, signalled through sudo, kills its
// smartctl calls and ends in far less (its termination.h); the rest is room for a busy machine.
constexpr int StopGraceMs = 3000;
// A killed process ends at once: this wait only collects it, and cannot hold up the exit.
constexpr int KilledWaitMs = 1000;

QString firstLineOf(const QByteArray& text) {
    for (const QByteArray& line : text.split('\n')) {
        const QString trimmed = QString::fromUtf8(line).trimmed();
        if (!trimmed.isEmpty())
            return trimmed.left(MaxReasonLength);
    }
    return {};
}

// The program is ending: end the run now. sudo passes the signal on to Korvane, whose reports
// are written whole or not at all.
void stopRun(QProcess& run) {
    run.terminate();
    if (!run.waitForFinished(StopGraceMs)) {
        run.kill();
        run.waitForFinished(KilledWaitMs);
    }
}

} // namespace

void wipeBytes(QByteArray& bytes) {
    if (!bytes.isEmpty())
        explicit_bzero(bytes.data(), static_cast<size_t>(bytes.size()));
}

QString korvaneFailure(const SudoReportTool::Outcome& outcome) {
    // Readings not kept: the reports were written, and say so themselves.
    if (!outcome.crashed &&
        (outcome.exitCode == 0 || outcome.exitCode == shared::readingsNotKeptStatus))
        return {};
    if (!outcome.firstErrorLine.isEmpty())
        return outcome.firstErrorLine;
    return outcome.crashed
               ? QStringLiteral("Korvane was stopped by a signal")
               : QStringLiteral("Korvane ended with exit status %1").arg(outcome.exitCode);
}

SudoReportTool::SudoReportTool(std::function<QString()> toolDirectory, QString sudoProgram)
    : toolDirectory_(std::move(toolDirectory)), sudoProgram_(std::move(sudoProgram)) {}

void SudoReportTool::checkRunnable() {
    trustedKorvane(toolDirectory_());
}

void SudoReportTool::RunReportTool(const QByteArray& password) {
    const bool checkedJustNow = std::exchange(acceptedJustNow_, false);
    const QString korvane = trustedKorvane(toolDirectory_());
    // Asked apart from the runs, so that a refused password is told by sudo's exit status and
    // not by the run's messages, which change with the language (only the check is asked in
    // English, for why sudo refused); and it costs one failed attempt, not
    // one per run.
    if (!passwordTaken(password, checkedJustNow))
        throw PasswordRefused(refusal_);
    // Each run is waited for, so the two never run side by side; a failed XML run leaves
    // nothing for the HTML run to add.
    runKorvane(korvane, QStringLiteral("-xml"), password);
    runKorvane(korvane, QStringLiteral("-html"), password);
}

void ReportTool::StartSelfTest(const QByteArray& password, const QString& drive) {
    Q_UNUSED(password);
    Q_UNUSED(drive);
    throw ToolNotStarted(QStringLiteral("this tool cannot start a self-test"));
}

void SudoReportTool::StartSelfTest(const QByteArray& password, const QString& drive) {
    runDriveCommand(password, {QStringLiteral("-selftest"), QStringLiteral("short"), drive});
}

void ReportTool::AcceptWarning(const QByteArray& password, const QString& drive) {
    Q_UNUSED(password);
    Q_UNUSED(drive);
    throw ToolNotStarted(QStringLiteral("this tool cannot accept a warning"));
}

void SudoReportTool::AcceptWarning(const QByteArray& password, const QString& drive) {
    runDriveCommand(password, {QStringLiteral("-accept"), drive});
}

void ReportTool::WriteSystemReports(const QByteArray& password, const QString& folder) {
    Q_UNUSED(password);
    Q_UNUSED(folder);
    throw ToolNotStarted(QStringLiteral("this tool cannot write the system's reports"));
}

void SudoReportTool::WriteSystemReports(const QByteArray& password, const QString& folder) {
    const bool checkedJustNow = std::exchange(acceptedJustNow_, false);
    const QString korvane = trustedKorvane(toolDirectory_());
    if (!passwordTaken(password, checkedJustNow))
        throw PasswordRefused(refusal_);
    const Outcome outcome =
        runSudo(SudoPasswordOptions + QStringList{korvane, QStringLiteral("--report-dir"), folder},
                QFileInfo(korvane).path(), password);
    if (const QString failure = korvaneFailure(outcome); !failure.isEmpty())
        throw ToolRunFailed(failure);
}

void SudoReportTool::runDriveCommand(const QByteArray& password, const QStringList& command) {
    const bool checkedJustNow = std::exchange(acceptedJustNow_, false);
    const QString korvane = trustedKorvane(toolDirectory_());
    if (!passwordTaken(password, checkedJustNow))
        throw PasswordRefused(refusal_);
    // The drive's name comes from the report: an argument of its own, never through a shell,
    // and Korvane checks it against the drives it finds.
    const Outcome outcome = runSudo(SudoPasswordOptions + QStringList{korvane} + command,
                                    QFileInfo(korvane).path(), password);
    if (const QString failure = korvaneFailure(outcome); !failure.isEmpty())
        throw ToolRunFailed(failure);
}

bool SudoReportTool::passwordAccepted(const QByteArray& password) {
    acceptedJustNow_ = false;
    // -v: check the password and run nothing. A user sudo lets run nothing is told so before
    // any password is read, in words of sudo's own (in English, asked so: the exit status is 1
    // for a wrong password too).
    const Outcome outcome = runSudo(SudoPasswordOptions + QStringList{QStringLiteral("-v")},
                                    QDir::rootPath(), password, true);
    acceptedJustNow_ = !outcome.crashed && outcome.exitCode == 0;
    refusal_ = outcome.firstErrorLine.contains(QLatin1String("may not run sudo"))
                   ? PasswordRefused::Why::NotAllowed
                   : PasswordRefused::Why::WrongPassword;
    return acceptedJustNow_;
}

bool SudoReportTool::passwordTaken(const QByteArray& password, bool checkedJustNow) {
    // The prompt's check, made a moment ago, is not made again before the run it let start:
    // one sudo run less between the password and the window. The runs read the password
    // themselves all the same (-k), so a run handed another password would still be refused;
    // the check only lets a refusal be told by sudo's exit status.
    if (checkedJustNow)
        return true;
    const bool accepted = passwordAccepted(password);
    acceptedJustNow_ = false;
    return accepted;
}

void SudoReportTool::runKorvane(const QString& korvane, const QString& reportOption,
                                const QByteArray& password) const {
    // Korvane writes its reports beside itself; its own directory is also where it works.
    const QString directory = QFileInfo(korvane).path();
    const Outcome outcome =
        runSudo(SudoPasswordOptions + QStringList{korvane, reportOption, QStringLiteral("-r")},
                directory, password);
    const QString failure = korvaneFailure(outcome);
    if (!failure.isEmpty())
        throw ToolRunFailed(failure);
}

SudoReportTool::Outcome SudoReportTool::runSudo(const QStringList& arguments,
                                                const QString& workingDirectory,
                                                const QByteArray& password, bool inEnglish) const {
    QProcess run;
    run.setProgram(sudoProgram_);
    if (inEnglish) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        run.setProcessEnvironment(environment);
    }
    run.setArguments(arguments);
    run.setWorkingDirectory(workingDirectory);
    // Standard output is not used; the null device keeps a talkative child from blocking on a
    // full pipe. Standard error is read as it comes, for the first line that says why a run
    // failed.
    run.setStandardOutputFile(QProcess::nullDevice());
    QByteArray errors;
    QObject::connect(&run, &QProcess::readyReadStandardError, [&run, &errors] {
        const QByteArray chunk = run.readAllStandardError();
        if (!errors.contains('\n') && errors.size() < MaxReasonBytes)
            errors += chunk;
    });

    // Once the application is asked to exit, every wait ends at once, so a run whose turn came
    // meanwhile (the user chose Exit while the one before it went on) would be started only to
    // be stopped: sudo would be handed the password for nothing.
    if (ending())
        throw ToolRunAborted();
    run.start();
    if (!run.waitForStarted(-1)) {
        throw ToolNotStarted(
            QStringLiteral("Unable to run sudo (\"%1\"): %2").arg(sudoProgram_, run.errorString()));
    }

    // Written from a raw pointer so that QProcess copies the bytes instead of sharing the
    // caller's, and with the line end apart, so that no copy of ours holds the password.
    // QProcess's own copy, in its write buffer, is freed unwiped once written: Qt gives no way
    // to reach it.
    run.write(password.constData(), password.size());
    run.write("\n", 1);
    run.closeWriteChannel();

    // Korvane may take long on a slow drive, so there is no time limit; the event loop goes on
    // meanwhile. The wait also ends when the application is asked to exit.
    QEventLoop wait;
    QObject::connect(&run, &QProcess::finished, &wait, &QEventLoop::quit);
    if (run.state() != QProcess::NotRunning)
        wait.exec();
    if (run.state() != QProcess::NotRunning) {
        stopRun(run);
        throw ToolRunAborted();
    }

    errors += run.readAllStandardError();
    return {run.exitStatus() == QProcess::CrashExit, run.exitCode(), firstLineOf(errors)};
}

} // namespace korvanelight
