// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// How long the window stops answering during one refresh, with a stand-in Korvane that takes
// 3 s per run (run through real sudo, so it needs root or passwordless sudo).
//
// A probe timer fires every millisecond; the longest gap between two of its firings while the
// refresh runs is the longest time the event loop could not repaint the window or take a
// click. Goal: under 50 ms.
//
// The same for the window's start and for Next with many drives in the report: with 64 and 256
// drives no step may hold the event loop longer either, and the memory after the start, printed
// for each count, grows by less than 20 KB a drive (bench/many-drives.sh compares the counts).
//
// usage: bench_refresh_stall [runs] [drives]   (default 3 refreshes of the one-drive fixture;
//        prints each and the longest)
//
// Measured on the 2-core build machine (offscreen, as root): 7109 ms while the runs and the
// pause blocked the event loop (the whole refresh), 17 ms since they wait in it.

#include "form1.h"
#include "reportfixtures/reportfixtures.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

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

bool write(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(content) == content.size();
}

// Solid-state drives and hard disks by turns, each its own number, the third one failing.
QList<FixtureDrive> manyDrives(int count) {
    QList<FixtureDrive> drives;
    for (int i = 0; i < count; ++i) {
        FixtureDrive drive = i % 2 ? FixtureDrive::hardDisk() : FixtureDrive();
        drive.number = QString::number(i);
        drive.model += QStringLiteral(" %1").arg(i);
        if (i == 2) {
            drive.colour = shared::criticalColour;
            drive.health = QStringLiteral("10");
        }
        drives << drive;
    }
    return drives;
}

long residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    const int drives = argc > 2 ? std::max(1, atoi(argv[2])) : 0;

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
    if (drives > 0) {
        if (!write(work.filePath("fixture-report.xml"), fixtureXml(manyDrives(drives))) ||
            !write(work.filePath("fixture-report.html"), fixtureHtml(manyDrives(drives))))
            return 1;
    } else if (!place(fixtures.filePath("report.xml"), work.filePath("fixture-report.xml")) ||
               !place(fixtures.filePath("report.html"), work.filePath("fixture-report.html"))) {
        return 1;
    }

    const QString reportDirectory = directory.path() + QLatin1Char('/');
    FormServices services;
    services.dialogs = std::make_unique<BenchDialogs>();
    services.reportTool =
        std::make_unique<SudoReportTool>([reportDirectory] { return reportDirectory; });
    services.reportDirectory = [reportDirectory] { return reportDirectory; };
    services.systemTrayAvailable = [] { return false; };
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

    // step NAME WORK: runs WORK from the event loop, as a timer or a click runs it, and prints
    // how long it took and the longest time the event loop could not run meanwhile.
    qint64 worst = 0;
    const auto step = [&](const char* name, const std::function<void()>& work) {
        longestStall = 0;
        qint64 stepTime = 0;
        QTimer::singleShot(0, [&] {
            clock.start();
            lastProbe = 0;
            probe.start();
            work();
            stepTime = clock.elapsed();
            // The stall of the step's last part counts too.
            longestStall = std::max(longestStall, stepTime - lastProbe);
            probe.stop();
            QCoreApplication::exit(0);
        });
        QApplication::exec();
        std::printf("%s: %lld ms, longest event-loop stall %lld ms\n", name,
                    static_cast<long long>(stepTime), static_cast<long long>(longestStall));
        worst = std::max(worst, longestStall);
    };

    std::unique_ptr<TForm1> form;
    step("start", [&] {
        form = std::make_unique<TForm1>(std::move(services));
        form->show();
    });
    std::printf("drives in the report: %lld; resident after the start: %ld KiB\n",
                static_cast<long long>(form->onScreen().reports().values.HealtBox.size()), residentKiB());
    for (int run = 1; run <= runs; ++run) {
        step(qPrintable(QStringLiteral("refresh %1").arg(run)), [&] { form->Timer1Timer(); });
    }
    step("next", [&] { form->onScreen().ShowDrive(form->onScreen().shownDrive() + 1); });
    std::printf("longest stall: %lld ms (goal: under 50 ms)\n", static_cast<long long>(worst));
    return 0;
}
