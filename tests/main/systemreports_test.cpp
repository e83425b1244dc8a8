// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The window over the reports the system's timer has Korvane write as root: which reports are
// trusted (folders and files on disk, made as the test's root user and as another), the start
// that asks nothing and holds no password, old reports marked and told once, the self-test that
// asks for the password for its one run, and the full report, all through the event loop.

#include "driverefresh.h"
#include "formcontrols.h"
#include "formharness.h"
#include "recordingview.h"
#include "systemreports.h"
#include "testfiles.h"

#include <QAction>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace korvanelight;
using testfiles::writeFile;

namespace {

// An owner that is not root: the user "nobody" on Debian.
constexpr uid_t OtherUser = 65534;

void must(bool done, const char* what) {
    if (!done) {
        qFatal("cannot %s", what);
    }
}

void setMode(const QString& path, mode_t mode) {
    must(::chmod(QFile::encodeName(path).constData(), mode) == 0, "chmod");
}

void setOwner(const QString& path, uid_t owner) {
    must(::lchown(QFile::encodeName(path).constData(), owner, owner) == 0, "chown");
}

void makeFolder(const QString& path, mode_t mode) {
    must(QDir().mkpath(path), "make a folder");
    setMode(path, mode);
}

// The time a file was written, as the timer's run leaves it.
void setWritten(const QString& path, const QDateTime& written) {
    const qint64 ms = written.toMSecsSinceEpoch();
    const timespec times[2] = {{ms / 1000, (ms % 1000) * 1000000},
                               {ms / 1000, (ms % 1000) * 1000000}};
    must(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0, "set a time");
}

// Both reports in the folder, as the system's run writes them: root's, 0644, report.xml written
// `age` seconds ago.
void writeSystemReports(const QString& folder, const QList<FixtureDrive>& drives, qint64 age = 0) {
    for (const auto& [name, content] :
         {std::pair{QStringLiteral("report.xml"), fixtureXml(drives)},
          std::pair{QStringLiteral("report.html"), fixtureHtml(drives)}}) {
        const QString path = QDir(folder).filePath(name);
        writeFile(path, content);
        setMode(path, 0644);
    }
    setWritten(QDir(folder).filePath(QStringLiteral("report.xml")),
               QDateTime::currentDateTimeUtc().addSecs(-age));
}

const QList<FixtureDrive> systemDrives{drive("0", "System SSD", "41"),
                                       drive("1", "System HDD", "36")};
const QList<FixtureDrive> ownDrives{drive("0", "Own SSD", "30")};

// Old enough to be stale: two timer periods and a little.
constexpr qint64 StaleAge = shared::systemReportsFreshFor + 600;

// A harness whose system folder holds trusted reports (fresh unless aged), and whose own folder
// holds reports of other drives, so that a test sees which were read.
struct SystemHarness : FormHarness {
    QTemporaryDir systemRoot;
    QString folder;

    explicit SystemHarness(qint64 age = 60) {
        folder = systemRoot.path() + QStringLiteral("/reports");
        makeFolder(folder, 0755);
        writeSystemReports(folder, systemDrives, age);
        systemReportsFolder = folder;
        tool->drives = ownDrives;
        FixtureReportTool own(tool);
        own.writeFile(QStringLiteral("report.xml"), fixtureXml(ownDrives));
        own.writeFile(QStringLiteral("report.html"), fixtureHtml(ownDrives));
    }
};

QList<Alert> refreshAlerts(const DesktopScript& desktop) {
    QList<Alert> alerts;
    for (const Alert& alert : desktop.alerts) {
        if (alert.slot == DriveAlerts::RefreshSlot) {
            alerts << alert;
        }
    }
    return alerts;
}

qsizetype refreshesShown(const RecordingView& view) {
    return view.shown.filter(QRegularExpression(QStringLiteral("^drive .* of \\d+$"))).size();
}

} // namespace

class SystemReportsTest : public QObject {
    Q_OBJECT

private slots:
    // Which folders and reports are trusted: root's alone, no link on the way, no other user
    // able to write or swap them. A folder above may be writable by all with its sticky bit,
    // as /tmp is, where these tests make theirs.
    void trust_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("parentMode");
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<bool>("folderOthers");
        QTest::addColumn<int>("xmlMode");
        QTest::addColumn<bool>("xmlOthers");
        QTest::addColumn<qint64>("age");
        QTest::addColumn<SystemReports::State>("state");
        QTest::addColumn<QString>("reason");
        using S = SystemReports::State;
        QTest::newRow("fresh") << "plain" << 0755 << 0755 << false << 0644 << false << qint64(60)
                               << S::Fresh << "";
        QTest::newRow("stale") << "plain" << 0755 << 0755 << false << 0644 << false << StaleAge
                               << S::Stale << "";
        QTest::newRow("written just now, by a clock set ahead")
            << "plain" << 0755 << 0755 << false << 0644 << false << qint64(-600) << S::Fresh << "";
        QTest::newRow("folder 0777")
            << "plain" << 0755 << 0777 << false << 0644 << false << qint64(60) << S::Untrusted
            << "reports may be written by other users";
        QTest::newRow("folder group-writable")
            << "plain" << 0755 << 0775 << false << 0644 << false << qint64(60) << S::Untrusted
            << "reports may be written by other users";
        QTest::newRow("folder sticky and writable by all")
            << "plain" << 0755 << 01777 << false << 0644 << false << qint64(60) << S::Untrusted
            << "reports may be written by other users";
        QTest::newRow("folder another user's")
            << "plain" << 0755 << 0755 << true << 0644 << false << qint64(60) << S::Untrusted
            << "reports is not root's";
        QTest::newRow("folder above writable by all")
            << "plain" << 0777 << 0755 << false << 0644 << false << qint64(60) << S::Untrusted
            << "above may be written by other users";
        QTest::newRow("folder above group-writable")
            << "plain" << 0775 << 0755 << false << 0644 << false << qint64(60) << S::Untrusted
            << "above may be written by other users";
        QTest::newRow("folder above sticky and writable by all, as /tmp")
            << "plain" << 01777 << 0755 << false << 0644 << false << qint64(60) << S::Fresh << "";
        QTest::newRow("folder a link") << "folder link" << 0755 << 0755 << false << 0644 << false
                                       << qint64(60) << S::Untrusted << "reports is a link";
        QTest::newRow("folder above a link")
            << "parent link" << 0755 << 0755 << false << 0644 << false << qint64(60) << S::Untrusted
            << "above is a link";
        QTest::newRow("report a link") << "xml link" << 0755 << 0755 << false << 0644 << false
                                       << qint64(60) << S::Untrusted << "report.xml is a link";
        QTest::newRow("HTML report a link")
            << "html link" << 0755 << 0755 << false << 0644 << false << qint64(60) << S::Untrusted
            << "report.html is a link";
        QTest::newRow("report a folder")
            << "xml folder" << 0755 << 0755 << false << 0644 << false << qint64(60) << S::Untrusted
            << "report.xml is not a regular file";
        QTest::newRow("report group-writable")
            << "plain" << 0755 << 0755 << false << 0664 << false << qint64(60) << S::Untrusted
            << "report.xml may be written by other users";
        QTest::newRow("report another user's")
            << "plain" << 0755 << 0755 << false << 0644 << true << qint64(60) << S::Untrusted
            << "report.xml is not root's";
        QTest::newRow("report missing") << "no xml" << 0755 << 0755 << false << 0644 << false
                                        << qint64(60) << S::Missing << "report.xml is missing";
        QTest::newRow("HTML report missing")
            << "no html" << 0755 << 0755 << false << 0644 << false << qint64(60) << S::Missing
            << "report.html is missing";
        QTest::newRow("folder missing") << "no folder" << 0755 << 0755 << false << 0644 << false
                                        << qint64(60) << S::Missing << "report.xml is missing";
    }
    void trust() {
        QFETCH(QString, layout);
        QFETCH(int, parentMode);
        QFETCH(int, folderMode);
        QFETCH(bool, folderOthers);
        QFETCH(int, xmlMode);
        QFETCH(bool, xmlOthers);
        QFETCH(qint64, age);
        QFETCH(SystemReports::State, state);
        QFETCH(QString, reason);
        QTemporaryDir root;
        const QString above = root.path() + QStringLiteral("/above");
        makeFolder(above, mode_t(parentMode));
        QString folder = above + QStringLiteral("/reports");
        const QString real = layout == "folder link" ? above + QStringLiteral("/real") : folder;
        if (layout == "parent link") {
            // The link stands where the folder above was looked for.
            makeFolder(root.path() + QStringLiteral("/real-above/reports"), 0755);
            setMode(root.path() + QStringLiteral("/real-above"), mode_t(parentMode));
            QVERIFY(QDir(above).removeRecursively());
            QVERIFY(QFile::link(root.path() + QStringLiteral("/real-above"), above));
        }
        if (layout != "no folder") {
            makeFolder(real, mode_t(folderMode));
            writeSystemReports(real, systemDrives, age);
            setMode(real + QStringLiteral("/report.xml"), mode_t(xmlMode));
            if (folderOthers) {
                setOwner(real, OtherUser);
            }
            if (xmlOthers) {
                setOwner(real + QStringLiteral("/report.xml"), OtherUser);
            }
        }
        if (layout == "folder link") {
            QVERIFY(QFile::link(real, folder));
        }
        for (const QString& report : {QStringLiteral("xml"), QStringLiteral("html")}) {
            const QString path = folder + QStringLiteral("/report.") + report;
            if (layout == report + " link") {
                // Root's own file elsewhere, and still not trusted through a link.
                const QString target = above + QStringLiteral("/elsewhere.") + report;
                QVERIFY(QFile::rename(path, target));
                QVERIFY(QFile::link(target, path));
            } else if (layout == "no " + report) {
                QVERIFY(QFile::remove(path));
            } else if (layout == report + " folder") {
                QVERIFY(QFile::remove(path));
                makeFolder(path, 0755);
            }
        }

        const SystemReports found = checkSystemReports(folder, QDateTime::currentDateTimeUtc());

        QCOMPARE(found.state, state);
        QCOMPARE(found.usable(),
                 state == SystemReports::State::Fresh || state == SystemReports::State::Stale);
        if (reason.isEmpty()) {
            QVERIFY2(found.reason.isEmpty(), qPrintable(found.reason));
            QVERIFY(qAbs(found.ageSeconds - qMax<qint64>(age, 0)) <= 2);
        } else {
            QVERIFY2(found.reason.endsWith(reason), qPrintable(found.reason));
            QVERIFY2(found.reason.startsWith(root.path()), qPrintable(found.reason));
        }
    }

    void trustNeedsAnAbsoluteFolder() {
        const SystemReports found =
            checkSystemReports(QStringLiteral("reports"), QDateTime::currentDateTimeUtc());
        QCOMPARE(found.state, SystemReports::State::Untrusted);
        QVERIFY(!found.usable());
    }

    // The reports that show a self-test's result: the system's first run, on its beat from the
    // last report, that ends after the test.
    void systemRunAfter_data() {
        QTest::addColumn<int>("writtenSecondsBefore");
        QTest::addColumn<int>("testSeconds");
        QTest::addColumn<int>("readableAfterSeconds");
        QTest::newRow("the next run ends past the test") << 60 << 120 << 240;
        QTest::newRow("the next run ends before the test") << 250 << 120 << 350;
        QTest::newRow("the test ends on a run") << 0 << 300 << 600;
        QTest::newRow("several periods since the last report") << 1000 << 120 << 200;
        QTest::newRow("a report written after now") << -30 << 0 << 330;
    }
    void systemRunAfter() {
        QFETCH(int, writtenSecondsBefore);
        QFETCH(int, testSeconds);
        QFETCH(int, readableAfterSeconds);
        const QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
        QCOMPARE(korvanelight::systemRunAfter(now.addSecs(-writtenSecondsBefore),
                                              now.addSecs(testSeconds), std::chrono::minutes(5)),
                 now.addSecs(readableAfterSeconds));
    }

    void ageWords_data() {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("words");
        QTest::newRow("seconds") << qint64(59) << "less than a minute";
        QTest::newRow("one minute") << qint64(60) << "1 minute";
        QTest::newRow("minutes") << qint64(11 * 60 + 5) << "11 minutes";
        QTest::newRow("under two hours") << qint64(119 * 60) << "119 minutes";
        QTest::newRow("hours") << qint64(5 * 3600 + 59 * 60) << "5 hours";
        QTest::newRow("under two days") << qint64(47 * 3600) << "47 hours";
        QTest::newRow("days") << qint64(3 * 86400 + 3600) << "3 days";
    }
    void ageWords() {
        QFETCH(qint64, seconds);
        QFETCH(QString, words);
        QCOMPARE(korvanelight::ageWords(seconds), words);
    }

    // Trusted reports: no prompt, no sudo, no password held; the system's drives on screen, and
    // the timer's ticks read them again, still without the tool.
    void startAsksNothingAndHoldsNone() {
        SystemHarness harness;
        harness.refreshInterval = std::chrono::milliseconds(50);
        StartedRefresh started(harness);
        auto& [services, view, refresh] = started;

        QCOMPARE(harness.dialogs->passwordPrompts, 0);
        QVERIFY(harness.tool->passwordChecks.isEmpty());
        QCOMPARE(harness.tool->runs, 0);
        QVERIFY(!refresh.source().holdsPassword());
        QVERIFY(refresh.source().readsSystemReports());
        QCOMPARE(refresh.source().folder(), harness.folder + QLatin1Char('/'));
        QCOMPARE(view.shown, (QStringList{"clear", "self-test on",
                                          "drive System SSD of 2 at start-up", "tray 41"}));

        writeSystemReports(harness.folder, {drive("0", "System SSD", "45")});
        QTRY_VERIFY(view.shown.contains(QStringLiteral("drive System SSD of 1")));
        QTRY_COMPARE(view.shown.last(), QStringLiteral("tray 45"));
        QCOMPARE(harness.dialogs->passwordPrompts, 0);
        QVERIFY(harness.tool->passwordChecks.isEmpty());
        QCOMPARE(harness.tool->runs, 0);
        QVERIFY(harness.desktop->alerts.isEmpty());
        QVERIFY(harness.dialogs->errors.isEmpty());
    }

    // Reports that are not there or not root's alone: the window runs as it always has, with
    // the prompt, sudo and its own reports.
    void untrustedReportsChangeNothing_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("no system folder") << "no folder";
        QTest::newRow("folder writable by all") << "0777";
        QTest::newRow("report a link") << "link";
    }
    void untrustedReportsChangeNothing() {
        QFETCH(QString, change);
        SystemHarness harness;
        const QString xml = harness.folder + QStringLiteral("/report.xml");
        if (change == "no folder") {
            harness.systemReportsFolder = harness.folder + QStringLiteral("/none");
        } else if (change == "0777") {
            setMode(harness.folder, 0777);
        } else {
            QVERIFY(QFile::rename(xml, harness.systemRoot.path() + QStringLiteral("/x.xml")));
            QVERIFY(QFile::link(harness.systemRoot.path() + QStringLiteral("/x.xml"), xml));
        }
        StartedRefresh started(harness);
        auto& [services, view, refresh] = started;

        QCOMPARE(harness.dialogs->passwordPrompts, 1);
        QCOMPARE(harness.tool->passwords, QList<QByteArray>{"secret"});
        QVERIFY(refresh.source().holdsPassword());
        QVERIFY(!refresh.source().readsSystemReports());
        QCOMPARE(refresh.source().folder(), harness.directory.path() + QLatin1Char('/'));
        QVERIFY(view.shown.contains(QStringLiteral("drive Own SSD of 1 at start-up")));
    }

    // Old reports: shown, marked as old in the status bar and the tray hint whatever drive is
    // on screen, told once over two ticks; fresh again, the mark and the notification go.
    void staleIsMarkedAndToldOnce() {
        SystemHarness harness(StaleAge);
        harness.refreshInterval = std::chrono::milliseconds(50);
        StartedRefresh started(harness);
        auto& [services, view, refresh] = started;
        const QString oldLine = staleReportsLine(StaleAge);
        QVERIFY(oldLine.contains(QStringLiteral("from 20 minutes ago")));
        QVERIFY(oldLine.contains(QStringLiteral("korvane.timer")));

        QCOMPARE(view.shown,
                 (QStringList{"clear", "self-test on", "drive System SSD of 2 at start-up",
                              "status and hint: " + oldLine, "tray 41"}));
        QCOMPARE(harness.dialogs->passwordPrompts, 0);
        QCOMPARE(refreshAlerts(*harness.desktop).size(), 1);
        const Alert told = refreshAlerts(*harness.desktop).first();
        QCOMPARE(told.summary, QStringLiteral("Korvane light: the readings are old"));
        QCOMPARE(told.body, oldLine);

        // Two ticks: each marks the readings again, neither tells again.
        QTRY_VERIFY(refreshesShown(view) >= 2);
        QCOMPARE(refreshAlerts(*harness.desktop).size(), 1);
        QCOMPARE(
            view.shown.mid(view.shown.lastIndexOf(QStringLiteral("drive System SSD of 2")) + 1, 1),
            QStringList{"status and hint: " + oldLine});

        // Going to another drive keeps the mark.
        refresh.screen().ShowDrive(1);
        QCOMPARE(view.shown.last(), "status and hint: " + oldLine);

        // Fresh again: the notification is taken back, and no mark follows the next display.
        writeSystemReports(harness.folder, systemDrives, 0);
        QTRY_COMPARE(refreshAlerts(*harness.desktop).size(), 2);
        QCOMPARE(refreshAlerts(*harness.desktop).last(),
                 Alert::withdrawal(DriveAlerts::RefreshSlot));
        const qsizetype shownBefore = view.shown.size();
        QTRY_VERIFY(view.shown.mid(shownBefore).contains(QStringLiteral("drive System HDD of 2")));
        QVERIFY(!view.shown.mid(shownBefore).join('\n').contains(QStringLiteral("Old readings")));
        QCOMPARE(refreshAlerts(*harness.desktop).size(), 2);
        QVERIFY(harness.dialogs->errors.isEmpty());
    }

    // Reports that vanish or stop being root's alone after start-up are not read: the readings
    // stay, the status bar and the tray hint say why, and the user is told once.
    void reportsUnusableLaterAreNotRead() {
        SystemHarness harness;
        StartedRefresh started(harness);
        auto& [services, view, refresh] = started;
        view.shown.clear();
        setMode(harness.folder, 0777);

        refresh.Timer1Timer();
        refresh.Timer1Timer();

        const QString line = refreshFailedLine(systemReportsUnusable(
            harness.folder + QStringLiteral(" may be written by other users")));
        QCOMPARE(view.shown, (QStringList{"status and hint: " + line, "status and hint: " + line}));
        QCOMPARE(refreshAlerts(*harness.desktop).size(), 1);
        QCOMPARE(refreshAlerts(*harness.desktop).first().body, line);
        QCOMPARE(harness.tool->runs, 0);
        QCOMPARE(harness.dialogs->passwordPrompts, 0);
    }

    // File > Start Self-Test with the system's reports: the password is asked for then, with
    // why; the test runs once through sudo; the password is not kept. A refusal is told in one
    // line and changes nothing else: the next tick reads the reports as before.
    void selfTestAsksForItsOneRun_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QStringList>("selfTests");
        QTest::addColumn<QStringList>("told");
        QTest::addColumn<bool>("mayUseSudo");
        QTest::newRow("accepted") << "secret" << QStringList{"/dev/sda=SERIAL0"} << QStringList{}
                                  << true;
        QTest::newRow("refused")
            << "wrong" << QStringList{}
            << QStringList{"The self-test was not started: sudo did not accept the password."}
            << true;
        // No password mends it: the user is told that an administrator is needed.
        QTest::newRow("no sudo rights")
            << "secret" << QStringList{}
            << QStringList{"The self-test was not started: your account may not use sudo, so "
                           "it takes an administrator to do this."}
            << false;
        QTest::newRow("cancelled") << "" << QStringList{} << QStringList{} << true;
    }
    void selfTestAsksForItsOneRun() {
        QFETCH(QString, password);
        QFETCH(QStringList, selfTests);
        QFETCH(QStringList, told);
        QFETCH(bool, mayUseSudo);
        SystemHarness harness;
        harness.tool->mayUseSudo = mayUseSudo;
        harness.tool->drives = systemDrives; // what the run writes into the system's reports
        harness.dialogs->password = password;
        harness.dialogs->confirmAnswers = {true};
        StartedRefresh started(harness);
        auto& [services, view, refresh] = started;
        bool heldDuringTheRun = false;
        harness.tool->runTime = std::chrono::milliseconds(20);
        QTimer::singleShot(5, &refresh,
                           [&] { heldDuringTheRun = started.refresh.source().holdsPassword(); });

        refresh.selfTests().start();

        QCOMPARE(harness.dialogs->passwordPrompts, 1);
        QCOMPARE(harness.dialogs->passwordReasons, QStringList{selfTestPasswordReason()});
        // Said before the password is asked for: it takes an administrator.
        QVERIFY(selfTestPasswordReason().contains(QLatin1String("administrator's rights")));
        QCOMPARE(harness.tool->selfTests, selfTests);
        // A started test is in the system's reports at once: the same run writes them anew.
        QCOMPARE(harness.tool->systemWrites.size(), selfTests.size());
        QCOMPARE(harness.tool->passwordChecks.size(),
                 password.isEmpty() ? 0 : 1 + harness.tool->systemWrites.size());
        QCOMPARE(harness.dialogs->told, told);
        QCOMPARE(heldDuringTheRun, !selfTests.isEmpty());
        QVERIFY(!refresh.source().holdsPassword());
        QCOMPARE(harness.tool->runs, 0);
        // A started test is shown at once, read from the reports its run wrote.
        view.shown.clear();
        QVERIFY(spinEventLoop(std::chrono::milliseconds(50)));
        QCOMPARE(view.shown.contains(QStringLiteral("drive System SSD of 2")),
                 !selfTests.isEmpty());

        view.shown.clear();
        refresh.Timer1Timer();
        QVERIFY(view.shown.contains(QStringLiteral("drive System SSD of 2")));
        QCOMPARE(harness.tool->runs, 0);
        QCOMPARE(harness.dialogs->passwordPrompts, 1);
        QVERIFY(harness.dialogs->errors.isEmpty());
    }

    // The drives are read again after the system's first run past the test's end, on the
    // timer's beat from the last report, not at the test's end.
    void selfTestReadsAfterTheSystemsNextRun_data() {
        QTest::addColumn<int>("reportAge");
        QTest::addColumn<int>("secondsUntilRead");
        // A 2-minute test, a 5-minute timer, and 30 s of grace.
        QTest::newRow("the next run after the test") << 60 << 240 + 30;
        QTest::newRow("the next run before the test's end") << 250 << 350 + 30;
    }
    void selfTestReadsAfterTheSystemsNextRun() {
        QFETCH(int, reportAge);
        QFETCH(int, secondsUntilRead);
        SystemHarness harness(reportAge);
        harness.dialogs->confirmAnswers = {true};
        StartedRefresh started(harness);
        auto& [services, view, refresh] = started;

        refresh.selfTests().start();

        const QTimer* early = refresh.findChild<QTimer*>(QStringLiteral("selfTestRefresh"));
        QVERIFY(early->isActive());
        QVERIFY2(qAbs(early->interval() - secondsUntilRead * 1000) <= 2000,
                 qPrintable(QString::number(early->interval())));
    }

    // The same through the event loop, on short times: the early refresh reads the system's
    // reports, without the tool.
    void selfTestEarlyRefreshReadsTheSystemsReports() {
        SystemHarness harness(0);
        harness.selfTestMinute = std::chrono::milliseconds(50);
        harness.selfTestGrace = std::chrono::milliseconds(20);
        harness.systemRefreshPeriod = std::chrono::milliseconds(300);
        harness.dialogs->confirmAnswers = {true};
        StartedRefresh started(harness);
        auto& [services, view, refresh] = started;
        view.shown.clear();

        refresh.selfTests().start();
        writeSystemReports(harness.folder, {drive("0", "System SSD", "44")});

        QTRY_VERIFY_WITH_TIMEOUT(view.shown.contains(QStringLiteral("drive System SSD of 1")),
                                 5000);
        QCOMPARE(harness.tool->selfTests, QStringList{"/dev/sda=SERIAL0"});
        QCOMPARE(harness.tool->runs, 0);
        QVERIFY(!refresh.source().holdsPassword());
    }

    // The window: the status bar and the tray hint as the user sees them, and File > Full
    // Report opening the system's report.
    void windowShowsTheSystemsReports() {
        SystemHarness harness(StaleAge);
        const auto form = harness.start();

        QCOMPARE(harness.dialogs->passwordPrompts, 0);
        QCOMPARE(text(*form, "StatusPanel0"), staleReportsLine(StaleAge));
        QCOMPARE(trayHint(*form), staleReportsLine(StaleAge));
        QCOMPARE(form->windowTitle(), QStringLiteral("Disk Information - Disk: 0, System SSD"));

        control<QAction>(*form, "MenuItem6")->trigger();
        QCOMPARE(harness.desktop->opened,
                 QList<QUrl>{QUrl::fromLocalFile(harness.folder + QStringLiteral("/report.html"))});
        QVERIFY(harness.dialogs->told.isEmpty());
    }
};

QTEST_MAIN(SystemReportsTest)
#include "systemreports_test.moc"
