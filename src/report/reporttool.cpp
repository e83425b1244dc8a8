#include "reporttool.h"

#include "apperror.h"

#include <QProcess>
#include <QStringList>
#include <string.h>

namespace {

// The password stays out of every argument list and environment, where any local user could
// read it from /proc; it only ever travels through sudo's standard input.
QStringList sudoArguments(const QString& reportOption) {
    // -k: read the password at every run. With a cached login sudo would skip reading it and
    // pass the password line on to Korvane's standard input.
    // -p "": no prompt, since nobody sees the children's output.
    return {QStringLiteral("-k"),        QStringLiteral("-S"), QStringLiteral("-p"), QString(),
            QStringLiteral("./Korvane"), reportOption,         QStringLiteral("-r")};
}

} // namespace

void wipeBytes(QByteArray& bytes) {
    if (!bytes.isEmpty())
        explicit_bzero(bytes.data(), static_cast<size_t>(bytes.size()));
}

SudoReportTool::SudoReportTool(QString sudoProgram) : sudoProgram_(std::move(sudoProgram)) {}

void SudoReportTool::RunReportTool(const QByteArray& password) {
    // waitForFinished in runOnce keeps the two children from ever running side by side.
    runOnce(QStringLiteral("-xml"), password);
    runOnce(QStringLiteral("-html"), password);
}

void SudoReportTool::runOnce(const QString& reportOption, const QByteArray& password) const {
    QProcess run;
    run.setProgram(sudoProgram_);
    run.setArguments(sudoArguments(reportOption));
    // Nobody reads the children's output; the null device keeps a talkative child from
    // blocking on a full pipe while we wait.
    run.setStandardOutputFile(QProcess::nullDevice());
    run.setStandardErrorFile(QProcess::nullDevice());
    run.start();
    if (!run.waitForStarted(-1)) {
        throw AppError(QStringLiteral("Unable to run \"./Korvane %1 -r\" through \"%2\": %3")
                           .arg(reportOption, sudoProgram_, run.errorString()));
    }

    // Written from a raw pointer so that QProcess copies the bytes instead of sharing our
    // buffer, which can then be wiped at once.
    QByteArray line = password;
    line.append('\n');
    run.write(line.constData(), line.size());
    wipeBytes(line);
    run.closeWriteChannel();

    // Korvane may take long on a slow drive; there is no sensible limit to wait for.
    run.waitForFinished(-1);
}
