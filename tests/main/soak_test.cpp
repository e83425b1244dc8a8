// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The window over thousands of refresh cycles in one process, driven by the running event loop
// with a stand-in tool whose reports change from one cycle to the next: nothing the process
// holds grows, and what is shown is always the last report, or its error, told once.

#include "formharness.h"
#include "testfiles.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QSystemTrayIcon>
#include <QTest>
#include <malloc.h>
#ifndef __has_feature
#define __has_feature(feature) 0
#endif
#include <unistd.h>

using namespace korvanelight;
using testfiles::contentOf;
using testfiles::writeFile;

using namespace std::chrono_literals;

namespace {

// Stands where Korvane's run would be, and lets the test act at the start of every cycle: by
// then the cycle before has been shown in full.
class CycleTool : public ReportTool {
public:
    explicit CycleTool(std::function<void(int cycle)> onRun) : onRun_(std::move(onRun)) {}
    void RunReportTool(const QByteArray&) override { onRun_(++cycles_); }

private:
    std::function<void(int)> onRun_;
    int cycles_ = 0;
};

// What the process holds, from /proc.
struct Usage {
    qint64 residentKiB = 0;
    qint64 heapInUseKiB = 0;
    int descriptors = 0;
    int threads = 0;
    int children = 0;
};

qint64 statusField(const QByteArray& status, const char* name) {
    for (const QByteArray& line : status.split('\n')) {
        if (line.startsWith(name))
            return line.mid(qstrlen(name)).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

Usage usageNow() {
    const QByteArray status = contentOf(QStringLiteral("/proc/self/status"));
    Usage usage;
    usage.residentKiB = statusField(status, "VmRSS:");
    usage.threads = int(statusField(status, "Threads:"));
    usage.heapInUseKiB = qint64(mallinfo2().uordblks / 1024);
    usage.descriptors =
        int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
    const QByteArray self = QByteArray::number(::getpid());
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        if (statusField(contentOf(QStringLiteral("/proc/%1/status").arg(pid)), "PPid:") ==
            self.toLongLong())
            ++usage.children;
    }
    return usage;
}

// The drive of cycle n: every shown value changes from one cycle to the next, and every tenth
// cycle has a drive that gives no readings.
FixtureDrive driveOfCycle(int n) {
    FixtureDrive drive = n % 10 == 0 ? FixtureDrive::usbStick() : FixtureDrive();
    drive.model = QStringLiteral("Soak drive %1").arg(n);
    drive.description = QStringLiteral("Cycle %1.").arg(n);
    if (n % 10 != 0) {
        drive.current = QString::number(20 + n % 60);
        drive.health = QString::number(n % 101);
        drive.dataSet = n % 2 ? QStringLiteral("1") : QStringLiteral("0");
    }
    return drive;
}

QString dateOfCycle(int n) {
    return QStringLiteral("cycle %1").arg(n);
}

// What is wrong with the display, if it does not show this drive in full.
QString displayMismatch(const TForm1& form, const FixtureDrive& drive, const QString& date) {
    const auto label = [&form](const char* name) {
        return form.findChild<QLabel*>(QLatin1String(name))->text();
    };
    QStringList wrong;
    if (form.windowTitle() != QStringLiteral("Disk Information - Disk: 0, ") + drive.model)
        wrong << QStringLiteral("title \"%1\"").arg(form.windowTitle());
    if (label("Label6") != drive.current + QStringLiteral(" \u00B0C"))
        wrong << QStringLiteral("current temperature \"%1\"").arg(label("Label6"));
    if (label("Label9") != drive.health + QStringLiteral(" %"))
        wrong << QStringLiteral("health \"%1\"").arg(label("Label9"));
    // A report of several drives says which of them is shown.
    const qsizetype drives = form.onScreen().reports().values.DiskNumberBox.size();
    const QString driveOfDrives =
        drives > 1 ? QStringLiteral(", Disk %1 (1 of %2)").arg(drive.number).arg(drives)
                   : QString();
    // A drive without health data says what it is (a USB stick here), in short.
    const QString unread = drive.health == QLatin1String("?")
                               ? QStringLiteral(" \u2013 a USB drive that passes no health data on")
                               : QString();
    if (label("StatusPanel0") !=
        QStringLiteral("Status last updated: ") + date + driveOfDrives + unread)
        wrong << QStringLiteral("status \"%1\"").arg(label("StatusPanel0"));
    const QString memo = form.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText();
    if (!memo.startsWith(drive.description))
        wrong << QStringLiteral("description \"%1\"").arg(memo.left(40));
    const QString hint = form.findChild<QSystemTrayIcon*>(QStringLiteral("TrayIcon1"))->toolTip();
    // The first line names the drive; one without health data has a line of its own after it.
    if (!hint.section(QLatin1Char('\n'), 0, 0).endsWith(QStringLiteral(" - ") + drive.model))
        wrong << QStringLiteral("tray hint \"%1\"").arg(hint);
    return wrong.join(QStringLiteral(", "));
}

void writeReport(const QString& directory, const char* name, const QByteArray& content) {
    writeFile(QDir(directory).filePath(QLatin1String(name)), content);
}

// Runs the program's event loop until a cycle ends it, or `patience` has passed.
bool runUntilExit(std::chrono::milliseconds patience) {
    constexpr int TimedOut = 99;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(TimedOut); });
    watchdog.start(patience);
    return QApplication::exec() != TimedOut;
}

} // namespace

class SoakTest : public QObject {
    Q_OBJECT

private slots:
    void twoThousandCycles();
    void badReportsBetweenGoodOnes();
};

// Resident memory is compared from cycle 1000 on, once the allocator and Qt's caches have
// settled; it may grow by at most 2 MiB over the next thousand cycles (2 KiB a cycle, a few
// reports' worth). Some growth comes with new content: every cycle here shows new texts and bar
// positions, and Qt keeps drawn pieces of widgets in its pixmap cache (up to 10 MiB, oldest
// dropped first). With the same report every cycle, memory stays flat. Descriptors, threads and
// child processes are counted exactly: a cycle keeps nothing open, so each is the same at cycle
// 2000 as at cycle 1.
void SoakTest::twoThousandCycles() {
    constexpr int Cycles = 2000;
    FormHarness harness;
    harness.toolSettlePause = 0ms;
    harness.refreshInterval = 1ms;
    QMap<int, Usage> usage;
    QStringList problems;
    std::unique_ptr<TForm1> form;
    const QString directory = harness.directory.path();
    auto tool = std::make_unique<CycleTool>([&](int cycle) {
        const int shown = cycle - 1;
        if (shown == 1 || shown == Cycles / 2 || shown == Cycles)
            usage.insert(shown, usageNow());
        if (shown >= 1 && shown <= Cycles) {
            const QString wrong = displayMismatch(*form, driveOfCycle(shown), dateOfCycle(shown));
            if (!wrong.isEmpty() && problems.size() < 10)
                problems << QStringLiteral("cycle %1: %2").arg(shown).arg(wrong);
        }
        if (cycle > Cycles) {
            // The reports stay as the last cycle left them.
            QCoreApplication::exit(0);
            return;
        }
        writeReport(directory, "report.xml", fixtureXml({driveOfCycle(cycle)}, dateOfCycle(cycle)));
        writeReport(directory, "report.html", fixtureHtml({driveOfCycle(cycle)}));
    });
    form = harness.start(std::move(tool));
    form->show();
    QVERIFY(runUntilExit(240s));

    QVERIFY2(harness.dialogs->errors.isEmpty(), qPrintable(harness.dialogs->errors.join('\n')));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    QCOMPARE(displayMismatch(*form, driveOfCycle(Cycles), dateOfCycle(Cycles)), QString());
    QCOMPARE(usage.size(), 3);
    for (auto it = usage.cbegin(); it != usage.cend(); ++it) {
        qInfo("cycle %4d: resident %6lld KiB (heap in use %6lld KiB), %d descriptors, %d threads, "
              "%d child processes",
              it.key(), it->residentKiB, it->heapInUseKiB, it->descriptors, it->threads,
              it->children);
    }
    const Usage first = usage.value(1);
    const Usage last = usage.value(Cycles);
#if !defined(__SANITIZE_ADDRESS__) && !__has_feature(address_sanitizer)
    // (AddressSanitizer keeps freed memory aside to catch late uses: there it measures itself.)
    const Usage middle = usage.value(Cycles / 2);
    QVERIFY2(last.residentKiB - middle.residentKiB <= 2048,
             qPrintable(QStringLiteral("resident memory grew by %1 KiB")
                            .arg(last.residentKiB - middle.residentKiB)));
#endif
    QCOMPARE(last.descriptors, first.descriptors);
    QCOMPARE(last.threads, first.threads);
    QCOMPARE(last.children, first.children);
}

// Good reports take turns with a missing, a truncated, a binary and a 10 MB report. Each cycle
// either shows its drive or reports its error once, and the next good report brings the
// display back.
void SoakTest::badReportsBetweenGoodOnes() {
    enum Kind { Good, Missing, Truncated, Binary, Huge };
    const Kind turns[] = {Good, Missing, Good, Truncated, Good, Binary, Good, Huge};
    constexpr int Cycles = 200;
    FormHarness harness;
    harness.toolSettlePause = 0ms;
    harness.refreshInterval = 1ms;
    QStringList problems;
    qsizetype errorsBefore = 0;
    QMap<Kind, int> seen;
    std::unique_ptr<TForm1> form;
    const QString directory = harness.directory.path();
    QRandomGenerator random(20261213);
    const auto kindOf = [&turns](int cycle) { return turns[(cycle - 1) % std::size(turns)]; };

    auto tool = std::make_unique<CycleTool>([&](int cycle) {
        const int shown = cycle - 1;
        if (shown >= 1 && shown <= Cycles) {
            const qsizetype newErrors = harness.dialogs->errors.size() - errorsBefore;
            const Kind kind = kindOf(shown);
            seen[kind]++;
            if (kind == Good || kind == Huge) {
                const QString wrong =
                    displayMismatch(*form, driveOfCycle(shown), dateOfCycle(shown));
                if (newErrors != 0 || !wrong.isEmpty())
                    problems << QStringLiteral("cycle %1 (kind %2): %3 errors, %4")
                                    .arg(shown)
                                    .arg(kind)
                                    .arg(newErrors)
                                    .arg(wrong);
            } else if (newErrors != 1) {
                problems << QStringLiteral("cycle %1 (kind %2): %3 error reports")
                                .arg(shown)
                                .arg(kind)
                                .arg(newErrors);
            }
            errorsBefore = harness.dialogs->errors.size();
        }
        if (cycle > Cycles) {
            QCoreApplication::exit(0);
            return;
        }
        const FixtureDrive drive = driveOfCycle(cycle);
        const QByteArray xml = fixtureXml({drive}, dateOfCycle(cycle));
        writeReport(directory, "report.html", fixtureHtml({drive}));
        switch (kindOf(cycle)) {
        case Good:
            writeReport(directory, "report.xml", xml);
            break;
        case Missing:
            QFile::remove(QDir(directory).filePath(QStringLiteral("report.xml")));
            break;
        case Truncated:
            // Cut within the drive's section: its later fields are gone.
            writeReport(directory, "report.xml", xml.left(xml.size() * 6 / 10));
            break;
        case Binary: {
            QByteArray noise(64 * 1024, Qt::Uninitialized);
            random.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
            writeReport(directory, "report.xml", noise);
            break;
        }
        case Huge: {
            // A report of 10 MB: many drives, this cycle's first.
            QList<FixtureDrive> drives{drive};
            const qsizetype oneDrive = fixtureXml({drive}).size();
            for (qsizetype size = 0; size < 10 * 1024 * 1024; size += oneDrive)
                drives << FixtureDrive::hardDisk();
            writeReport(directory, "report.xml", fixtureXml(drives, dateOfCycle(cycle)));
            break;
        }
        }
    });
    form = harness.start(std::move(tool));
    form->show();
    QVERIFY(runUntilExit(240s));

    qInfo() << "cycles of each kind (good, missing, truncated, binary, 10 MB):" << seen.values();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.mid(0, 10).join('\n')));
    QCOMPARE(seen.value(Huge), Cycles / int(std::size(turns)));
    // Every error named its cause as the window words it.
    for (const QString& error : std::as_const(harness.dialogs->errors)) {
        QVERIFY2(error.startsWith(QStringLiteral("Unable to open file")) ||
                     error.startsWith(QStringLiteral("List index (0) out of bounds")) ||
                     error.endsWith(QStringLiteral("is an invalid integer")),
                 qPrintable(error));
    }
}

QTEST_MAIN(SoakTest)
#include "soak_test.moc"
