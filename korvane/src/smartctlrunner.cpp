#include "smartctlrunner.h"

#include <QProcess>
#include <QProcessEnvironment>

ProcessSmartctlRunner::ProcessSmartctlRunner(QString program, std::chrono::milliseconds timeLimit)
    : program_(std::move(program)), timeLimit_(timeLimit) {}

SmartctlResult ProcessSmartctlRunner::run(const QStringList& arguments) {
    SmartctlResult result;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Messages and number formats are parsed: keep them in the C locale.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program_, arguments);
    if (!process.waitForStarted(int(timeLimit_.count()))) {
        result.outcome = SmartctlResult::Outcome::FailedToStart;
        result.error = process.errorString();
        return result;
    }
    process.closeWriteChannel();
    // A drive that hangs (a dying disk, a USB bridge that stops answering) must not hang the
    // whole report: past the limit the call is given up and the drive counts as unread.
    if (!process.waitForFinished(int(timeLimit_.count()))) {
        process.kill();
        process.waitForFinished(5000);
        result.outcome = SmartctlResult::Outcome::TimedOut;
        result.error =
            QStringLiteral("smartctl did not answer within %1 s")
                .arg(std::chrono::duration_cast<std::chrono::seconds>(timeLimit_).count());
        return result;
    }
    result.output = process.readAllStandardOutput();
    if (process.exitStatus() == QProcess::CrashExit) {
        result.outcome = SmartctlResult::Outcome::Crashed;
        result.error = QStringLiteral("smartctl crashed");
        return result;
    }
    result.outcome = SmartctlResult::Outcome::Finished;
    result.exitStatus = process.exitCode();
    return result;
}
