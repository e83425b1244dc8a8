// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's lifetime as a user drives it through the running event loop: the exit
// question asked once, one question open at a time, refreshes that keep the window answering,
// a refused password and a failed tool run told, and ending during a tool run.

#include "formcontrols.h"
#include "formharness.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTest>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

using namespace korvanelight;

using namespace std::chrono_literals;

namespace {
QAction* action(const TForm1& form, const char* name) {
    return form.findChild<QAction*>(QLatin1String(name));
}

// Writes an executable script: a stand-in for a program that the window runs through sudo.
bool writeScript(const QString& path, const QByteArray& text) {
    QFile script(path);
    return script.open(QIODevice::WriteOnly) && script.write(text) == text.size() &&
           script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                 QFile::ReadOther | QFile::ExeOther);
}

// Exit code of QApplication::exec() when the program did not end by itself.
constexpr int StillRunning = 99;

// Runs the event loop as the program's main() does, with `act` called from inside it, until
// the program ends or `patience` has passed.
int runEventLoop(const std::function<void()>& act, std::chrono::milliseconds patience) {
    QTimer::singleShot(0, act);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(StillRunning); });
    watchdog.start(patience);
    return QApplication::exec();
}

const QString RefreshStopped =
    QStringLiteral("Refreshing stopped: sudo did not accept the password. Restart the program to "
                   "be asked for it again.");
} // namespace

class LifetimeTest : public QObject {
    Q_OBJECT

private slots:
    void exitThroughEventLoop_data();
    void exitThroughEventLoop();
    void noRefreshWhileQuestionOpen_data();
    void noRefreshWhileQuestionOpen();
    void refreshKeepsEventLoopRunning();
    void passwordAtStartUp_data();
    void passwordAtStartUp();
    void noPasswordCopyLeftWhenCheckFails();
    void refusedPasswordStopsRefreshing();
    void failureStaysWhicheverDriveIsShown_data();
    void failureStaysWhicheverDriveIsShown();
    void failedRefreshIsTold_data();
    void failedRefreshIsTold();
    void failedRunAtStartUpIsTold();
    void unrunnableKorvaneIsToldBeforeAnyPassword();
    void anAccountWithoutSudoIsAskedOnce();
    void exitDuringToolRunStopsIt();
    void noRunStartsOnceEnding();
    void realDialogTexts();
};

void LifetimeTest::exitThroughEventLoop_data() {
    using Answer = UserDialogs::ExitAnswer;
    QTest::addColumn<QString>("path");
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<bool>("ends");
    QTest::addColumn<int>("questions");
    QTest::newRow("tray exit, yes") << "tray" << QList<Answer>{Answer::Yes} << true << 1;
    QTest::newRow("tray exit, no") << "tray" << QList<Answer>{Answer::No} << false << 1;
    QTest::newRow("file exit, yes") << "file" << QList<Answer>{Answer::Yes} << true << 1;
    QTest::newRow("file exit, no") << "file" << QList<Answer>{Answer::No} << false << 1;
    // A session that ends calls quit(), which sends the window a close request.
    QTest::newRow("quit from outside, yes") << "quit" << QList<Answer>{Answer::Yes} << true << 1;
    QTest::newRow("quit from outside, no") << "quit" << QList<Answer>{Answer::No} << false << 1;
    // Abort in the error report of a refresh that finds no report.
    QTest::newRow("error report, abort") << "abort" << QList<Answer>{} << true << 0;
    // A session that stops its programs, a task manager, `kill`: ended as by Exit, unasked.
    QTest::newRow("SIGTERM") << "SIGTERM" << QList<Answer>{} << true << 0;
    QTest::newRow("SIGHUP") << "SIGHUP" << QList<Answer>{} << true << 0;
}

// Every exit path asks at most once; Yes ends the program at once; No leaves it as it was,
// tray icon included, and not ending.
void LifetimeTest::exitThroughEventLoop() {
    QFETCH(QString, path);
    QFETCH(QList<UserDialogs::ExitAnswer>, answers);
    QFETCH(bool, ends);
    QFETCH(int, questions);
    FormHarness harness;
    harness.dialogs->exitAnswers = answers;
    // A second question, if one came, would be answered No: the program would then run on.
    harness.dialogs->exitAnswers << UserDialogs::ExitAnswer::No;
    harness.dialogs->errorChoice = UserDialogs::ErrorChoice::EndProgram;
    harness.endSignals = true;
    const auto form = harness.start();
    form->show();

    const int exitCode = runEventLoop(
        [&] {
            if (path == "SIGTERM") {
                ::raise(SIGTERM);
            } else if (path == "SIGHUP") {
                ::raise(SIGHUP);
            } else if (path == "tray") {
                action(*form, "MenuItem4")->trigger();
            } else if (path == "file") {
                action(*form, "MenuItem3")->trigger();
            } else if (path == "quit") {
                QCoreApplication::quit();
            } else {
                harness.tool->writeReports = false;
                QFile::remove(harness.directory.filePath("report.xml"));
                form->Timer1Timer();
            }
        },
        1500ms);

    QCOMPARE(harness.dialogs->exitQuestions, questions);
    QCOMPARE(exitCode, ends ? 0 : StillRunning);
    QCOMPARE(form->terminationRequested(), ends);
    if (!ends) {
        QVERIFY(form->isVisible());
        QVERIFY(form->findChild<QSystemTrayIcon*>(QStringLiteral("TrayIcon1"))->isVisible());
        QVERIFY(form->findChild<QTimer*>(QStringLiteral("Timer1"))->isActive());
    }
}

void LifetimeTest::noRefreshWhileQuestionOpen_data() {
    QTest::addColumn<QString>("question");
    QTest::newRow("start-up error report") << "start-up error";
    QTest::newRow("refresh error report") << "refresh error";
    QTest::newRow("exit question") << "exit";
}

// Ticks fall due every 20 ms while the question stays open for 300 ms: none of them starts a
// refresh, so no tool run happens and no second report opens behind the first.
void LifetimeTest::noRefreshWhileQuestionOpen() {
    QFETCH(QString, question);
    FormHarness harness;
    harness.refreshInterval = 20ms;
    qsizetype runsWhenOpened = -1;
    qsizetype runsWhenClosed = -1;
    qsizetype reportsWhenClosed = -1;
    harness.dialogs->whileOpen = [&] {
        runsWhenOpened = harness.tool->passwords.size();
        spinEventLoop(300ms);
        runsWhenClosed = harness.tool->passwords.size();
        reportsWhenClosed = harness.dialogs->errors.size();
        // Later refreshes would open reports of their own; keep the count to the first one.
        harness.dialogs->whileOpen = nullptr;
    };
    if (question == "start-up error") {
        harness.tool->writeReports = false;
    }
    const auto form = harness.start();
    if (question != "start-up error") {
        runEventLoop(
            [&] {
                if (question == "exit") {
                    action(*form, "MenuItem4")->trigger();
                } else {
                    harness.tool->writeReports = false;
                    QFile::remove(harness.directory.filePath("report.xml"));
                }
            },
            500ms);
    }

    QVERIFY(runsWhenOpened >= 1);
    QCOMPARE(runsWhenClosed, runsWhenOpened);
    QCOMPARE(reportsWhenClosed, question == "exit" ? 0 : 1);
}

// A slow tool run and the pause after it let the event loop run; ticks that come meanwhile
// start no second refresh.
void LifetimeTest::refreshKeepsEventLoopRunning() {
    FormHarness harness;
    harness.refreshInterval = 20ms;
    harness.toolSettlePause = 100ms;
    const auto form = harness.start();
    harness.tool->runTime = 200ms;
    FixtureDrive hot;
    hot.current = QStringLiteral("61");
    harness.tool->drives = {hot};

    int probeTicks = 0;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] { ++probeTicks; });
    int ticksDuringCycle = 0;
    runEventLoop(
        [&] {
            probe.start(5);
            form->Timer1Timer();
            ticksDuringCycle = probeTicks;
            probe.stop();
        },
        1000ms);

    QVERIFY2(ticksDuringCycle >= 10, qPrintable(QString::number(ticksDuringCycle)));
    QCOMPARE(harness.tool->mostRunningAtOnce, 1);
    QCOMPARE(text(*form, "Label6"), QStringLiteral("61 \u00B0C"));
}

void LifetimeTest::passwordAtStartUp_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QStringList>("later");
    QTest::addColumn<int>("repeats");
    QTest::addColumn<bool>("toolRuns");
    QTest::newRow("accepted") << "secret" << QStringList{} << 0 << true;
    QTest::newRow("accepted at the third try")
        << "wrong" << QStringList{"also wrong", "secret"} << 2 << true;
    QTest::newRow("three refusals")
        << "wrong" << QStringList{"wrong", "wrong", "secret"} << 2 << false;
    QTest::newRow("refused, then cancel") << "wrong" << QStringList{""} << 1 << false;
    QTest::newRow("cancel") << "" << QStringList{} << 0 << false;
}

// A refused password brings the prompt back, three tries in all; after that, or on Cancel,
// no tool runs, the reports on disk are shown and the program ends.
void LifetimeTest::passwordAtStartUp() {
    QFETCH(QString, first);
    QFETCH(QStringList, later);
    QFETCH(int, repeats);
    QFETCH(bool, toolRuns);
    FormHarness harness;
    harness.dialogs->password = first;
    harness.dialogs->laterPasswords = later;
    FixtureReportTool(harness.tool).RunReportTool("secret"); // reports left from an earlier run
    harness.tool->passwords.clear();
    harness.tool->passwordChecks.clear();
    const auto form = harness.start();

    QCOMPARE(harness.dialogs->passwordRepeats, repeats);
    QCOMPARE(harness.tool->passwords, toolRuns ? QList<QByteArray>{"secret"} : QList<QByteArray>{});
    QCOMPARE(form->terminationRequested(), !toolRuns);
    QCOMPARE(form->windowTitle(), QStringLiteral("Disk Information - Disk: 0, Fixture SSD 512GB"));
    QVERIFY2(harness.dialogs->errors.isEmpty(), qPrintable(harness.dialogs->errors.join('\n')));
}

// GCC names an AddressSanitizer build one way, clang the other.
#if defined(__SANITIZE_ADDRESS__)
#define UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UNDER_ADDRESS_SANITIZER 1
#endif
#endif

// sudo's own runs, with Korvane taken as one that may be run: what fails is then sudo itself.
class SudoWithoutKorvaneCheck : public SudoReportTool {
public:
    using SudoReportTool::SudoReportTool;
    void checkRunnable() override {}
};

// The password check cannot even start sudo: the error is reported, and no copy of the typed
// password is left in the program's memory, freed or not. The password is known to the test
// only as UTF-16 text and sought as the UTF-8 bytes that go to sudo, so that the search cannot
// find its own needle.
void LifetimeTest::noPasswordCopyLeftWhenCheckFails() {
#ifdef UNDER_ADDRESS_SANITIZER
    QSKIP("AddressSanitizer reserves memory that cannot be read in place, and keeps freed memory "
          "aside: the ordinary build runs this search");
#endif
    FormHarness harness;
    const QString password = QStringLiteral("typed-Pa55word-that-must-not-linger-in-memory");
    harness.dialogs->password = password;
    const QString directory = harness.directory.path() + '/';
    const QString missingSudo = harness.directory.filePath("no-such-sudo");
    const auto form = harness.start(
        std::make_unique<SudoWithoutKorvaneCheck>([directory] { return directory; }, missingSudo));
    QCOMPARE(harness.dialogs->errors.size(), 1);
    QVERIFY2(harness.dialogs->errors[0].startsWith("Unable to run sudo"),
             qPrintable(harness.dialogs->errors[0]));

    // Searched in place, with no memory taken from the heap meanwhile: a buffer could take the
    // place of a freed copy and overwrite it unseen.
    static char maps[1 << 20];
    const int mapsFile = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    QVERIFY(mapsFile >= 0);
    qsizetype length = 0;
    for (ssize_t n; (n = ::read(mapsFile, maps + length, sizeof maps - 1 - length)) > 0;)
        length += n;
    ::close(mapsFile);
    maps[length] = '\0';
    qsizetype searched = 0;
    for (char* line = std::strtok(maps, "\n"); line; line = std::strtok(nullptr, "\n")) {
        // Writable memory that belongs to no file: the heap, and the allocator's other arenas.
        unsigned long start = 0;
        unsigned long end = 0;
        char permissions[5] = {};
        int pathAt = 0;
        const bool parsed = std::sscanf(line, "%lx-%lx %4s %*s %*s %*s %n", &start, &end,
                                        permissions, &pathAt) == 3;
        const char* const path = line + pathAt;
        if (!parsed || std::strncmp(permissions, "rw", 2) != 0 ||
            (*path != '\0' && std::strcmp(path, "[heap]") != 0))
            continue;
        const char* const first = reinterpret_cast<const char*>(start);
        const char* const last = reinterpret_cast<const char*>(end);
        searched += last - first;
        const char* const found =
            std::search(first, last, password.cbegin(), password.cend(),
                        [](char byte, QChar character) { return byte == character.unicode(); });
        QVERIFY2(found == last, "a copy of the password was left in memory");
    }
    QVERIFY(searched > 0);
}

// The password was changed after start-up: the refresh stops there, with one check and no run;
// the readings stay, and later ticks try nothing more.
void LifetimeTest::refusedPasswordStopsRefreshing() {
    FormHarness harness;
    const auto form = harness.start();
    harness.tool->sudoPassword = "changed";
    harness.tool->passwordChecks.clear();
    harness.tool->drives.first().current = QStringLiteral("61");

    form->Timer1Timer();
    form->Timer1Timer();

    QCOMPARE(harness.tool->passwordChecks, QList<QByteArray>{"secret"});
    QCOMPARE(harness.tool->passwords, QList<QByteArray>{"secret"}); // the start-up run only
    QCOMPARE(statusPanel(*form), RefreshStopped);
    QCOMPARE(trayHint(*form), RefreshStopped);
    QCOMPARE(text(*form, "Label6"), QStringLiteral("41 \u00B0C"));
    QVERIFY(harness.dialogs->errors.isEmpty());
}

void LifetimeTest::failureStaysWhicheverDriveIsShown_data() {
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QByteArray>("sudoPassword");
    QTest::addColumn<QString>("line");
    QTest::newRow("refresh failed")
        << "Korvane: smartctl is not usable: it did not answer" << QByteArray("secret")
        << "Refresh failed: Korvane: smartctl is not usable: it did not answer";
    QTest::newRow("refreshing stopped") << QString() << QByteArray("changed") << RefreshStopped;
}

// The readings of every drive are stale after a failed refresh: going to another drive, by
// Page Down and Page Up as the user does, keeps the reason in the status bar and the tray hint
// until a refresh works again.
void LifetimeTest::failureStaysWhicheverDriveIsShown() {
    QFETCH(QString, failure);
    QFETCH(QByteArray, sudoPassword);
    QFETCH(QString, line);
    FormHarness harness;
    FixtureDrive second = FixtureDrive::hardDisk();
    second.number = QStringLiteral("1");
    harness.tool->drives << second;
    const auto form = harness.startShown();
    harness.tool->failure = failure;
    harness.tool->sudoPassword = sudoPassword;

    form->Timer1Timer();
    QCOMPARE(statusPanel(*form), line);
    QTest::keyClick(form.get(), Qt::Key_PageDown);
    QCOMPARE(form->onScreen().shownDrive(), 1);
    QCOMPARE(text(*form, "Label6"), QStringLiteral("36 \u00B0C"));
    QCOMPARE(statusPanel(*form), line);
    QCOMPARE(trayHint(*form), line);
    QTest::keyClick(form.get(), Qt::Key_PageUp);
    QCOMPARE(form->onScreen().shownDrive(), 0);
    QCOMPARE(statusPanel(*form), line);
    QCOMPARE(trayHint(*form), line);

    // A refresh that works again clears it; then each drive has its own line again.
    harness.tool->failure.clear();
    form->Timer1Timer();
    if (sudoPassword != "secret") {
        QCOMPARE(statusPanel(*form), line); // stopped for good
        return;
    }
    QCOMPARE(statusPanel(*form),
             QStringLiteral("Status last updated: %1, Disk 0 (1 of 2)").arg(FixtureDate));
    QTest::keyClick(form.get(), Qt::Key_PageDown);
    QCOMPARE(statusPanel(*form),
             QStringLiteral("Status last updated: %1, Disk 1 (2 of 2)").arg(FixtureDate));
    QCOMPARE(trayHint(*form), QStringLiteral("Current Temperature (\u00B0C) - Fixture SSD 512GB"));
    QVERIFY(harness.dialogs->errors.isEmpty());
}

void LifetimeTest::failedRefreshIsTold_data() {
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("notStarted");
    QTest::newRow("Korvane failed") << "cannot open /dev/sda: permission denied" << false;
    QTest::newRow("Korvane missing") << "Korvane is missing: /opt/kl/Korvane" << true;
}

// A refresh whose tool run fails keeps the readings and says why in one line; a tool that
// cannot be started is an error report as well. The next good run clears the line.
void LifetimeTest::failedRefreshIsTold() {
    QFETCH(QString, reason);
    QFETCH(bool, notStarted);
    FormHarness harness;
    const auto form = harness.start();
    const QString goodStatus = statusPanel(*form);
    harness.tool->failure = reason;
    harness.tool->notStarted = notStarted;
    harness.tool->drives.first().current = QStringLiteral("61");
    QFile::remove(harness.directory.filePath("report.xml"));

    form->Timer1Timer();

    QCOMPARE(statusPanel(*form), "Refresh failed: " + reason);
    QCOMPARE(trayHint(*form), "Refresh failed: " + reason);
    QCOMPARE(text(*form, "Label6"), QStringLiteral("41 \u00B0C"));
    QCOMPARE(harness.dialogs->errors, notStarted ? QStringList{reason} : QStringList{});

    harness.tool->failure.clear();
    harness.tool->notStarted = false;
    form->Timer1Timer();
    QCOMPARE(statusPanel(*form), goodStatus);
    QCOMPARE(trayHint(*form), QStringLiteral("Current Temperature (\u00B0C) - Fixture SSD 512GB"));
    QCOMPARE(text(*form, "Label6"), QStringLiteral("61 \u00B0C"));
}

// At start-up a failed run shows no reports as if they were current: the window stays cleared
// and says why, and the refresh tries again.
void LifetimeTest::failedRunAtStartUpIsTold() {
    FormHarness harness;
    FixtureReportTool(harness.tool).RunReportTool("secret"); // reports left from an earlier run
    harness.tool->failure = QStringLiteral("no disk could be read");
    const auto form = harness.start();

    QCOMPARE(statusPanel(*form), QStringLiteral("Refresh failed: no disk could be read"));
    QCOMPARE(text(*form, "Label6"), QString());
    QVERIFY(harness.dialogs->errors.isEmpty());
    QVERIFY(form->findChild<QTimer*>(QStringLiteral("Timer1"))->isActive());
    QVERIFY(!form->terminationRequested());
}

// A Korvane that would not be run (one others could change) is told at start-up before the
// password is asked for: nobody types it for nothing, and sudo is never asked.
void LifetimeTest::unrunnableKorvaneIsToldBeforeAnyPassword() {
    FormHarness harness;
    const QString reason = QStringLiteral(
        "Korvane is not run as root: /opt/kl/Korvane may be written by other users. Put Korvane "
        "where only root may change it");
    harness.tool->notStarted = true;
    harness.tool->failure = reason;
    const auto form = harness.start();

    QCOMPARE(harness.dialogs->passwordPrompts, 0);
    QVERIFY(harness.tool->passwordChecks.isEmpty());
    QCOMPARE(harness.tool->runs, 0);
    QCOMPARE(harness.dialogs->errors, QStringList{reason});
    QCOMPARE(statusPanel(*form), "Refresh failed: " + reason);
}

// A user sudo lets run nothing is asked for the password once, then told why no password helps,
// rather than asked three times as if it had been mistyped.
void LifetimeTest::anAccountWithoutSudoIsAskedOnce() {
    FormHarness harness;
    harness.tool->mayUseSudo = false;
    const auto form = harness.start();

    const QString reason = QStringLiteral("Korvane cannot read the drives: your account may not "
                                          "use sudo, so it takes an administrator to do this");
    QCOMPARE(harness.dialogs->passwordPrompts, 1);
    QCOMPARE(harness.tool->passwordChecks.size(), 1);
    QCOMPARE(harness.tool->runs, 0);
    QCOMPARE(harness.dialogs->errors, QStringList{reason});
    QCOMPARE(statusPanel(*form), "Refresh failed: " + reason);
}

// Tray Exit answered Yes while Korvane runs through real sudo: the program ends at once, the
// run is stopped and no report is written.
void LifetimeTest::exitDuringToolRunStopsIt() {
    if (geteuid() != 0) {
        QSKIP("needs root, where sudo asks no password (as in CI)");
    }
    FormHarness harness;
    const QDir work(harness.directory.path());
    // Stand-in for Korvane: writes its report at once, or while "slow" lies there only takes its
    // time, as on a slow drive. exec: the process noted is the one that takes the time; a sleep
    // left as the shell's child would outlive a stopped run unseen by the check below. The pid
    // file appears whole (renamed into place), so it is never read before its number is in it.
    QVERIFY(writeScript(work.filePath("Korvane"),
                        "#!/bin/sh\n"
                        "if [ -e slow ]; then echo $$ > pid.new; mv pid.new korvane.pid; "
                        "exec sleep 30; fi\n"
                        "echo '<Korvane>' > report.xml\n"));
    harness.dialogs->exitAnswers = {UserDialogs::ExitAnswer::Yes};
    harness.refreshInterval = 50ms;
    const QString directory = harness.directory.path() + '/';
    const auto form =
        harness.start(std::make_unique<SudoReportTool>([directory] { return directory; }));
    QVERIFY(!form->terminationRequested());
    QVERIFY(QFile::remove(work.filePath("report.xml")));
    QFile slow(work.filePath("slow"));
    QVERIFY(slow.open(QIODevice::WriteOnly));
    form->show();

    QElapsedTimer sinceExit;
    QTimer waitForRun;
    QObject::connect(&waitForRun, &QTimer::timeout, [&] {
        if (QFile::exists(work.filePath("korvane.pid")) && !sinceExit.isValid()) {
            sinceExit.start();
            action(*form, "MenuItem4")->trigger();
        }
    });
    const int exitCode = runEventLoop([&] { waitForRun.start(20); }, 20s);
    waitForRun.stop();

    QCOMPARE(exitCode, 0);
    QVERIFY(sinceExit.isValid());
    QVERIFY2(sinceExit.elapsed() < 10000, qPrintable(QString::number(sinceExit.elapsed())));
    QFile pidFile(work.filePath("korvane.pid"));
    QVERIFY(pidFile.open(QIODevice::ReadOnly));
    const pid_t korvane = pidFile.readAll().trimmed().toInt();
    QVERIFY(korvane > 0);
    QCOMPARE(::kill(korvane, 0), -1); // the run is gone, nothing of it left behind
    QVERIFY(!QFile::exists(work.filePath("report.xml")));
    QCOMPARE(harness.dialogs->exitQuestions, 1);
}

// Tray Exit while a refresh's XML run goes on, answered Yes only after that run has ended: the
// program ends without starting another run, so sudo is not handed the password again for a
// program that is ending. sudo is started through a wrapper whose every start the test sees.
void LifetimeTest::noRunStartsOnceEnding() {
    if (geteuid() != 0) {
        QSKIP("needs root, where sudo asks no password (as in CI)");
    }
    FormHarness harness;
    const QDir work(harness.directory.path());
    QVERIFY(writeScript(work.filePath("Korvane"),
                        "#!/bin/sh\n"
                        "if [ -e slow ]; then touch running; sleep 0.3; fi\n"
                        "echo '<Korvane>' > \"report.${1#-}\"\n"));
    const QString sudo = work.filePath("sudo-wrapper");
    QVERIFY(writeScript(sudo, "#!/bin/sh\nexec sudo \"$@\"\n"));
    const QString directory = harness.directory.path() + '/';
    const auto form =
        harness.start(std::make_unique<SudoReportTool>([directory] { return directory; }, sudo));
    for (const char* report : {"report.xml", "report.html"}) {
        QVERIFY(QFile::remove(work.filePath(report)));
    }
    QFile slow(work.filePath("slow"));
    QVERIFY(slow.open(QIODevice::WriteOnly));

    // From the moment Yes is given, every start of the wrapper is noted (an exec opens it).
    const int sudoStarts = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(sudoStarts >= 0);
    harness.dialogs->exitAnswers = {UserDialogs::ExitAnswer::Yes};
    bool xmlRunEnded = false;
    harness.dialogs->whileOpen = [&] {
        for (int i = 0; i < 100 && !QFile::exists(work.filePath("report.xml")); ++i) {
            spinEventLoop(50ms);
        }
        spinEventLoop(300ms); // for sudo to end after Korvane
        xmlRunEnded = QFile::exists(work.filePath("report.xml"));
        inotify_add_watch(sudoStarts, QFile::encodeName(sudo).constData(), IN_OPEN);
    };
    QTimer waitForRun;
    QObject::connect(&waitForRun, &QTimer::timeout, [&] {
        if (QFile::exists(work.filePath("running"))) {
            waitForRun.stop();
            action(*form, "MenuItem4")->trigger();
        }
    });
    const int exitCode = runEventLoop(
        [&] {
            waitForRun.start(10);
            form->Timer1Timer();
        },
        10s);
    char event[4096];
    const bool sudoStarted = ::read(sudoStarts, event, sizeof event) > 0;
    ::close(sudoStarts);

    QCOMPARE(exitCode, 0);
    QCOMPARE(harness.dialogs->exitQuestions, 1);
    QVERIFY(xmlRunEnded);
    QVERIFY2(!sudoStarted, "a tool run was started after the user chose to exit");
    QVERIFY(!QFile::exists(work.filePath("report.html")));
}

// The real exit question and the prompt that comes back, read off the dialogs while they are
// open, then answered as a user would: No, and Cancel.
void LifetimeTest::realDialogTexts() {
    QtUserDialogs dialogs;
    QString question;
    QString title;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        title = box->windowTitle();
        question = box->text();
        box->defaultButton()->click();
    });
    QCOMPARE(dialogs.confirmExit(nullptr), UserDialogs::ExitAnswer::No);
    QCOMPARE(title, QStringLiteral("Exit the application!"));
    QCOMPARE(question, QStringLiteral("Are you sure you want to close the application?"));

    QString prompt;
    QTimer::singleShot(0, [&] {
        auto* input = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        QVERIFY(input);
        prompt = input->labelText();
        input->setTextValue(QStringLiteral("typed"));
        input->reject();
    });
    QCOMPARE(dialogs.askPasswordAgain(), QString());
    QCOMPARE(prompt, QStringLiteral("sudo did not accept the password.\n"
                                    "Please enter the sudo password:"));
}

QTEST_MAIN(LifetimeTest)
#include "lifetime_test.moc"
