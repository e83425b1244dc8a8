#include "commandline.h"
#include "korvanerun.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTextStream>

#include <cstdio>
#include <unistd.h>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const CommandLine commandLine = parseCommandLine(app.arguments().mid(1));

    if (std::holds_alternative<ShowHelp>(commandLine)) {
        QTextStream(stdout) << usageText();
        return 0;
    }
    if (std::holds_alternative<ShowVersion>(commandLine)) {
        QTextStream(stdout) << "Korvane " << KORVANE_VERSION << '\n';
        return 0;
    }
    if (const auto* usage = std::get_if<UsageError>(&commandLine)) {
        err << "Korvane: " << usage->message << "\n\n" << usageText();
        return int(ExitStatus::NothingWritten);
    }
    if (::geteuid() != 0) {
        err << "Korvane: must run as root to read the drives; start it with sudo\n";
        return int(ExitStatus::NothingWritten);
    }

    RunContext context;
    context.now = QDateTime::currentSecsSinceEpoch();
    context.reportDirectory = QCoreApplication::applicationDirPath();
    context.owner = sudoUser(qEnvironmentVariable("SUDO_UID"), qEnvironmentVariable("SUDO_GID"));
    const RunOutcome outcome = runKorvane(std::get<Options>(commandLine), context);

    for (const QString& message : outcome.messages)
        err << "Korvane: " << message << '\n';
    err.flush();
    if (!outcome.report.isEmpty()) {
        std::fwrite(outcome.report.constData(), 1, size_t(outcome.report.size()), stdout);
        std::fflush(stdout);
    }
    return int(outcome.status);
}
