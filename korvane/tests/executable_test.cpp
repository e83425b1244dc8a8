// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "processes.h"
#include "state/statelock.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace korvane;

namespace {

struct Result {
    int status = -1;
    QString out;
    QString err;
};

// Runs a copy of Korvane that lies in its own directory, as it lies beside the window program.
class Installed {
public:
    Installed() {
        QDir().mkpath(home());
        QFile::copy(QStringLiteral(KORVANE_EXECUTABLE), program());
        // fake-smartctl is found on PATH under smartctl's name.
        QDir().mkpath(bin());
        QFile::link(QStringLiteral(FAKE_SMARTCTL), bin() + "/smartctl");
        QDir().mkpath(caseDir());
        QFile scan(caseDir() + "/scan.json");
        scan.open(QIODevice::WriteOnly);
        scan.write(R"({"json_format_version":[1,0],"smartctl":{"version":[7,3],"exit_status":0}})");
        QDir().mkpath(dir.path() + "/sys/block");
        // A machine's mount table without the root file system: no drive counts as the root's.
        QFile mountinfo(dir.path() + "/mountinfo");
        mountinfo.open(QIODevice::WriteOnly);
        mountinfo.write("22 1 0:21 / /proc rw,nosuid - proc proc rw\n");
    }

    QString home() const { return dir.path() + "/app"; }
    QString program() const { return home() + "/Korvane"; }
    QString bin() const { return dir.path() + "/bin"; }
    QString caseDir() const { return dir.path() + "/case"; }
    QString stateDir() const { return dir.path() + "/state"; }

    Result run(const QStringList& arguments, const QStringList& wrapper = {}) const {
        QProcess process;
        start(process, arguments, wrapper);
        process.waitForFinished(60000);
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    void start(QProcess& process, const QStringList& arguments,
               const QStringList& wrapper = {}) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("PATH", bin() + ":/usr/bin:/bin");
        environment.insert("FAKE_SMARTCTL_CASE", caseDir());
        environment.insert("SUDO_UID", "65534");
        environment.insert("SUDO_GID", "65534");
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(dir.path());
        const QStringList machine{"--state-dir",       stateDir(),    "--sysfs",
                                  dir.path() + "/sys", "--mountinfo", dir.path() + "/mountinfo"};
        if (wrapper.isEmpty())
            process.start(program(), arguments + machine);
        else
            process.start(wrapper.first(),
                          wrapper.mid(1) + QStringList{program()} + arguments + machine);
    }

    void put(const QString& file, const QByteArray& content) const {
        QFile f(caseDir() + '/' + file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    // The pids of the hanging fake-smartctl calls and of their children, once count calls hang.
    QList<pid_t> hungProcesses(int count) const {
        QDeadlineTimer deadline(10000);
        while (hungPids(caseDir()).size() < 2 * count && !deadline.hasExpired())
            QTest::qWait(20);
        return hungPids(caseDir());
    }

    QStringList homeFiles() const {
        return QDir(home()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private:
    QTemporaryDir dir;
};

} // namespace

class ExecutableTest : public QObject {
    Q_OBJECT

private slots:
    void helpAndVersion() {
        Installed korvane;
        const Result help = korvane.run({"--help"});
        QCOMPARE(help.status, 0);
        QVERIFY(help.out.startsWith("Usage: Korvane (-xml | -html | -prom) [-r]"));
        const Result version = korvane.run({"--version"});
        QCOMPARE(version.status, 0);
        QCOMPARE(version.out, QStringLiteral("Korvane " KORVANE_VERSION "\n"));
    }

    void anUnknownOptionTouchesNothing() {
        Installed korvane;
        const Result result = korvane.run({"-xml", "-r", "--frobnicate"});
        QCOMPARE(result.status, 2);
        QVERIFY(result.err.startsWith("Korvane: unknown option --frobnicate\n"));
        QVERIFY(result.err.contains("Usage: Korvane"));
        QCOMPARE(result.out, QString());
        QCOMPARE(korvane.homeFiles(), QStringList{"Korvane"});
        QVERIFY(!QFileInfo::exists(korvane.stateDir()));
    }

    void refusesToRunAsAnotherUser() {
        const QString setpriv = QStandardPaths::findExecutable("setpriv");
        if (::geteuid() == 0 && setpriv.isEmpty())
            QSKIP("setpriv is needed to drop root");
        Installed korvane;
        ::chmod(QFile::encodeName(QFileInfo(korvane.home()).path()).constData(), 0755);
        const QStringList asNobody =
            ::geteuid() == 0
                ? QStringList{setpriv, "--reuid=65534", "--regid=65534", "--clear-groups"}
                : QStringList{};
        const Result result = korvane.run({"-xml", "-r"}, asNobody);
        QCOMPARE(result.status, 2);
        QCOMPARE(
            result.err,
            QStringLiteral("Korvane: must run as root to read the drives; start it with sudo\n"));
        QCOMPARE(korvane.homeFiles(), QStringList{"Korvane"});
    }

    // The report lands beside the executable, belongs to the user behind sudo, and replaces a
    // link planted at its name without writing through it.
    void writesBesideItselfForTheSudoUser() {
        if (::geteuid() != 0)
            QSKIP("Korvane reads drives only as root");
        Installed korvane;
        QTemporaryDir elsewhere;
        QFile target(elsewhere.filePath("secret"));
        QVERIFY(target.open(QIODevice::WriteOnly));
        target.write("keep");
        target.close();
        QVERIFY(QFile::link(target.fileName(), korvane.home() + "/report.xml"));

        const Result result = korvane.run({"-xml", "-r"});
        QCOMPARE(result.status, 0); // written, of no drive on this machine
        QVERIFY(result.err.contains("no drives found"));
        QCOMPARE(result.out, QString());

        const QString report = korvane.home() + "/report.xml";
        QVERIFY(!QFileInfo(report).isSymLink());
        QVERIFY(target.open(QIODevice::ReadOnly));
        QCOMPARE(target.readAll(), QByteArray("keep"));
        QFile written(report);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll().contains("<Current_Date_And_Time>"));
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(report).constData(), &info), 0);
        QCOMPARE(info.st_uid, uid_t(65534));
        QCOMPARE(info.st_mode & 07777, mode_t(0644));

        const Result html = korvane.run({"-html", "-r"});
        QCOMPARE(html.status, 0);
        QVERIFY(QFileInfo::exists(korvane.home() + "/report.html"));
    }

    // The window program ends a refresh by SIGTERM through sudo; a user at a terminal by
    // Ctrl-C or by closing it. Korvane then kills its smartctl calls and what they started,
    // leaves no temporary file and the last complete report as it was, and says so by its status.
    void aSignalEndsTheRunAndEveryCall_data() {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("hanging"); // what hangs: the scan, or three drives read at once
        QTest::newRow("SIGTERM during the reads") << int(SIGTERM) << "drives";
        QTest::newRow("SIGINT during the reads") << int(SIGINT) << "drives";
        QTest::newRow("SIGHUP during the reads") << int(SIGHUP) << "drives";
        QTest::newRow("SIGTERM during the scan") << int(SIGTERM) << "scan";
    }
    void aSignalEndsTheRunAndEveryCall() {
        if (::geteuid() != 0)
            QSKIP("Korvane reads drives only as root");
        QFETCH(int, signal);
        QFETCH(QString, hanging);
        Installed korvane;
        QCOMPARE(korvane.run({"-xml", "-r"}).status, 0); // a complete report, of no drive
        const QString report = korvane.home() + "/report.xml";
        QFile earlier(report);
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        const QByteArray earlierReport = earlier.readAll();
        // Forget that run's readings, or the next run would reuse them instead of reading.
        QVERIFY(QDir(korvane.stateDir()).removeRecursively());

        korvane.put("scan.json",
                    R"({"json_format_version":[1,0],"smartctl":{"version":[7,3],"exit_status":0},
                        "devices":[{"name":"/dev/sda","type":"sat","protocol":"ATA"},
                                   {"name":"/dev/sdb","type":"sat","protocol":"ATA"},
                                   {"name":"/dev/sdc","type":"sat","protocol":"ATA"}]})");
        const QStringList markers = hanging == "scan"
                                        ? QStringList{"scan.hang"}
                                        : QStringList{"sda.hang", "sdb.hang", "sdc.hang"};
        for (const QString& marker : markers)
            korvane.put(marker, "");
        // Time limits far beyond the test's bounds: only the signal can end these calls.
        QProcess process;
        korvane.start(process, {"-xml", "-r", "--time-limit", "100"});
        const QList<pid_t> hung = korvane.hungProcesses(int(markers.size()));
        QCOMPARE(hung.size(), 2 * markers.size());
        for (const pid_t pid : hung)
            QVERIFY(isRunning(pid));

        QElapsedTimer stopping;
        stopping.start();
        QCOMPARE(::kill(pid_t(process.processId()), signal), 0);
        QVERIFY(process.waitForFinished(5000));
        QVERIFY2(stopping.elapsed() < 2000, qPrintable(QString::number(stopping.elapsed())));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 128 + signal);
        QVERIFY(QString::fromUtf8(process.readAllStandardError())
                    .startsWith(QStringLiteral("Korvane: stopped by signal %1").arg(signal)));

        QDeadlineTimer ending(2000);
        for (const pid_t pid : hung) {
            while (isRunning(pid) && !ending.hasExpired())
                QTest::qWait(10);
            QVERIFY2(!isRunning(pid), qPrintable(QString::number(pid)));
        }
        QCOMPARE(korvane.homeFiles(), (QStringList{"Korvane", "report.xml"}));
        QVERIFY(
            QDir(korvane.stateDir()).entryList({"*.tmp"}, QDir::Hidden | QDir::Files).isEmpty());
        QFile after(report);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), earlierReport);
    }

    // A run waiting for another's state lock, or for smartctl before it has started any
    // self-test, is ended by a signal like any run: it says why on the first line of standard
    // error, where the window reads a failure, and leaves nothing behind. The lock wait is ten
    // time limits: only the signal ends this one.
    void aSignalEndsTheWait_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("waitingFor"); // "lock", or the fake-smartctl marker that hangs
        QTest::addColumn<QString>("notDone");
        QTest::newRow("self-test, SIGTERM, lock")
            << QStringList{"-selftest", "short"} << int(SIGTERM) << "lock"
            << "no self-test started";
        QTest::newRow("self-test of one drive, SIGINT, lock")
            << QStringList{"-selftest", "long", "/dev/sda=FHD2K00A1"} << int(SIGINT) << "lock"
            << "no self-test started";
        QTest::newRow("report, SIGHUP, lock") << QStringList{"-xml", "-r"} << int(SIGHUP) << "lock"
                                              << "no report written";
        QTest::newRow("self-test, SIGTERM, scan")
            << QStringList{"-selftest", "short"} << int(SIGTERM) << "scan.hang"
            << "no self-test started";
        QTest::newRow("self-test, SIGTERM, a drive's answer")
            << QStringList{"-selftest", "short"} << int(SIGTERM) << "sdb.hang"
            << "no self-test started";
    }
    void aSignalEndsTheWait() {
        if (::geteuid() != 0)
            QSKIP("Korvane reads drives only as root");
        QFETCH(QStringList, arguments);
        QFETCH(int, signal);
        QFETCH(QString, waitingFor);
        QFETCH(QString, notDone);
        Installed korvane;
        korvane.put("scan.json",
                    R"({"json_format_version":[1,0],"smartctl":{"version":[7,3],"exit_status":0},
                        "devices":[{"name":"/dev/sda","type":"sat","protocol":"ATA"},
                                   {"name":"/dev/sdb","type":"sat","protocol":"ATA"}]})");
        QVERIFY(QDir().mkpath(korvane.stateDir()));
        std::optional<StateLock> other;
        if (waitingFor == "lock") {
            other.emplace(korvane.stateDir(), std::chrono::milliseconds(0));
            QCOMPARE(other->outcome(), StateLock::Outcome::Held);
        } else {
            korvane.put(waitingFor, "");
        }

        QProcess process;
        korvane.start(process, arguments + QStringList{"--time-limit", "100"});
        QVERIFY(process.waitForStarted());
        const pid_t pid = pid_t(process.processId());
        if (other)
            QTRY_VERIFY_WITH_TIMEOUT(holdsOpen(pid, korvane.stateDir() + "/lock"), 10000);
        else
            QCOMPARE(korvane.hungProcesses(1).size(), 2);

        QCOMPARE(::kill(pid, signal), 0);
        QVERIFY(process.waitForFinished(5000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 128 + signal);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(err.startsWith(QStringLiteral("Korvane: stopped by signal %1 (").arg(signal)),
                 qPrintable(err));
        QVERIFY2(err.endsWith(QStringLiteral("); %1\n").arg(notDone)), qPrintable(err));
        QCOMPARE(err.count('\n'), 1);
        QCOMPARE(process.readAllStandardOutput(), QByteArray());
        QCOMPARE(korvane.homeFiles(), QStringList{"Korvane"});
        // Nothing was asked of smartctl while the lock was held, and no drive was asked to test.
        QFile calls(korvane.caseDir() + "/calls.log");
        if (other)
            QVERIFY(!calls.exists());
        else
            QVERIFY(calls.open(QIODevice::ReadOnly) && !calls.readAll().contains(" -t "));
    }
};

QTEST_GUILESS_MAIN(ExecutableTest)
#include "executable_test.moc"
