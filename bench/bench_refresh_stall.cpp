// How long the window stops answering during one refresh, with a stand-in Korvane that takes
// 3 s per run (run through real sudo, so it needs root or passwordless sudo).
//
// A probe timer fires every millisecond; the longest gap between two of its firings while the
// refresh runs is the longest time the event loop could not repaint the window or take a
// click. Goal: under 50 ms.
//
// usage: bench_refresh_stall [runs]   (default 3 refreshes; prints each and the longest)
//
// Measured on the 2-core build machine (offscreen, as root): 7109 ms while the runs and the
// pause blocked the event loop (the whole refresh), 17 ms since they wait in it.

#include "form1.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>

using namespace korvanelight;

namespace {

// Stand-in for Korvane: takes 3 s, then writes the fixture report as Korvane would.
const char* const SlowStandIn = "#!/bin/sh\n"
                                "sleep 3\n"
                                "case \"$1\" in\n"
                                "-xml) cp fixture-report.xml report.xml ;;\n"
                                "-html) cp fixture-report.html report.html ;;\n"
                                "esac\n";

class BenchDialogs : public UserDialogs {
public:
    QString askPassword() override { return QStringLiteral("bench"); }
    ExitAnswer confirmExit(QWidget*) override { return ExitAnswer::No; }
    ErrorChoice reportError(QWidget*, const QString& message) override {
        std::fprintf(stderr, "error report: %s\n", qPrintable(message));
        return ErrorChoice::GoOn;
    }
    void tell(QWidget*, const QString& message) override {
        std::fprintf(stderr, "message: %s\n", qPrintable(message));
    }
};

bool place(const QString& from, const QString& to) {
    QFile::remove(to);
    return QFile::copy(from, to);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;

    QTemporaryDir directory;
    const QDir work(directory.path());
    const QString korvane = work.filePath(QStringLiteral("Korvane"));
    QFile script(korvane);
    if (!script.open(QIODevice::WriteOnly) || script.write(SlowStandIn) < 0)
        return 1;
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                          QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    const QDir fixtures(QStringLiteral(FIXTURES_DIR "/solid-state-drive"));
    if (!place(fixtures.filePath("report.xml"), work.filePath("fixture-report.xml")) ||
        !place(fixtures.filePath("report.html"), work.filePath("fixture-report.html")))
        return 1;

    const QString reportDirectory = directory.path() + QLatin1Char('/');
    FormServices services;
    services.dialogs = std::make_unique<BenchDialogs>();
    services.reportTool =
        std::make_unique<SudoReportTool>([reportDirectory] { return reportDirectory; });
    services.reportDirectory = [reportDirectory] { return reportDirectory; };
    services.systemTrayAvailable = [] { return false; };
    TForm1 form(std::move(services));
    form.show();

    QElapsedTimer clock;
    qint64 lastProbe = 0;
    qint64 longestStall = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longestStall = std::max(longestStall, now - lastProbe);
        lastProbe = now;
    });

    qint64 worst = 0;
    for (int run = 1; run <= runs; ++run) {
        longestStall = 0;
        qint64 cycleTime = 0;
        // The refresh is started from the event loop, as the timer starts it.
        QTimer::singleShot(0, &form, [&] {
            clock.start();
            lastProbe = 0;
            probe.start();
            form.Timer1Timer();
            cycleTime = clock.elapsed();
            // The stall of the refresh's last step counts too.
            longestStall = std::max(longestStall, cycleTime - lastProbe);
            probe.stop();
            QCoreApplication::exit(0);
        });
        QApplication::exec();
        std::printf("refresh %d: cycle %lld ms, longest event-loop stall %lld ms\n", run,
                    static_cast<long long>(cycleTime), static_cast<long long>(longestStall));
        worst = std::max(worst, longestStall);
    }
    std::printf("longest stall over %d refreshes: %lld ms (goal: under 50 ms)\n", runs,
                static_cast<long long>(worst));
    return 0;
}
