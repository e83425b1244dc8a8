// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/units.h"
#include "common/sharedfacts.h"
#include "fakesysfs.h"
#include "processes.h"
#include "run/acceptrun.h"
#include "run/korvanerun.h"
#include "run/nameddrive.h"
#include "run/selftestrun.h"
#include "state/drivehistory.h"
#include "testfiles.h"
#include "testsupport.h"
#include "write/driveexplanation.h"
#include "write/drivereport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace korvane;
using testfiles::contentOf;

namespace {

// One machine for Korvane: a fake sysfs with the root file system on the first disk given, a
// fake-smartctl case directory, a state directory and a report directory.
class Machine {
public:
    explicit Machine(const QStringList& disks) {
        QDir().mkpath(caseDir());
        QDir().mkpath(reportDir());
        qputenv("FAKE_SMARTCTL_CASE", QFile::encodeName(caseDir()));
        for (const QString& disk : disks)
            sys.addDisk(disk);
        if (!disks.isEmpty()) {
            const QString first = disks.first().section(',', 0, 0);
            const QString partition = first + (first.startsWith("nvme") ? "p2" : "2");
            sys.mountRootOn(sys.addPartition(first, partition), "/dev/" + partition);
        }
        scan({});
    }

    QString caseDir() const { return dir.path() + "/case"; }
    QString reportDir() const { return dir.path() + "/reports"; }

    void scan(const QStringList& entries) {
        QJsonArray devices;
        for (const QString& entry : entries)
            devices.append(QJsonObject{{"name", entry.section(' ', 0, 0)},
                                       {"info_name", entry.section(' ', 0, 0)},
                                       {"type", entry.section(' ', 1)},
                                       {"protocol", entry.contains("nvme") ? "NVMe" : "ATA"}});
        QJsonObject json{
            {"json_format_version", QJsonArray{1, 0}},
            {"smartctl", QJsonObject{{"version", QJsonArray{7, 3}}, {"exit_status", 0}}}};
        if (!devices.isEmpty())
            json.insert("devices", devices);
        put("scan.json", QJsonDocument(json).toJson());
    }
    void drive(const QString& name, const QString& fixtureName, int exitStatus = 0) {
        put(name + ".json", fixtureBytes(fixtureName));
        put(name + ".exit", QByteArray::number(exitStatus));
    }
    void driveJson(const QString& name, const QJsonObject& json) {
        put(name + ".json", QJsonDocument(json).toJson());
    }
    void put(const QString& file, const QByteArray& content) {
        QFile f(caseDir() + '/' + file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    void remove(const QString& file) { QFile::remove(caseDir() + '/' + file); }

    // The smartctl calls since the last look.
    QStringList takeCalls() {
        QFile log(caseDir() + "/calls.log");
        QStringList calls;
        if (log.open(QIODevice::ReadOnly))
            calls = QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
        QFile::remove(log.fileName());
        return calls;
    }

    // The stand-in smartctl, this case's state directory and machine, as every run here uses.
    Options machineOptions() const {
        Options options;
        options.smartctl = smartctl;
        options.stateDirectory = stateDir();
        options.sysfs = sys.path();
        options.mountinfo = sys.mountinfo();
        options.lockWait = lockWait;
        return options;
    }

    RunOutcome run(qint64 now, ReportFormat format = ReportFormat::Xml, bool toFile = false,
                   int timeLimit = 60, const QString& promFile = {}) {
        Options options = machineOptions();
        options.format = format;
        options.toFile = toFile;
        options.promFile = promFile;
        options.timeLimit = std::chrono::seconds(timeLimit);
        return runKorvane(options, RunContext{now, reportDir(), std::nullopt});
    }

    RunOutcome selfTest(qint64 now, const QStringList& drives,
                        SelfTestKind kind = SelfTestKind::Short) {
        Options options = machineOptions();
        options.selfTest = kind;
        options.selfTestDrives = drives;
        return runSelfTests(options, RunContext{now, reportDir(), std::nullopt});
    }

    // Korvane -accept [--undo] DEVICE=SERIAL.
    RunOutcome accept(qint64 now, const QString& device, const QString& serial,
                      AcceptAction action = AcceptAction::Accept) {
        Options options = machineOptions();
        options.accept = action;
        options.acceptDevice = device;
        options.acceptSerial = serial;
        return runAccept(options, RunContext{now, reportDir(), std::nullopt});
    }

    // The disk's I/O counters as its kernel stat file gives them.
    void stat(const QString& disk, const QByteArray& line) { sys.setStat(disk, line); }

    QString stateDir() const { return dir.path() + "/state"; }
    QString root() const { return dir.path(); }

    QString smartctl = QStringLiteral(FAKE_SMARTCTL);
    std::optional<std::chrono::milliseconds> lockWait;

private:
    QTemporaryDir dir;
    FakeSysfs sys;
};

// The values of one tag, in report order.
QStringList values(const QByteArray& xml, const QString& tag) {
    QStringList found;
    const QString open = '<' + tag + '>';
    for (const QString& line : QString::fromUtf8(xml).split('\n')) {
        const qsizetype at = line.indexOf(open);
        if (at >= 0)
            found.append(line.mid(at + open.size()).section('<', 0, 0));
    }
    return found;
}

constexpr qint64 t0 = 1797190000;

// Every file in a directory with its content.
QMap<QString, QByteArray> contents(const QString& directory) {
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(directory).entryList(QDir::Files | QDir::Hidden)) {
        QFile file(directory + '/' + name);
        files.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : "unreadable");
    }
    return files;
}

// The state lock as another run holds it.
class HeldLock {
public:
    explicit HeldLock(const QString& path)
        : fd_(::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC)) {
        QVERIFY2(fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0, qPrintable(path));
    }
    ~HeldLock() { release(); }
    void release() {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// A fixture with one attribute's raw count changed.
QJsonObject withRawCount(QJsonObject json, int id, int count) {
    QJsonObject attributes = json.value("ata_smart_attributes").toObject();
    QJsonArray table = attributes.value("table").toArray();
    for (qsizetype i = 0; i < table.size(); ++i) {
        QJsonObject row = table.at(i).toObject();
        if (row.value("id").toInt() == id) {
            row.insert("raw", QJsonObject{{"value", count}, {"string", QString::number(count)}});
            table[i] = row;
        }
    }
    attributes.insert("table", table);
    json.insert("ata_smart_attributes", attributes);
    return json;
}

// A limit on the size of the files this process writes, while it lives: the kernel refuses a
// write past it ("File too large"), as a full disk refuses one.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &before_), 0);
        // Past the limit the kernel also sends SIGXFSZ, which would end the test.
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        QCOMPARE(::sigaction(SIGXFSZ, &ignore, &signalBefore_), 0);
        const rlimit limit{bytes, before_.rlim_max};
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        ::sigaction(SIGXFSZ, &signalBefore_, nullptr);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before_{};
    struct sigaction signalBefore_ {};
};

} // namespace

class RunTest : public QObject {
    Q_OBJECT

private slots:
    void everyDriveReadOnceRootDriveFirst() {
        Machine machine({"nvme0n1", "sda"});
        machine.scan({"/dev/sda sat", "/dev/nvme0 nvme"});
        machine.drive("sda", "sata-hdd-healthy.json");
        machine.drive("nvme0", "nvme-healthy.json");

        const RunOutcome outcome = machine.run(t0);
        QCOMPARE(outcome.status, ExitStatus::Done);
        QCOMPARE(outcome.messages, QStringList());
        QCOMPARE(values(outcome.report, "Hard_Disk_Model_ID"),
                 (QStringList{"Lumen NV1000", "Ferrum HD2000"}));
        QCOMPARE(values(outcome.report, "Hard_Disk_Number"), (QStringList{"0", "1"}));
        // The scan comes first; the drives are read side by side, so their calls come in any
        // order.
        QStringList calls = machine.takeCalls();
        QCOMPARE(calls.takeFirst(), QStringLiteral("--scan-open --json"));
        calls.sort();
        QCOMPARE(calls, (QStringList{"-x --json=c -d nvme -n standby,3 /dev/nvme0",
                                     "-x --json=c -d sat -n standby,3 /dev/sda"}));
    }

    // Every drive's call starts before any ends: a stand-in smartctl answers a drive only once
    // all three drives have asked, and gives up after 10 s, past the 5 s time limit. Read one
    // after another, the first drive would time out. The slowest drive is the first: the
    // report keeps its order all the same.
    void drivesAreReadSideBySide() {
        Machine machine({"sda", "sdb", "sdc"});
        machine.scan({"/dev/sda sat", "/dev/sdb sat", "/dev/sdc sat"});
        for (const char* name : {"sda", "sdb", "sdc"})
            machine.drive(name, "sata-hdd-healthy.json");
        machine.driveJson("sdc", fixture("sata-ssd-device-statistics.json"));
        machine.put(
            "all-together-smartctl-standin",
            "#!/bin/sh\n"
            "case \" $* \" in *\" --scan-open \"*) exec \"$REAL\" \"$@\" ;; esac\n"
            "for last; do :; done\n"
            ": >\"$FAKE_SMARTCTL_CASE/started.${last##*/}\"\n"
            "n=0\n"
            "while [ \"$(ls \"$FAKE_SMARTCTL_CASE\" | grep -c '^started\\.')\" -lt 3 ]; do\n"
            "    n=$((n + 1)); [ $n -gt 200 ] && exit 99; sleep 0.05\n"
            "done\n"
            "[ \"$last\" = /dev/sda ] && sleep 0.3\n"
            "exec \"$REAL\" \"$@\"\n");
        const QString standin = machine.caseDir() + "/all-together-smartctl-standin";
        QFile::setPermissions(standin, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("REAL", FAKE_SMARTCTL);
        machine.smartctl = standin;

        const RunOutcome outcome = machine.run(t0, ReportFormat::Xml, false, 5);
        QCOMPARE(outcome.messages, QStringList());
        QCOMPARE(outcome.status, ExitStatus::Done);
        QCOMPARE(values(outcome.report, "Device"),
                 (QStringList{"/dev/sda (-d sat)", "/dev/sdb (-d sat)", "/dev/sdc (-d sat)"}));
        QCOMPARE(values(outcome.report, "Hard_Disk_Model_ID"),
                 (QStringList{"Ferrum HD2000", "Ferrum HD2000", "Stratus SSD 1T"}));
    }

    void unreadableDrive_data() {
        QTest::addColumn<QString>("setup"); // "fixture:NAME" or "marker:NAME"
        QTest::addColumn<QString>("why");
        QTest::newRow("broken JSON") << "fixture:broken-json.json"
                                     << "smartctl's answer is not JSON (unterminated string)";
        QTest::newRow("hangs") << "marker:sdb.hang"
                               << "smartctl did not answer within 1 s";
        QTest::newRow("USB stick without SMART") << "fixture:usb-stick-without-smart.json"
                                                 << "smartctl found no SMART data";
        QTest::newRow("device type unknown to smartctl")
            << ""
            << "smartctl: /dev/sdb: Unable to detect device type";
    }
    void unreadableDrive() {
        QFETCH(QString, setup);
        QFETCH(QString, why);
        Machine machine({"sda", "sdb,usb"});
        machine.scan({"/dev/sda sat"});
        machine.drive("sda", "sata-hdd-healthy.json");
        if (setup.startsWith("fixture:"))
            machine.drive("sdb", setup.mid(8), 4);
        else if (setup.startsWith("marker:"))
            machine.put(setup.mid(7), "");

        const RunOutcome outcome = machine.run(t0, ReportFormat::Xml, false, 1);
        QCOMPARE(outcome.status, ExitStatus::Done);
        QCOMPARE(outcome.messages, QStringList{"/dev/sdb could not be read: " + why});
        QCOMPARE(values(outcome.report, "Health"), (QStringList{"100 %", "? %"}));
        QCOMPARE(values(outcome.report, "Current_Temperature").last(), QStringLiteral("? °C"));
        QVERIFY(values(outcome.report, "Description").last().contains(why));
        // sdb sits behind USB: unless it hung, the tip says what USB can and cannot pass on.
        QCOMPARE(values(outcome.report, "Tip")
                     .last()
                     .startsWith("Many USB sticks and adapters do not pass health data on."),
                 !why.contains("did not answer"));
    }

    void aSleepingDrive_data() {
        QTest::addColumn<bool>("readBefore");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("read before: left asleep")
            << true
            << QStringList{"--scan-open --json", "-x --json=c -d sat -n standby,3 /dev/sda"};
        QTest::newRow("never read: woken once")
            << false
            << QStringList{"--scan-open --json", "-x --json=c -d sat -n standby,3 /dev/sda",
                           "-x --json=c -d sat /dev/sda"};
    }
    void aSleepingDrive() {
        QFETCH(bool, readBefore);
        Machine machine({"sda"});
        machine.scan({"/dev/sda sat"});
        machine.drive("sda", "sata-hdd-pending-reallocated.json");
        if (readBefore)
            machine.run(t0 - 3600);
        machine.takeCalls();
        machine.put("sda.asleep", "");

        const RunOutcome outcome = machine.run(t0);
        QTEST(machine.takeCalls(), "calls");
        QCOMPARE(outcome.status, ExitStatus::Done);
        QCOMPARE(values(outcome.report, "Health"), QStringList{"42 %"});
        const QString description = values(outcome.report, "Description").first();
        QCOMPARE(description.contains(
                     "asleep and was not woken; these values are from " +
                     QDateTime::fromSecsSinceEpoch(t0 - 3600).toString("yyyy-MM-dd HH:mm:ss")),
                 readBefore);
        // The woken drive's reading is kept, so it is not woken again.
        machine.run(t0 + 3600);
        QCOMPARE(machine.takeCalls().size(), 2);
    }

    // A hard disk nobody used since its last reading (its kernel I/O counters unchanged) is
    // not asked for an hour, so that it can spin down; then, or once it was used, it is.
    void anIdleHardDiskIsLeftAlone_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("minutesAgo"); // of the last reading
        QTest::addColumn<bool>("used");      // the counters moved since
        QTest::addColumn<bool>("asked");
        QTest::newRow("hard disk, idle, read 10 minutes ago")
            << "sata-hdd-healthy.json" << 10 << false << false;
        QTest::newRow("hard disk, idle, read 59 minutes ago")
            << "sata-hdd-healthy.json" << 59 << false << false;
        QTest::newRow("hard disk, idle, read 60 minutes ago")
            << "sata-hdd-healthy.json" << 60 << false << true;
        QTest::newRow("hard disk, used since") << "sata-hdd-healthy.json" << 10 << true << true;
        QTest::newRow("solid-state drive, idle")
            << "sata-ssd-device-statistics.json" << 10 << false << true;
        // Testing itself at its last reading (a test started by other means): busy, not idle.
        QTest::newRow("hard disk testing itself, no reads counted")
            << "sata-hdd-selftest-running.json" << 10 << false << true;
    }
    void anIdleHardDiskIsLeftAlone() {
        QFETCH(QString, fixture);
        QFETCH(int, minutesAgo);
        QFETCH(bool, used);
        QFETCH(bool, asked);
        Machine machine({"sda"});
        machine.scan({"/dev/sda sat"});
        machine.drive("sda", fixture);
        machine.stat("sda", "3210 12 51234 400 2200 310 88000 900 0 1500 1300");
        const qint64 readAt = t0 - 60 * minutesAgo;
        QCOMPARE(machine.run(readAt).status, ExitStatus::Done);
        machine.takeCalls();
        if (used)
            machine.stat("sda", "3226 12 51362 404 2200 310 88000 900 0 1504 1304");

        const RunOutcome outcome = machine.run(t0);
        QCOMPARE(outcome.status, ExitStatus::Done);
        const QStringList driveCalls = machine.takeCalls().filter("/dev/sda");
        QCOMPARE(driveCalls.isEmpty(), !asked);
        const QString note = "The drive is idle and was not asked, so that it can spin down; "
                             "these values are from " +
                             QDateTime::fromSecsSinceEpoch(readAt).toString("yyyy-MM-dd HH:mm:ss");
        const QString description = values(outcome.report, "Description").first();
        QVERIFY2(description.contains(note) == !asked, qPrintable(description));
        // A drive testing itself is never called idle.
        QVERIFY2(!(description.contains("idle") && description.contains("is running")),
                 qPrintable(description));
        QCOMPARE(
            values(outcome.report, "Reading_Time").first(),
            QDateTime::fromSecsSinceEpoch(asked ? t0 : readAt).toString("yyyy-MM-dd HH:mm:ss"));
        // The HTML run right after says the same; an hour after the reading the disk is asked.
        const RunOutcome html = machine.run(t0 + 5, ReportFormat::Html);
        QCOMPARE(html.report.contains(note.toUtf8()), !asked);
        if (!asked) {
            machine.takeCalls();
            machine.run(readAt + 3600);
            QCOMPARE(machine.takeCalls().filter("/dev/sda").size(), 1);
        }
    }

    // The window asks for the XML and then the HTML report; one cycle reads each drive once.
    void aFreshReadingIsUsedAgain() {
        Machine machine({"sda"});
        machine.scan({"/dev/sda sat"});
        machine.drive("sda", "sata-hdd-healthy.json");
        const RunOutcome xml = machine.run(t0);
        machine.takeCalls();

        const RunOutcome html = machine.run(t0 + 5, ReportFormat::Html);
        QCOMPARE(machine.takeCalls(), QStringList());
        QCOMPARE(html.status, ExitStatus::Done);
        QVERIFY(html.report.contains("<td bgcolor=#beffbe>100 %</td>"));

        machine.run(t0 + 30);
        QCOMPARE(machine.takeCalls().size(), 2);
    }

    // The 30 s count from the end of a run: a drive that used up its time limit is not waited
    // for again by the next run of the same cycle.
    void aHungDriveIsWaitedForOncePerCycle() {
        Machine machine({"sda"});
        machine.scan({"/dev/sda sat"});
        machine.put("sda.hang", "");
        machine.run(t0, ReportFormat::Xml, false, 1);
        QCOMPARE(machine.takeCalls().size(), 2);
        // The call given up is killed with the child it started.
        const QList<pid_t> hung = hungPids(machine.caseDir());
        QCOMPARE(hung.size(), 2);
        for (const pid_t pid : hung)
            QVERIFY(!isRunning(pid));

        const RunOutcome html = machine.run(t0 + 30, ReportFormat::Html, false, 1);
        QCOMPARE(machine.takeCalls(), QStringList());
        QCOMPARE(html.status, ExitStatus::Done);
    }

    // NVMe drives keep no lifetime maximum: Korvane remembers the highest it has seen.
    // A hard disk whose pending sectors grow over three runs: the full report says by how much
    // since the first reading kept, and when each change came.
    void growingCountersAreTracedInTheFullReport() {
        Machine machine({"sda"});
        machine.scan({"/dev/sda sat"});
        const QJsonObject json = fixture("sata-hdd-pending-reallocated.json");
        const qint64 times[] = {t0, t0 + 3600, t0 + 7200};
        const int pending[] = {2, 4, 8};
        for (int i = 0; i < 3; ++i) {
            machine.driveJson("sda", withRawCount(json, 197, pending[i]));
            QCOMPARE(machine.run(times[i]).status, ExitStatus::Done);
        }
        const RunOutcome html = machine.run(t0 + 7205, ReportFormat::Html);
        QCOMPARE(html.status, ExitStatus::Done);
        const QString report = QString::fromUtf8(html.report);
        QVERIFY2(report.contains("<li>8 sectors waiting to be remapped (attribute 197, raw 8), "
                                 "6 more than on " +
                                 reportDate(t0) + "</li>"),
                 qPrintable(report));
        QVERIFY(report.contains("<li>" + reportTime(t0 + 3600).left(16) +
                                ": sectors waiting to be remapped 2 → 4</li>"));
        QVERIFY(report.contains("<li>" + reportTime(t0 + 7200).left(16) +
                                ": sectors waiting to be remapped 4 → 8</li>"));
        // The HTML run read nothing new, so the history holds the three readings only.
        QCOMPARE(report.count(": sectors waiting to be remapped"), 2);
    }

    // New errors in the drive's error log turn it yellow for a week; a steady count does not.
    void aRisingErrorLogWarnsForAWeek() {
        Machine machine({"sda"});
        machine.scan({"/dev/sda sat"});
        const auto withErrors = [](int count) {
            QJsonObject json = fixture("sata-hdd-healthy.json");
            json.insert("ata_smart_error_log",
                        QJsonObject{{"extended", QJsonObject{{"revision", 1}, {"count", count}}}});
            return json;
        };
        const auto tip = [&machine](qint64 now) {
            const RunOutcome outcome = machine.run(now);
            return values(outcome.report, "Description").first() + " | " +
                   values(outcome.report, "Tip").first();
        };
        machine.driveJson("sda", withErrors(2));
        QCOMPARE(tip(t0), "The drive has logged 2 errors since it was made. | No action needed.");
        machine.driveJson("sda", withErrors(5));
        const QString rise = tip(t0 + 600);
        QVERIFY2(rise.startsWith("The drive reported 3 errors to the computer since " +
                                 reportDate(t0) +
                                 ": back up your data and check its cable. | Back up your data"),
                 qPrintable(rise));
        QVERIFY(tip(t0 + 6 * 86400).startsWith("The drive reported 3 errors"));
        // A week on, the count a week before is the raised one.
        QCOMPARE(tip(t0 + 8 * 86400),
                 "The drive has logged 5 errors since it was made. | No action needed.");
    }

    // -selftest over every drive: each that can is asked once, with -n standby so that a
    // sleeping drive is never woken; one testing already is left alone; one that cannot test
    // itself is named with the reason. The drives are not the user's choice, so the status is 0.
    void selfTestsStartedOnEveryDrive() {
        Machine machine({"sda", "sdb", "sdc"});
        machine.scan({"/dev/sda sat", "/dev/sdb sat", "/dev/sdc sat", "/dev/nvme0 nvme"});
        machine.drive("sda", "sata-hdd-selftest-read-failure.json");
        machine.drive("sdb", "sata-hdd-selftest-running.json");
        machine.drive("sdc", "sata-hdd-healthy.json");
        machine.put("sdc.asleep", "");
        machine.drive("nvme0", "nvme-healthy.json");
        const RunOutcome outcome = machine.selfTest(t0, {});
        QCOMPARE(outcome.status, ExitStatus::Done);
        const QStringList lines = QString::fromUtf8(outcome.report).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines,
                 (QStringList{"/dev/sda (Ferrum HD2000, FHD2K00F7): short self-test started; it "
                              "should end at about " +
                                  reportTime(t0 + 120) + " (in 2 minutes).",
                              "/dev/sdb (Ferrum HD2000, FHD2K00R6): left alone: it is testing "
                              "itself already (about 60 % left)."}));
        // Why not, on standard error.
        QCOMPARE(outcome.messages,
                 (QStringList{"/dev/sdc: no test started: it sleeps, and is not woken.",
                              "/dev/nvme0 (Lumen NV1000, LNV1K0E5): no test started: this "
                              "smartctl cannot start an NVMe drive's self-test."}));
        const QStringList calls = machine.takeCalls();
        QCOMPARE(calls.filter(" -t ").size(), 1);
        QVERIFY(calls.contains("--json=c -t short -d sat -n standby,3 /dev/sda"));
        // Each device's path reaches smartctl as an argument of its own, and every drive call
        // lets a sleeping drive sleep.
        for (const QString& call : calls.filter("/dev/sd"))
            QVERIFY2(call.contains("-n standby,3 /dev/sd"), qPrintable(call));
    }

    void selfTestOfNamedDrives_data() {
        QTest::addColumn<QStringList>("drives");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said"); // the report's only line, or the one message
        QTest::addColumn<bool>("started");
        QTest::newRow("the drive the report showed")
            << QStringList{"/dev/sda=FHD2K00F7"} << int(SelfTestKind::Short) << 0
            << "/dev/sda (Ferrum HD2000, FHD2K00F7): short self-test started; it should end at "
               "about " +
                   reportTime(t0 + 120) + " (in 2 minutes)."
            << true;
        QTest::newRow("an extended test, by device alone")
            << QStringList{"/dev/sda"} << int(SelfTestKind::Long) << 0
            << "/dev/sda (Ferrum HD2000, FHD2K00F7): extended self-test started; it should end "
               "at about " +
                   reportTime(t0 + 214 * 60) + " (in 214 minutes)."
            << true;
        QTest::newRow("a drive swapped since the report")
            << QStringList{"/dev/sda=FHD2K00A1"} << int(SelfTestKind::Short) << 2
            << "/dev/sda is not the drive the report showed there (serial FHD2K00A1, now "
               "FHD2K00F7): no test started"
            << false;
        QTest::newRow("a swapped drive stops the others too")
            << QStringList{"/dev/sdb", "/dev/sda=FHD2K00A1"} << int(SelfTestKind::Short) << 2
            << "/dev/sda is not the drive the report showed there (serial FHD2K00A1, now "
               "FHD2K00F7): no test started"
            << false;
        QTest::newRow("a name with a control character, shown escaped")
            << QStringList{"/dev/sda\x01"} << int(SelfTestKind::Short) << 2
            << "no drive /dev/sda\\x01 on this machine; no test started" << false;
        QTest::newRow("no such drive")
            << QStringList{"/dev/sdz"} << int(SelfTestKind::Short) << 2
            << "no drive /dev/sdz on this machine; no test started" << false;
        QTest::newRow("a drive that cannot test itself")
            << QStringList{"/dev/sdb"} << int(SelfTestKind::Short) << 1
            << "/dev/sdb (Flashy Stick 32G): no test started: it gives no SMART data (a USB "
               "stick or a USB bridge)."
            << false;
    }
    void selfTestOfNamedDrives() {
        QFETCH(QStringList, drives);
        QFETCH(int, kind);
        QFETCH(int, status);
        QFETCH(QString, said);
        QFETCH(bool, started);
        Machine machine({"sda", "sdb,usb"});
        machine.scan({"/dev/sda sat", "/dev/sdb sat"});
        machine.drive("sda", "sata-hdd-selftest-read-failure.json");
        machine.drive("sdb", "usb-stick-without-smart.json");
        const RunOutcome outcome = machine.selfTest(t0, drives, SelfTestKind(kind));
        QCOMPARE(int(outcome.status), status);
        if (started) {
            QCOMPARE(QString::fromUtf8(outcome.report), said + '\n');
            QVERIFY(outcome.messages.isEmpty());
        } else {
            QCOMPARE(outcome.messages, QStringList{said});
            QVERIFY(outcome.report.trimmed().isEmpty());
        }
        QCOMPARE(machine.takeCalls().filter(" -t ").size(), started ? 1 : 0);
    }

    // The self-test run takes the state lock like every run: while another holds it, it waits,
    // then gives up having asked no drive anything.
    void selfTestTakesTheStateLock() {
        Machine machine({"sda"});
        machine.scan({"/dev/sda sat"});
        machine.drive("sda", "sata-hdd-selftest-read-failure.json");
        machine.run(t0 - 3600);
        machine.takeCalls();
        HeldLock other(machine.stateDir() + "/lock");
        machine.lockWait = std::chrono::milliseconds(200);
        const RunOutcome outcome = machine.selfTest(t0, {"/dev/sda"});
        QCOMPARE(outcome.status, ExitStatus::NothingWritten);
        QCOMPARE(outcome.messages.size(), 1);
        QVERIFY2(outcome.messages.first().contains("another Korvane run has held"),
                 qPrintable(outcome.messages.first()));
        QCOMPARE(machine.takeCalls(), QStringList());
    }

    // An accepted warning, then the drive as it is later: it stays green while every accepted
    // value holds or falls; a rise, or a warning of another kind, makes it yellow again; undone,
    // it warns as before. The verdict is read from the metrics, the same as the report's colour.
    void acceptedWarningsJudged_data() {
        QTest::addColumn<int>("reallocatedLater");
        QTest::addColumn<int>("pendingLater");
        QTest::addColumn<bool>("undone");
        QTest::addColumn<int>("verdict");
        QTest::addColumn<QString>("description");
        const QString date = reportDate(t0);
        QTest::newRow("accepted and stable")
            << 8 << 0 << false << 0
            << "8 sectors were remapped already, accepted on " + date + "; a rise warns again.";
        QTest::newRow("accepted and fewer")
            << 7 << 0 << false << 0
            << "7 sectors were remapped already, accepted on " + date + "; a rise warns again.";
        QTest::newRow("accepted, then risen")
            << 9 << 0 << false << 1
            << "9 sectors were remapped already. It got worse since it was accepted on " + date +
                   ".";
        QTest::newRow("a new warning of another kind")
            << 8 << 2 << false << 1
            << "2 sectors are waiting to be remapped; 8 were remapped already.";
        QTest::newRow("undone") << 8 << 0 << true << 1 << "8 sectors were remapped already.";
    }
    void acceptedWarningsJudged() {
        QFETCH(int, reallocatedLater);
        QFETCH(int, pendingLater);
        QFETCH(bool, undone);
        QFETCH(int, verdict);
        QFETCH(QString, description);
        Machine machine({"sda"});
        machine.scan({"/dev/sda sat"});
        const QJsonObject healthy = fixture("sata-hdd-healthy.json");
        machine.driveJson("sda", withRawCount(healthy, 5, 8));
        const RunOutcome before = machine.run(t0 - 600);
        QCOMPARE(values(before.report, "Description"),
                 QStringList{"8 sectors were remapped already."});

        const RunOutcome accepted = machine.accept(t0, "/dev/sda", "FHD2K00A1");
        QCOMPARE(accepted.status, ExitStatus::Done);
        QCOMPARE(QString::fromUtf8(accepted.report),
                 "/dev/sda (Ferrum HD2000, FHD2K00A1): accepted on " + reportDate(t0) +
                     ": 8 sectors were remapped already. A rise warns again.\n");
        QCOMPARE(accepted.messages, QStringList());
        // Kept as every state file is: root's alone.
        struct stat file;
        QCOMPARE(::stat(QFile::encodeName(machine.stateDir() + "/accepted-warnings.json"), &file),
                 0);
        QCOMPARE(file.st_mode & 0777, 0600u);
        if (undone) {
            const RunOutcome undo =
                machine.accept(t0 + 60, "/dev/sda", "FHD2K00A1", AcceptAction::Undo);
            QCOMPARE(undo.status, ExitStatus::Done);
            QCOMPARE(QString::fromUtf8(undo.report),
                     "/dev/sda (FHD2K00A1): the accepted warnings are forgotten; they warn "
                     "again.\n");
        }

        machine.driveJson(
            "sda", withRawCount(withRawCount(healthy, 5, reallocatedLater), 197, pendingLater));
        const RunOutcome later = machine.run(t0 + 3600);
        QCOMPARE(values(later.report, "Description"), QStringList{description});
        const QString metrics =
            QString::fromUtf8(machine.run(t0 + 3610, ReportFormat::Prometheus).report);
        QVERIFY2(metrics.contains(QRegularExpression("\\nkorvane_drive_verdict\\{[^}]*\\} " +
                                                     QString::number(verdict) + "\\n")),
                 qPrintable(metrics));
        // The condition keeps its figure: the bar still shows the risk.
        if (reallocatedLater == 8 && pendingLater == 0)
            QCOMPARE(values(later.report, "Health"), values(before.report, "Health"));
        // The full report shows the acceptance: when, and the value then and now.
        const QString html = QString::fromUtf8(machine.run(t0 + 3620, ReportFormat::Html).report);
        const QString row = QStringLiteral("<td>sectors remapped</td><td class=\"number\">8</td>"
                                           "<td class=\"number\">%1</td></tr>")
                                .arg(reallocatedLater);
        QCOMPARE(html.contains("<h3>Accepted warnings</h3>\n<p>Accepted on " + reportDate(t0) +
                               ": 8 sectors were remapped already.</p>"),
                 !undone);
        QCOMPARE(html.contains(row), !undone);
        QCOMPARE(html.contains("<tr class=\"counts\">" + row), !undone && reallocatedLater > 8);

        // Accepting again judges the drive as the report just did, the acceptance kept
        // included: green there is nothing to accept, yellow is accepted anew.
        const RunOutcome again = machine.accept(t0 + 3700, "/dev/sda", "FHD2K00A1");
        QCOMPARE(again.status, verdict == 0 ? ExitStatus::NothingWritten : ExitStatus::Done);
        if (verdict == 0)
            QCOMPARE(again.messages, QStringList{"/dev/sda (Ferrum HD2000, FHD2K00A1): nothing "
                                                 "accepted: the drive shows no warning"});
    }

    // What cannot be accepted is refused with the reason, and nothing is kept.
    void acceptRefused_data() {
        QTest::addColumn<QString>("fixtureName");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("message");
        QTest::newRow("critical")
            << "sata-hdd-selftest-read-failure.json"
            << "/dev/sda"
            << "FHD2K00F7" << int(AcceptAction::Accept)
            << "/dev/sda (Ferrum HD2000, FHD2K00F7): nothing accepted: a critical finding cannot "
               "be accepted, the drive may fail: The drive's own extended self-test could not "
               "read";
        QTest::newRow("a drive swapped since the report")
            << "reallocated"
            << "/dev/sda"
            << "FHD2K00Z9" << int(AcceptAction::Accept)
            << "/dev/sda is not the drive the report showed there (serial FHD2K00Z9, now "
               "FHD2K00A1): nothing accepted";
        QTest::newRow("no warning") << "sata-hdd-healthy.json"
                                    << "/dev/sda"
                                    << "FHD2K00A1" << int(AcceptAction::Accept)
                                    << "/dev/sda (Ferrum HD2000, FHD2K00A1): nothing accepted: "
                                       "the drive shows no warning";
        // Accepted warnings are kept under the serial number: a drive that reports none is not
        // the drive the report showed with one, as for -selftest.
        QTest::newRow("a drive without a serial number")
            << "reallocated, no serial"
            << "/dev/sda"
            << "FHD2K00A1" << int(AcceptAction::Accept)
            << "/dev/sda is not the drive the report showed there (serial FHD2K00A1, now none): "
               "nothing accepted";
        QTest::newRow("no such drive") << "reallocated"
                                       << "/dev/sdz"
                                       << "FHD2K00A1" << int(AcceptAction::Accept)
                                       << "no drive /dev/sdz on this machine; nothing accepted";
        QTest::newRow("undo of nothing") << "reallocated"
                                         << "/dev/sda"
                                         << "FHD2K00A1" << int(AcceptAction::Undo)
                                         << "nothing was accepted on /dev/sda (serial FHD2K00A1)";
    }
    void acceptRefused() {
        QFETCH(QString, fixtureName);
        QFETCH(QString, device);
        QFETCH(QString, serial);
        QFETCH(int, action);
        QFETCH(QString, message);
        Machine machine({"sda"});
        machine.scan({"/dev/sda sat"});
        if (fixtureName.startsWith("reallocated")) {
            QJsonObject json = withRawCount(fixture("sata-hdd-healthy.json"), 5, 8);
            if (fixtureName.endsWith("no serial"))
                json.remove("serial_number");
            machine.driveJson("sda", json);
        } else {
            machine.drive("sda", fixtureName);
        }
        const RunOutcome outcome = machine.accept(t0, device, serial, AcceptAction(action));
        QCOMPARE(outcome.status, ExitStatus::NothingWritten);
        QCOMPARE(outcome.messages.size(), 1);
        QVERIFY2(outcome.messages.first().startsWith(message),
                 qPrintable(outcome.messages.first()));
        QVERIFY(outcome.report.isEmpty());
        QVERIFY(!QFile::exists(machine.stateDir() + "/accepted-warnings.json"));
    }

    // Accepting takes the state lock like every run: while another holds it, it waits, then gives
    // up having asked no drive and kept nothing.
    void acceptTakesTheStateLock() {
        Machine machine({"sda"});
        machine.scan({"/dev/sda sat"});
        machine.driveJson("sda", withRawCount(fixture("sata-hdd-healthy.json"), 5, 8));
        machine.run(t0 - 3600);
        machine.takeCalls();
        HeldLock other(machine.stateDir() + "/lock");
        machine.lockWait = std::chrono::milliseconds(200);
        const RunOutcome outcome = machine.accept(t0, "/dev/sda", "FHD2K00A1");
        QCOMPARE(outcome.status, ExitStatus::NothingWritten);
        QVERIFY2(outcome.messages.value(0).contains("another Korvane run has held"),
                 qPrintable(outcome.messages.value(0)));
        QCOMPARE(machine.takeCalls(), QStringList());
        QVERIFY(!QFile::exists(machine.stateDir() + "/accepted-warnings.json"));
    }

    // A hard disk that tests itself looks idle to the kernel; it is read again once its test
    // should have ended, and the report says while it runs which test Korvane started.
    void aTestingDiskIsReadAgainAfterItsTest() {
        Machine machine({"sda"});
        machine.scan({"/dev/sda sat"});
        machine.drive("sda", "sata-hdd-healthy.json");
        machine.stat("sda", "3210 12 51234 400 2200 310 88000 900 0 1500 1300");
        QCOMPARE(machine.run(t0 - 600).status, ExitStatus::Done);
        machine.drive("sda", "sata-hdd-selftest-read-failure.json");
        QCOMPARE(machine.selfTest(t0 - 300, {"/dev/sda"}).status, ExitStatus::Done);
        machine.takeCalls();
        // Testing: the drive says so, and the report names the test Korvane started.
        machine.drive("sda", "sata-hdd-selftest-running.json");
        const RunOutcome during = machine.run(t0 - 240);
        QCOMPARE(machine.takeCalls().filter("/dev/sda").size(), 1);
        QCOMPARE(values(during.report, "Description").first(),
                 "A short self-test is running; about 60 % is left.");
        // After its expected end: read once more, though the disk still looks idle.
        machine.drive("sda", "sata-hdd-selftest-read-failure.json");
        const RunOutcome after = machine.run(t0 - 120);
        QCOMPARE(machine.takeCalls().filter("/dev/sda").size(), 1);
        QVERIFY(values(after.report, "Description")
                    .first()
                    .startsWith("The drive's own extended self-test could not read part of it"));
        // Then the idle rule holds again.
        machine.run(t0);
        QCOMPARE(machine.takeCalls().filter("/dev/sda").size(), 0);
    }

    // Right after a test is started the readings of a moment ago are used again: the reports
    // say that a test was started, when, and when it should end, not that none was logged.
    void aTestJustStartedIsTold() {
        Machine machine({"sda"});
        machine.scan({"/dev/sda sat"});
        // A disk that can test itself and has logged no test yet.
        QJsonObject json = fixture("sata-hdd-selftest-read-failure.json");
        json.remove("ata_smart_self_test_log");
        machine.driveJson("sda", json);
        QCOMPARE(machine.run(t0 - 10).status, ExitStatus::Done);
        QCOMPARE(machine.selfTest(t0 - 5, {"/dev/sda"}).status, ExitStatus::Done);
        machine.takeCalls();
        const QString told = "A short self-test was started at " + reportMinute(t0 - 5) +
                             "; it should end at about " + reportMinute(t0 - 5 + 120) +
                             ". These values are from before it; the first reading after its "
                             "end gives its result.";
        const RunOutcome xml = machine.run(t0);
        QCOMPARE(machine.takeCalls(), QStringList()); // the readings of a moment ago
        QVERIFY2(values(xml.report, "Description").first().contains(told),
                 qPrintable(values(xml.report, "Description").first()));
        const QString html = QString::fromUtf8(machine.run(t0 + 1, ReportFormat::Html).report);
        QVERIFY2(html.contains("<p>" + told + "</p>"), qPrintable(html));
        QVERIFY(!html.contains("The drive has logged no self-test."));
        // Once the test should have ended, a fresh reading tells its result instead.
        const RunOutcome later = machine.run(t0 + 300);
        QCOMPARE(machine.takeCalls().filter("/dev/sda").size(), 1);
        QVERIFY(!values(later.report, "Description").first().contains("was started"));
    }

    // A drive that gives no length for its test: a short one is taken to end after the minutes
    // the window waits too, an extended one after an hour; until then an idle disk is read.
    void aTestOfUnknownLengthIsReadAgainAtTheSharedTime_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("minutes"); // after which the idle rule holds again
        QTest::newRow("short") << int(SelfTestKind::Short) << shared::shortTestMinutesNotGiven;
        QTest::newRow("extended") << int(SelfTestKind::Long) << shared::extendedTestMinutesNotGiven;
    }
    void aTestOfUnknownLengthIsReadAgainAtTheSharedTime() {
        QFETCH(int, kind);
        QFETCH(int, minutes);
        QCOMPARE(shared::expectedTestMinutes(std::nullopt, kind == int(SelfTestKind::Long)),
                 minutes);
        QCOMPARE(shared::expectedTestMinutes(7, kind == int(SelfTestKind::Long)), 7);
        Machine machine({"sda"});
        machine.scan({"/dev/sda sat"});
        QJsonObject json =
            QJsonDocument::fromJson(fixtureBytes("sata-hdd-selftest-read-failure.json")).object();
        QJsonObject smartData = json.value("ata_smart_data").toObject();
        QJsonObject selfTest = smartData.value("self_test").toObject();
        selfTest.remove("polling_minutes");
        smartData.insert("self_test", selfTest);
        json.insert("ata_smart_data", smartData);
        machine.driveJson("sda", json);
        machine.stat("sda", "3210 12 51234 400 2200 310 88000 900 0 1500 1300");
        QCOMPARE(machine.run(t0 - 600).status, ExitStatus::Done);
        const RunOutcome started = machine.selfTest(t0, {"/dev/sda"}, SelfTestKind(kind));
        QVERIFY2(started.report.contains("the drive does not say how long it takes"),
                 started.report.constData());
        machine.takeCalls();
        // Read before the expected end, though idle; a reading after it shows the result...
        machine.run(t0 + 60 * minutes - 30);
        QCOMPARE(machine.takeCalls().filter("/dev/sda").size(), 1);
        machine.run(t0 + 60 * minutes + 30);
        QCOMPARE(machine.takeCalls().filter("/dev/sda").size(), 1);
        // ...and then the idle disk is left alone again.
        machine.run(t0 + 60 * minutes + 90);
        QCOMPARE(machine.takeCalls().filter("/dev/sda").size(), 0);
    }

    // A damaged history, or one in an older form (text, kept by versions before), is set aside
    // with one line of warning and a new one begins; the run and its report go on.
    void aHistoryKorvaneCannotReadFailsNoRun_data() {
        QTest::addColumn<QString>("nameEnd");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("damaged") << ".bin" << QByteArray("\x89PNG not a history");
        QTest::newRow("an older form, in text")
            << ".txt"
            << QByteArray("korvane-history 4 serial-FHD2K00A1\n"
                          "1796169600 40 40 40 1500000 90 90 90 100 2 - 1 - - - - - - - - - - -\n");
    }
    void aHistoryKorvaneCannotReadFailsNoRun() {
        QFETCH(QString, nameEnd);
        QFETCH(QByteArray, content);
        Machine machine({"sda"});
        machine.scan({"/dev/sda sat"});
        machine.drive("sda", "sata-hdd-healthy.json");
        QCOMPARE(machine.run(t0).status, ExitStatus::Done);
        const QString state = machine.stateDir();
        const QStringList histories = QDir(state).entryList({"history-*.bin"});
        QCOMPARE(histories.size(), 1);
        const QString kept = state + '/' + histories.first();
        const QString key = histories.first().mid(8, histories.first().size() - 12);
        QVERIFY(QFile::remove(kept));
        const QString unread = state + "/history-" + key + nameEnd;
        testfiles::writeFile(unread, content);

        const RunOutcome outcome = machine.run(t0 + 600);
        QCOMPARE(outcome.status, ExitStatus::Done);
        QVERIFY(outcome.report.contains("<Health>"));
        QCOMPARE(outcome.messages.size(), 1);
        QVERIFY2(outcome.messages.first().contains("set aside as " + unread + ".broken"),
                 qPrintable(outcome.messages.first()));
        QCOMPARE(testfiles::contentOf(unread + ".broken"), content);
        // The header and the new reading.
        QFile file(kept);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const std::optional<DriveHistory> history = DriveHistory::parse(file.readAll(), key);
        QVERIFY(history);
        QCOMPARE(history->points().size(), 1);
        QCOMPARE(machine.run(t0 + 1200).messages, QStringList());
    }

    // One run with the clock 9 hours ahead (a hardware clock that keeps local time, before time
    // sync), then twelve with the right clock: each of them adds its reading, the one ahead is
    // set aside beside the history with one line saying so, and nothing else is lost.
    void aWrongClockLosesNoHistory() {
        Machine machine({"nvme0n1"});
        machine.scan({"/dev/nvme0 nvme"});
        machine.drive("nvme0", "nvme-healthy.json");
        for (int i = 0; i < 4; ++i)
            QCOMPARE(machine.run(t0 + i * 300).messages, QStringList());
        QCOMPARE(machine.run(t0 + 4 * 300 + 9 * 3600).messages, QStringList());
        const QStringList histories = QDir(machine.stateDir()).entryList({"history-*.bin"});
        QCOMPARE(histories.size(), 1);
        const QString file = machine.stateDir() + '/' + histories.first();
        const QString key = histories.first().mid(8, histories.first().size() - 12);

        for (int i = 5; i < 17; ++i) {
            const RunOutcome outcome = machine.run(t0 + i * 300);
            QCOMPARE(outcome.status, ExitStatus::Done);
            if (i > 5) {
                QCOMPARE(outcome.messages, QStringList());
                continue;
            }
            QCOMPARE(outcome.messages.size(), 1);
            QVERIFY2(outcome.messages.first().startsWith("1 point(s) of the history " + key) &&
                         outcome.messages.first().endsWith("set aside in " + file +
                                                           ".future, the history goes on from "
                                                           "this reading"),
                     qPrintable(outcome.messages.first()));
        }
        const std::optional<DriveHistory> kept = DriveHistory::parse(contentOf(file), key);
        QVERIFY(kept);
        QCOMPARE(kept->points().size(), 16);
        QCOMPARE(kept->points().constLast().time, t0 + 16 * 300);
        const std::optional<DriveHistory> aside =
            DriveHistory::parse(contentOf(file + ".future"), key);
        QVERIFY(aside);
        QCOMPARE(aside->points().size(), 1);
        QCOMPARE(aside->points().first().time, t0 + 4 * 300 + 9 * 3600);
    }

    // The histories a run keeps are held to their budget by the room they take: a list grown
    // for more points than it holds counts at its full size. A history handed back frees its
    // room for the next.
    void readHistoriesCountTheRoomTheyTake() {
        const qsizetype room = ReadHistories::mostBytes / qsizetype(sizeof(HistoryPoint));
        QList<HistoryPoint> roomy;
        roomy.reserve(room / 2 + 1);
        roomy.append(HistoryPoint::reading(t0, 40, 100, 100, 0, {}));
        ReadHistories histories;
        QVERIFY(histories.keep("serial-A", DriveHistory(roomy)));
        QVERIFY(!histories.keep("serial-B", DriveHistory(roomy)));
        QCOMPARE(histories.take("serial-A")->points(), roomy);
        QVERIFY(!histories.take("serial-A"));
        QVERIFY(histories.keep("serial-B", DriveHistory(roomy)));
    }

    // The state directory full (a small file system of its own, filled): the report is still
    // written, the run ends with the status that says the readings were not kept, and the
    // report says so for the window. Once there is room again, the readings are kept.
    void aFullStateFolderIsTold() {
        if (::geteuid() != 0)
            QSKIP("mounting a small file system needs root");
        // The mount is this test's own: it goes when the test ends, however it ends.
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            QSKIP("no mount namespace of its own here");
        Machine machine({"nvme0n1"});
        machine.scan({"/dev/nvme0 nvme"});
        machine.drive("nvme0", "nvme-healthy.json");
        const QByteArray state = QFile::encodeName(machine.stateDir());
        QVERIFY(QDir().mkpath(machine.stateDir()));
        QCOMPARE(::mount("tmpfs", state.constData(), "tmpfs", 0, "size=64k,mode=0700"), 0);
        const struct Unmount {
            QByteArray path;
            ~Unmount() { ::umount(path.constData()); }
        } unmount{state};
        QCOMPARE(machine.run(t0).status, ExitStatus::Done);
        QFile filler(machine.stateDir() + "/filler");
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        filler.close();

        const RunOutcome full = machine.run(t0 + 300, ReportFormat::Xml, true);
        QCOMPARE(full.status, ExitStatus::ReadingsNotKept);
        QCOMPARE(full.messages.size(), 1);
        QVERIFY2(full.messages.first().startsWith("this run's readings were not kept: ") &&
                     full.messages.first().endsWith("No space left on device"),
                 qPrintable(full.messages.first()));
        const QByteArray report = contentOf(machine.reportDir() + "/report.xml");
        QCOMPARE(values(report, "Hard_Disk_Model_ID").size(), 1);
        QCOMPARE(values(report, "Readings_Not_Kept").size(), 1);
        QVERIFY(values(report, "Readings_Not_Kept").first().endsWith("No space left on device"));
        // Nothing half-written is left behind in the full folder.
        QCOMPARE(QDir(machine.stateDir()).entryList(QDir::Files | QDir::Hidden).filter(".tmp"),
                 QStringList());

        QVERIFY(filler.remove());
        const RunOutcome room = machine.run(t0 + 600, ReportFormat::Xml, true);
        QCOMPARE(room.status, ExitStatus::Done);
        QVERIFY(
            values(contentOf(machine.reportDir() + "/report.xml"), "Readings_Not_Kept").isEmpty());
    }

    // A run killed between creating a new file and renaming it (SIGKILL, a power cut) leaves
    // it behind. The next run clears such leftovers from the state directory and from the
    // folders it writes into; a file just made (another run's, this moment) and files of other
    // names stay.
    void aKilledRunsLeftoversAreCleared() {
        Machine machine({"nvme0n1"});
        machine.scan({"/dev/nvme0 nvme"});
        machine.drive("nvme0", "nvme-healthy.json");
        QCOMPARE(machine.run(t0).status, ExitStatus::Done);
        const QStringList left{".report.xml.0123456789abcdef.tmp",
                               ".history-serial-X.bin.fedcba9876543210.tmp"};
        const QStringList others{".report.xml.tmp", "notes.0123456789abcdef.tmp",
                                 ".report.xml.0123456789ABCDEF.tmp"};
        const QString fresh = ".last-run.json.00000000000000ff.tmp";
        const timespec anHourAgo{::time(nullptr) - 3600, 0};
        const timespec times[2] = {anHourAgo, anHourAgo};
        for (const QString& folder : {machine.stateDir(), machine.reportDir()}) {
            for (const QString& name : left + others + QStringList{fresh}) {
                testfiles::writeFile(folder + '/' + name, "half a file");
                if (name != fresh)
                    QCOMPARE(
                        ::utimensat(AT_FDCWD, QFile::encodeName(folder + '/' + name), times, 0), 0);
            }
        }

        QCOMPARE(machine.run(t0 + 300, ReportFormat::Xml, true).status, ExitStatus::Done);
        for (const QString& folder : {machine.stateDir(), machine.reportDir()}) {
            const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
            for (const QString& name : left)
                QVERIFY2(!files.contains(name), qPrintable(folder + '/' + name));
            for (const QString& name : others + QStringList{fresh})
                QVERIFY2(files.contains(name), qPrintable(folder + '/' + name));
        }
    }

    void theHighestNvmeTemperatureIsKept() {
        Machine machine({"nvme0n1"});
        machine.scan({"/dev/nvme0 nvme"});
        QJsonObject hot = fixture("nvme-healthy.json");
        hot["temperature"] = QJsonObject{{"current", 58}};
        machine.driveJson("nvme0", hot);
        machine.run(t0);
        machine.drive("nvme0", "nvme-healthy.json");

        const RunOutcome later = machine.run(t0 + 600);
        QCOMPARE(values(later.report, "Current_Temperature"), QStringList{"41 °C"});
        QCOMPARE(values(later.report, "Maximum_temperature_during_entire_lifespan"),
                 QStringList{"58 °C"});
    }

    // For node_exporter: the metrics replace their file as the reports do (a link planted at
    // its name is replaced, never written through), and a sleeping drive is not woken: its
    // metrics carry the time of its last reading.
    void metricsGoToTheirFile() {
        Machine machine({"sda"});
        machine.scan({"/dev/sda sat"});
        machine.drive("sda", "sata-hdd-pending-reallocated.json");
        machine.run(t0 - 3600);
        machine.put("sda.asleep", "");
        machine.takeCalls();
        const QString prom = machine.reportDir() + "/korvane.prom";
        const QString elsewhere = machine.reportDir() + "/not-for-metrics";
        machine.put("../reports/not-for-metrics", "untouched");
        QVERIFY(QFile::link(elsewhere, prom));

        const RunOutcome outcome = machine.run(t0, ReportFormat::Prometheus, false, 60, prom);
        QCOMPARE(outcome.status, ExitStatus::Done);
        QVERIFY(outcome.report.isEmpty());
        QCOMPARE(machine.takeCalls(),
                 (QStringList{"--scan-open --json", "-x --json=c -d sat -n standby,3 /dev/sda"}));
        QVERIFY(!QFileInfo(prom).isSymLink());
        QFile victim(elsewhere);
        QVERIFY(victim.open(QIODevice::ReadOnly));
        QCOMPARE(victim.readAll(), QByteArray("untouched"));
        struct stat file;
        QCOMPARE(::stat(QFile::encodeName(prom).constData(), &file), 0);
        QCOMPARE(file.st_mode & 07777, 0644u);
        QFile metrics(prom);
        QVERIFY(metrics.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(metrics.readAll());
        QVERIFY2(
            text.contains(QStringLiteral("korvane_drive_reading_timestamp_seconds{device=\"/dev/"
                                         "sda\",model=\"Ferrum HD1000\",serial=\"FHD1K00B7\","
                                         "kind=\"hdd\"} %1\n")
                              .arg(t0 - 3600)),
            qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("korvane_last_run_timestamp_seconds %1\n").arg(t0)));
    }

    // The system timer's run (--report-dir): both reports and, when node_exporter's folder is
    // there, the metrics, from one reading of the drives, each replaced whole, the runner's and
    // readable by all. A folder another user could write, or a link, is refused before any
    // drive is asked, and nothing is written: the metrics folder as the reports' (node_exporter
    // serves what is put there, and its account owns the folder above Debian's).
    void systemReports_data() {
        QTest::addColumn<QString>("folder");      // what lies at the report folder's path
        QTest::addColumn<QString>("metrics");     // what lies at the metrics folder's path
        QTest::addColumn<QStringList>("written"); // the files the run leaves, both folders
        QTest::addColumn<QString>("refusal");     // empty: the run reads the drives
        QTest::newRow("the package's folder, with node_exporter")
            << "folder 0755"
            << "folder 0755"
            << QStringList{"metrics/korvane.prom", "system/report.html", "system/report.xml"}
            << QString();
        QTest::newRow("without node_exporter: no metrics")
            << "folder 0755"
            << "nothing" << QStringList{"system/report.html", "system/report.xml"} << QString();
        QTest::newRow("the folder made on the first run")
            << "nothing"
            << "nothing" << QStringList{"system/report.html", "system/report.xml"} << QString();
        QTest::newRow("a folder every user can write")
            << "folder 0777"
            << "folder 0755" << QStringList{}
            << "the report folder ROOT/system is refused: other users can write to it (mode 0777)";
        QTest::newRow("a link to a folder")
            << "link"
            << "folder 0755" << QStringList{}
            << "the report folder ROOT/system is refused: it is a link";
        QTest::newRow("a linked metrics folder")
            << "folder 0755"
            << "link" << QStringList{}
            << "the metrics folder ROOT/metrics is refused: it is a link";
        QTest::newRow("a metrics folder every user can write")
            << "folder 0755"
            << "folder 0777" << QStringList{}
            << "the metrics folder ROOT/metrics is refused: other users can write to it (mode "
               "0777)";
    }
    void systemReports() {
        QFETCH(QString, folder);
        QFETCH(QString, metrics);
        QFETCH(QString, refusal);
        Machine machine({"sda"});
        machine.scan({"/dev/sda sat"});
        machine.drive("sda", "sata-hdd-healthy.json");
        const QString reports = machine.root() + "/system";
        const QString metricsFolder = machine.root() + "/metrics";
        for (const auto& [setup, path] : {std::pair{folder, reports}, {metrics, metricsFolder}}) {
            if (setup.startsWith("folder ")) {
                QVERIFY(QDir().mkdir(path));
                QCOMPARE(
                    ::chmod(QFile::encodeName(path).constData(), setup.mid(7).toUInt(nullptr, 8)),
                    0);
            } else if (setup == "link") {
                QVERIFY(QFile::link(machine.reportDir(), path));
            }
        }
        Options options = machine.machineOptions();
        options.reportFolder = reports;
        options.metricsFolder = metricsFolder;
        // Through sudo too, the system's reports stay root's: the user behind sudo gets none.
        const FileOwner someone{::geteuid() + 1, ::getegid() + 1};

        const RunOutcome outcome =
            runKorvane(options, RunContext{t0, machine.reportDir(), someone});
        QVERIFY(outcome.report.isEmpty());
        QStringList written;
        for (const QString sub : {"metrics", "system"})
            for (const QString& name :
                 QDir(machine.root() + '/' + sub).entryList(QDir::Files | QDir::Hidden))
                written.append(sub + '/' + name);
        QTEST(written, "written");
        QVERIFY(contents(machine.reportDir()).isEmpty()); // nothing beside the program
        if (!refusal.isEmpty()) {
            QCOMPARE(outcome.status, ExitStatus::NothingWritten);
            QCOMPARE(outcome.messages, QStringList{refusal.replace("ROOT", machine.root())});
            QCOMPARE(machine.takeCalls(), QStringList());
            return;
        }
        QCOMPARE(outcome.messages, QStringList());
        QCOMPARE(outcome.status, ExitStatus::Done);
        // One pass over the drives for all three files.
        QCOMPARE(machine.takeCalls(),
                 (QStringList{"--scan-open --json", "-x --json=c -d sat -n standby,3 /dev/sda"}));
        for (const QString& file : written) {
            struct stat info {};
            QCOMPARE(::lstat(QFile::encodeName(machine.root() + '/' + file).constData(), &info), 0);
            QVERIFY(S_ISREG(info.st_mode));
            QCOMPARE(info.st_mode & 07777, mode_t(0644));
            QCOMPARE(info.st_uid, ::geteuid());
        }
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(reports).constData(), &info), 0);
        QCOMPARE(info.st_mode & 07777, mode_t(0755));
        const auto files = contents(reports);
        QCOMPARE(values(files.value("report.xml"), "Hard_Disk_Model_ID"),
                 QStringList{"Ferrum HD2000"});
        QVERIFY(files.value("report.html").contains("Ferrum HD2000"));
        if (metrics != "nothing") {
            QVERIFY(contents(metricsFolder)
                        .value("korvane.prom")
                        .contains(QByteArray("korvane_last_run_timestamp_seconds ") +
                                  QByteArray::number(t0) + '\n'));
        } else {
            QVERIFY(!QFileInfo::exists(metricsFolder));
        }
    }

    // A report that cannot be written in full (the disk full) replaces nothing: the reports the
    // last run wrote stay whole, with no new file beside them, and the run says which report it
    // could not write. The kernel refuses the write midway through the report, past a file size
    // limit: the XML report's, or the HTML report's once the XML report was written in full.
    void aReportCutShortReplacesNothing_data() {
        QTest::addColumn<QString>("cutShort");
        QTest::newRow("the HTML report") << "report.html";
        QTest::newRow("the XML report") << "report.xml";
    }
    void aReportCutShortReplacesNothing() {
        QFETCH(QString, cutShort);
        Machine machine({"sda"});
        machine.scan({"/dev/sda sat"});
        machine.drive("sda", "sata-hdd-healthy.json");
        const QString reports = machine.root() + "/system";
        Options options = machine.machineOptions();
        options.reportFolder = reports;
        QCOMPARE(runKorvane(options, RunContext{t0, machine.reportDir(), std::nullopt}).status,
                 ExitStatus::Done);
        // Told apart from what the next run writes, which would be the same.
        for (const QString name : {"report.xml", "report.html"}) {
            const QByteArray report = contentOf(reports + '/' + name);
            testfiles::writeFile(reports + '/' + name, report + "<!-- the last run's -->\n");
        }
        const QMap<QString, QByteArray> last = contents(reports);
        const qsizetype xmlSize = last.value("report.xml").size();
        const qsizetype htmlSize = last.value("report.html").size();
        QVERIFY(2 * xmlSize < htmlSize);

        RunOutcome outcome;
        {
            // The second run uses the first one's readings again: it writes nothing but the
            // reports.
            const FileSizeLimit limit(cutShort == "report.xml" ? xmlSize / 2
                                                               : (xmlSize + htmlSize) / 2);
            outcome = runKorvane(options, RunContext{t0 + 10, machine.reportDir(), std::nullopt});
        }
        QCOMPARE(outcome.messages,
                 QStringList{
                     QStringLiteral("cannot write %1/%2: File too large").arg(reports, cutShort)});
        QCOMPARE(outcome.status, ExitStatus::NothingWritten);
        QCOMPARE(contents(reports), last);
    }

    // While smartctl reads the drive, another process moves the output folder away and puts a
    // link to a folder only root may write at its name. Every file goes into the folder as it
    // was when the run began (now moved), none through the link.
    void aFolderSwappedWhileTheDrivesAreReadIsNotFollowed_data() {
        QTest::addColumn<QString>("run");       // -r beside the program, or the system's folders
        QTest::addColumn<QString>("swapped");   // the folder swapped, under the case's directory
        QTest::addColumn<QStringList>("moved"); // what the moved folder holds after the run
        QTest::newRow("-r beside the program") << "-r"
                                               << "reports" << QStringList{"report.xml"};
        QTest::newRow("--report-dir") << "--report-dir"
                                      << "system" << QStringList{"report.html", "report.xml"};
        QTest::newRow("--metrics-dir") << "--report-dir"
                                       << "metrics" << QStringList{"korvane.prom"};
    }
    void aFolderSwappedWhileTheDrivesAreReadIsNotFollowed() {
        QFETCH(QString, run);
        QFETCH(QString, swapped);
        Machine machine({"sda"});
        machine.scan({"/dev/sda sat"});
        machine.drive("sda", "sata-hdd-healthy.json");
        const QString rootOnly = machine.root() + "/root-only";
        const QString folder = machine.root() + '/' + swapped;
        QVERIFY(QDir().mkpath(rootOnly));
        QVERIFY(QDir().mkpath(folder));
        machine.put("sda.meanwhile", QStringLiteral("mv '%1' '%1.moved' && ln -s '%2' '%1'\n")
                                         .arg(folder, rootOnly)
                                         .toUtf8());
        Options options = machine.machineOptions();
        if (run == "-r") {
            options.toFile = true;
        } else {
            options.reportFolder = machine.root() + "/system";
            options.metricsFolder = machine.root() + "/metrics";
            QVERIFY(QDir().mkpath(options.metricsFolder));
        }

        const RunOutcome outcome =
            runKorvane(options, RunContext{t0, machine.reportDir(), std::nullopt});
        QCOMPARE(outcome.messages, QStringList());
        QCOMPARE(outcome.status, ExitStatus::Done);
        QVERIFY(QFileInfo(folder).isSymLink()); // the swap happened during the run
        QCOMPARE(contents(rootOnly).keys(), QStringList());
        QTEST(contents(folder + ".moved").keys(), "moved");
    }

    // A second run waits for the first; past its limit it ends with status 2 and has read and
    // written nothing: no smartctl call, the report and the state as they were.
    void aRunWaitsForAnotherAndGivesUp() {
        Machine machine({"sda"});
        machine.scan({"/dev/sda sat"});
        machine.drive("sda", "sata-hdd-healthy.json");
        QCOMPARE(machine.run(t0 - 3600, ReportFormat::Xml, true).status, ExitStatus::Done);
        machine.takeCalls();
        const auto reports = contents(machine.reportDir());
        const auto state = contents(machine.stateDir());
        HeldLock other(machine.stateDir() + "/lock");
        machine.lockWait = std::chrono::milliseconds(300);

        QElapsedTimer clock;
        clock.start();
        const RunOutcome outcome = machine.run(t0, ReportFormat::Xml, true);
        QVERIFY(clock.elapsed() >= 300);
        QCOMPARE(outcome.status, ExitStatus::NothingWritten);
        QCOMPARE(outcome.messages,
                 QStringList{"another Korvane run has held " + machine.stateDir() +
                             "/lock for more than 0.3 s; nothing was read or written"});
        QCOMPARE(machine.takeCalls(), QStringList());
        QCOMPARE(contents(machine.reportDir()), reports);
        QCOMPARE(contents(machine.stateDir()), state);
    }

    void aRunWaitsForAnotherToFinish() {
        Machine machine({"sda"});
        machine.scan({"/dev/sda sat"});
        machine.drive("sda", "sata-hdd-healthy.json");
        machine.run(t0 - 3600);
        HeldLock other(machine.stateDir() + "/lock");
        std::thread finishing([&other] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            other.release();
        });
        QElapsedTimer clock;
        clock.start();
        const RunOutcome outcome = machine.run(t0);
        finishing.join();
        QVERIFY(clock.elapsed() >= 300);
        QCOMPARE(outcome.status, ExitStatus::Done);
        QCOMPARE(values(outcome.report, "Health"), QStringList{"100 %"});
    }

    // Only the state directory's owner can put a file at the lock's name; what is there and
    // is not the owner's own lock is refused rather than used or replaced.
    void aLockFileNotOurOwnIsRefused_data() {
        QTest::addColumn<QString>("plant");
        QTest::addColumn<QString>("message");
        QTest::newRow("a link") << "link"
                                << "cannot open the lock file";
        QTest::newRow("another user's file") << "other user"
                                             << "is not Korvane's own";
        QTest::newRow("a file others can read") << "readable"
                                                << "is not Korvane's own";
        QTest::newRow("a directory") << "directory"
                                     << "cannot open the lock file";
    }
    void aLockFileNotOurOwnIsRefused() {
        QFETCH(QString, plant);
        QFETCH(QString, message);
        Machine machine({"sda"});
        machine.scan({"/dev/sda sat"});
        machine.drive("sda", "sata-hdd-healthy.json");
        QDir().mkpath(machine.stateDir());
        const QString lock = machine.stateDir() + "/lock";
        const QByteArray path = QFile::encodeName(lock);
        if (plant == "link") {
            machine.put("../elsewhere", "");
            QVERIFY(QFile::link(machine.root() + "/elsewhere", lock));
        } else if (plant == "directory") {
            QVERIFY(QDir().mkdir(lock));
        } else {
            machine.put("../state/lock", "");
            QCOMPARE(::chmod(path.constData(), plant == "readable" ? 0644 : 0600), 0);
            if (plant == "other user") {
                if (::geteuid() != 0)
                    QSKIP("only root gives a file away");
                QCOMPARE(::chown(path.constData(), 65534, 65534), 0);
            }
        }
        const RunOutcome outcome = machine.run(t0, ReportFormat::Xml, true);
        QCOMPARE(outcome.status, ExitStatus::NothingWritten);
        QVERIFY2(outcome.messages.join('\n').contains(message),
                 qPrintable(outcome.messages.join('\n')));
        QCOMPARE(machine.takeCalls(), QStringList());
        QVERIFY(!QFile::exists(machine.reportDir() + "/report.xml"));
    }

    // A local user may open root's 0755 state directory and flock it, and hold that for ever:
    // it does not hold Korvane up, and the lock file itself the user cannot even open.
    void aUserCannotHoldRunsUp() {
        if (::geteuid() != 0)
            QSKIP("needs root to act as another user");
        Machine machine({"sda"});
        machine.scan({"/dev/sda sat"});
        machine.drive("sda", "sata-hdd-healthy.json");
        QCOMPARE(machine.run(t0 - 3600).status, ExitStatus::Done);
        for (const QString& path : {machine.root(), machine.stateDir()})
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0755), 0);
        const QByteArray stateDir = QFile::encodeName(machine.stateDir());
        const QByteArray lock = QFile::encodeName(machine.stateDir() + "/lock");

        int ready[2];
        int done[2];
        QCOMPARE(::pipe(ready), 0);
        QCOMPARE(::pipe(done), 0);
        const pid_t user = ::fork();
        if (user == 0) {
            // As nobody: lock the directory, try the lock file, and hold on until told.
            ::close(done[1]);
            char result = 'x';
            if (::setgid(65534) == 0 && ::setuid(65534) == 0) {
                const int dirFd = ::open(stateDir.constData(), O_RDONLY | O_DIRECTORY);
                const bool dirLocked = dirFd >= 0 && ::flock(dirFd, LOCK_EX | LOCK_NB) == 0;
                const bool lockOpened = ::open(lock.constData(), O_RDONLY) >= 0;
                result = dirLocked && !lockOpened ? 'y' : 'n';
            }
            [[maybe_unused]] const ssize_t w = ::write(ready[1], &result, 1);
            char byte;
            [[maybe_unused]] const ssize_t r = ::read(done[0], &byte, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(done[0]);
        char result = 0;
        QCOMPARE(::read(ready[0], &result, 1), ssize_t(1));
        machine.lockWait = std::chrono::milliseconds(2000);
        const RunOutcome outcome = machine.run(t0);
        ::close(done[1]);
        ::waitpid(user, nullptr, 0);
        QCOMPARE(result, 'y'); // the directory was locked; the lock file would not open
        QCOMPARE(outcome.messages, QStringList());
        QCOMPARE(outcome.status, ExitStatus::Done);
    }

    // A path option that names the wrong thing is refused (status 2) before anything is read
    // or kept; a missing state directory is created, its last level only.
    void pathOptions_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("value"); // "ROOT" stands for the case's own directory
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("the state directory a regular file")
            << "state"
            << "ROOT/file" << 2 << "--state-dir ROOT/file is not a directory";
        QTest::newRow("the state directory's parent missing")
            << "state"
            << "ROOT/no/such/state" << 2
            << "--state-dir ROOT/no/such/state: its parent ROOT/no/such is not a directory; "
               "Korvane creates only the last level";
        QTest::newRow("a state directory that cannot be made")
            << "state"
            << "/proc/korvane" << 2
            << "cannot create the state directory /proc/korvane: No such file or directory";
        const QString tooLong(300, 'x');
        QTest::newRow("a state directory's name too long")
            << "state"
            << "ROOT/" + tooLong << 2
            << "cannot create the state directory ROOT/" + tooLong + ": File name too long";
        QTest::newRow("the state directory a link")
            << "state"
            << "ROOT/linked" << 2
            << "--state-dir ROOT/linked is a link; name the directory it points to";
        QTest::newRow("a new state directory in an existing one") << "state"
                                                                  << "ROOT/new" << 0 << "";
        QTest::newRow("sysfs missing")
            << "sysfs"
            << "/nonexistent" << 2 << "--sysfs /nonexistent is not a directory";
        QTest::newRow("mountinfo missing")
            << "mountinfo"
            << "/nonexistent" << 2 << "--mountinfo /nonexistent is not a readable file";
        QTest::newRow("smartctl not executable")
            << "smartctl"
            << "ROOT/file" << 2 << "the smartctl at ROOT/file is not executable";
        QTest::newRow("smartctl a directory")
            << "smartctl"
            << "ROOT" << 2 << "the smartctl at ROOT is not a file";
    }
    void pathOptions() {
        QFETCH(QString, option);
        QFETCH(QString, value);
        QFETCH(int, status);
        QFETCH(QString, message);
        Machine machine({"sda"});
        machine.scan({"/dev/sda sat"});
        machine.drive("sda", "sata-hdd-healthy.json");
        machine.put("../file", "not a directory");
        QVERIFY(QFile::link(machine.root() + "/reports", machine.root() + "/linked"));
        value.replace("ROOT", machine.root());
        message.replace("ROOT", machine.root());
        Options options = machine.machineOptions();
        if (option == "state")
            options.stateDirectory = value;
        else if (option == "sysfs")
            options.sysfs = value;
        else if (option == "mountinfo")
            options.mountinfo = value;
        else
            options.smartctl = value;
        options.toFile = true;
        const RunOutcome outcome =
            runKorvane(options, RunContext{t0, machine.reportDir(), std::nullopt});
        QCOMPARE(int(outcome.status), status);
        QCOMPARE(outcome.messages, message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(QFile::exists(machine.reportDir() + "/report.xml"), status == 0);
        if (status != 0) {
            QCOMPARE(machine.takeCalls(), QStringList()); // no drive was asked
            QVERIFY(!QFileInfo::exists(machine.root() + "/no"));
            options.selfTest = SelfTestKind::Short;
            const RunOutcome selfTest =
                runSelfTests(options, RunContext{t0, machine.reportDir(), std::nullopt});
            QCOMPARE(int(selfTest.status), 2);
            QCOMPARE(selfTest.messages, QStringList{message});
        } else {
            QVERIFY(QFileInfo(value).isDir());
        }
    }

    void exitStatus_data() {
        QTest::addColumn<QString>("machine");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("every drive read") << "one drive" << 0 << "";
        // A drive that cannot be read, or none at all, is a finding in the report: the run did
        // its job.
        QTest::newRow("a drive without SMART data")
            << "USB stick" << 0 << "/dev/sdb could not be read: smartctl found no SMART data";
        QTest::newRow("no drive at all") << "no drive" << 0 << "no drives found";
        QTest::newRow("smartctl missing")
            << "no smartctl" << 2 << "smartctl not found at /nonexistent/smartctl";
        QTest::newRow("smartctl hangs")
            << "hung scan" << 2 << "smartctl is not usable: smartctl did not answer within 1 s";
        QTest::newRow("smartctl unusable")
            << "broken scan" << 2 << "smartctl is not usable: its scan gave no JSON";
        QTest::newRow("report directory missing")
            << "no report directory" << 2 << "cannot open the directory";
    }
    void exitStatus() {
        QFETCH(QString, machine);
        QFETCH(QString, message);
        Machine m(machine == "no drive"    ? QStringList{}
                  : machine == "USB stick" ? QStringList{"sda", "sdb,usb"}
                                           : QStringList{"sda"});
        m.scan(machine == "no drive" ? QStringList{} : QStringList{"/dev/sda sat"});
        m.drive("sda", "sata-hdd-healthy.json");
        if (machine == "USB stick")
            m.drive("sdb", "usb-stick-without-smart.json", 4);
        if (machine == "no smartctl")
            m.smartctl = "/nonexistent/smartctl";
        if (machine == "hung scan")
            m.put("scan.hang", "");
        if (machine == "broken scan")
            m.put("scan.json", "Segmentation fault");
        if (machine == "no report directory")
            QDir(m.reportDir()).removeRecursively();

        const RunOutcome outcome = m.run(t0, ReportFormat::Xml, true, 1);
        QTEST(int(outcome.status), "status");
        if (message.isEmpty())
            QCOMPARE(outcome.messages, QStringList());
        else
            QVERIFY2(outcome.messages.join('\n').contains(message),
                     qPrintable(outcome.messages.join('\n')));
        QCOMPARE(QFile::exists(m.reportDir() + "/report.xml"),
                 outcome.status != ExitStatus::NothingWritten);
    }
};

QTEST_GUILESS_MAIN(RunTest)
#include "run_test.moc"
