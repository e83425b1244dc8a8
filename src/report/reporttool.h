// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "apperror.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace korvanelight {

// sudo did not take the password: no tool run was made with it. Either the password was wrong,
// or the user may not use sudo at all (no administrator's rights), which no password mends.
class PasswordRefused : public AppError {
public:
    enum class Why { WrongPassword, NotAllowed };
    explicit PasswordRefused(Why why = Why::WrongPassword)
        : AppError(why == Why::NotAllowed
                       ? QStringLiteral("your account may not use sudo, so it takes an "
                                        "administrator to do this")
                       : QStringLiteral("sudo did not accept the password")),
          why_(why) {}
    Why why() const { return why_; }

private:
    Why why_;
};

// Has Korvane write "report.xml" and then "report.html". A seam, so that the window's tests
// can put fixture reports in place instead of running the real tool.
class ReportTool {
public:
    virtual ~ReportTool() = default;
    // Returns once both runs have ended. Throws PasswordRefused, ToolRunFailed (ToolNotStarted
    // when the tool could not be started at all) or ToolRunAborted.
    virtual void RunReportTool(const QByteArray& password) = 0;
    // Has Korvane ask one drive to start its own short self-test, the drive named as the report
    // names it for that ("/dev/sda=SERIAL"), and returns once Korvane has ended: the drive
    // tests itself. Throws as RunReportTool does; ToolRunFailed also when the drive did not
    // start its test (asleep, swapped since the report, refused), with Korvane's reason.
    virtual void StartSelfTest(const QByteArray& password, const QString& drive);
    // Has Korvane accept one yellow drive's warnings as they are (Korvane -accept), the drive
    // named as for StartSelfTest. Throws as StartSelfTest does; ToolRunFailed with Korvane's
    // reason when nothing was accepted (a critical finding, a swapped drive, no warning).
    virtual void AcceptWarning(const QByteArray& password, const QString& drive);
    // Has Korvane write the system's reports anew into that folder (Korvane --report-dir), as
    // the system's timer does: right after a self-test was started or a warning accepted, so
    // the window shows it at once rather than at the timer's next run. Throws as
    // StartSelfTest does.
    virtual void WriteSystemReports(const QByteArray& password, const QString& folder);
    // Throws ToolNotStarted when the tool cannot be run at all (missing, or a Korvane others
    // could change), so that this is told before a password is asked for it.
    virtual void checkRunnable() {}
    // Whether sudo takes the password, asked without running the tool. A tool that needs no
    // password takes any.
    virtual bool passwordAccepted(const QByteArray& password) {
        Q_UNUSED(password);
        return true;
    }
    // Why sudo refused at the last passwordAccepted that said no.
    virtual PasswordRefused::Why lastRefusal() const { return PasswordRefused::Why::WrongPassword; }
    // The program is ending: from now on no run starts. A run under way is stopped at its
    // wait, which ends when the application is asked to exit.
    void programEnding() { ending_ = true; }

protected:
    bool ending() const { return ending_; }

private:
    bool ending_ = false;
};

// A tool run that gave no reports. The message is one short line that says why.
class ToolRunFailed : public AppError {
public:
    using AppError::AppError;
};

// The tool could not be started at all: Korvane is missing, or sudo cannot be run.
class ToolNotStarted : public ToolRunFailed {
public:
    using ToolRunFailed::ToolRunFailed;
};

// The program is ending: the run was stopped before it ended, or not started at all, and no
// report was taken from it.
class ToolRunAborted : public AppError {
public:
    ToolRunAborted()
        : AppError(QStringLiteral("the tool run was stopped: the program is ending")) {}
};

// Runs "<directory>/Korvane -xml -r" and then "<directory>/Korvane -html -r" through sudo, in
// that directory, handing sudo the password on its standard input. The directory is the one
// where the window reads the reports (korvanelocation.h): never the working directory, where
// anyone could have left a file named Korvane to be run as root. Only a Korvane that nobody but
// root can change is run (trustedKorvane), looked at anew before every run.
//
// Every wait keeps the event loop running, so the window repaints and answers meanwhile. When
// the application is asked to exit during a wait, the run is ended (sudo passes the signal on to
// Korvane) and ToolRunAborted is thrown.
class SudoReportTool : public ReportTool {
public:
    // toolDirectory gives the program's own directory, asked anew for every call.
    // sudoProgram is "sudo" in the program; tests name a missing program to make starting fail.
    explicit SudoReportTool(std::function<QString()> toolDirectory,
                            QString sudoProgram = QStringLiteral("sudo"));
    void RunReportTool(const QByteArray& password) override;
    // "<directory>/Korvane -selftest short DRIVE" through sudo, the drive as one argument.
    void StartSelfTest(const QByteArray& password, const QString& drive) override;
    // "<directory>/Korvane -accept DRIVE" through sudo, the drive as one argument.
    void AcceptWarning(const QByteArray& password, const QString& drive) override;
    // "<directory>/Korvane --report-dir FOLDER" through sudo.
    void WriteSystemReports(const QByteArray& password, const QString& folder) override;
    // The check every run makes first (trustedKorvane), without sudo.
    void checkRunnable() override;
    // A check that sudo takes the password stands for the check of the one run (of both
    // reports, or a self-test) that comes next with that password, so that the run after the
    // prompt starts without a second check.
    bool passwordAccepted(const QByteArray& password) override;
    PasswordRefused::Why lastRefusal() const override { return refusal_; }

    // What one sudo run ended with.
    struct Outcome {
        bool crashed = false;
        int exitCode = 0;
        QString firstErrorLine;
    };

private:
    void runDriveCommand(const QByteArray& password, const QStringList& command);
    Outcome runSudo(const QStringList& arguments, const QString& workingDirectory,
                    const QByteArray& password, bool inEnglish = false) const;
    void runKorvane(const QString& korvane, const QString& reportOption,
                    const QByteArray& password) const;

    // The password check a run starts with, unless passwordAccepted made it at the call just
    // before (checkedJustNow, taken from acceptedJustNow_ as the run begins).
    bool passwordTaken(const QByteArray& password, bool checkedJustNow);

    std::function<QString()> toolDirectory_;
    QString sudoProgram_;
    // sudo took the password at the last call, a passwordAccepted with nothing since.
    bool acceptedJustNow_ = false;
    // Why sudo refused at the last check.
    PasswordRefused::Why refusal_ = PasswordRefused::Why::WrongPassword;
};

// Whether a Korvane run failed, and why, in one short line; empty when it wrote its report.
// Korvane ends with 0 once it has done its job (a drive it could not read is a finding in the
// report, not a failure); any other status, sudo's own 1 when it cannot run Korvane included,
// is a failure.
QString korvaneFailure(const SudoReportTool::Outcome& outcome);

// Overwrites the bytes with zeros in a way the compiler may not drop, for the password once it
// is no longer needed. A copy that still shares the bytes is detached from first and keeps them.
void wipeBytes(QByteArray& bytes);

} // namespace korvanelight
