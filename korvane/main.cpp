// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/termination.h"
#include "common/executabledirectory.h"
#include "run/acceptrun.h"
#include "run/commandline.h"
#include "run/korvanerun.h"
#include "run/selftestrun.h"

#include <QDateTime>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <unistd.h>

using namespace korvane;
using namespace shared;

namespace {

QStringList argumentsAfterName(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

} // namespace

// A console run every five minutes needs no event loop, locale or plugins: Korvane starts no
// QCoreApplication (its set-up cost every run one to three milliseconds), and the Qt Core
// classes it uses work without one.
int main(int argc, char* argv[]) {
    QTextStream err(stderr);
    const CommandLine commandLine = parseCommandLine(argumentsAfterName(argc, argv));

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

    catchTerminationSignals();
    RunContext context;
    context.now = QDateTime::currentSecsSinceEpoch();
    // -r writes beside this executable: the window reads its reports there.
    context.reportDirectory = executableDirectory();
    context.owner = sudoUser(qEnvironmentVariable("SUDO_UID"), qEnvironmentVariable("SUDO_GID"));
    const Options& options = std::get<Options>(commandLine);
    const RunOutcome outcome = options.accept     ? runAccept(options, context)
                               : options.selfTest ? runSelfTests(options, context)
                                                  : runKorvane(options, context);

    for (const QString& message : outcome.messages)
        err << "Korvane: " << message << '\n';
    err.flush();
    if (!outcome.report.isEmpty()) {
        std::fwrite(outcome.report.constData(), 1, size_t(outcome.report.size()), stdout);
        std::fflush(stdout);
    }
    // As a shell reports a program a signal ended: the caller sees that the run was cut short.
    if (const int signal = terminationSignal())
        return 128 + signal;
    return int(outcome.status);
}
