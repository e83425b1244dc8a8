// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Korvane run a thousand times, as the window runs it (an XML run, then an HTML run), against a
// stand-in smartctl that now and then hangs, exits with an error or prints broken JSON. Every
// run must end within its time limit, leave a complete report or the previous one untouched,
// and leave no temporary file and no process behind.

#include "fakesysfs.h"
#include "testfiles.h"
#include "testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QXmlStreamReader>

#include <memory>
#include <random>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace korvane;
using testfiles::contentOf;
using testfiles::writeFile;

namespace {

constexpr int runs = 1000;
const QStringList drives{"sda", "sdb", "sdc"};
const QStringList driveFixtures{"sata-hdd-healthy.json",
                                "sata-hdd-pending-reallocated.json",
                                "sata-ssd-device-statistics.json",
                                "sata-ssd-wear-attribute-241.json",
                                "nvme-healthy.json",
                                "nvme-worn-critical-warning.json",
                                "usb-stick-without-smart.json"};

// What the stand-in smartctl does for one answer.
enum class Answer { Good, Hang, ErrorExit, BrokenJson };

// Hangs are rarer than the other faults, since each costs a whole time limit.
Answer pickAnswer(std::mt19937& random, int hangPercent, int faultPercent) {
    const int roll = int(random() % 100);
    if (roll < hangPercent)
        return Answer::Hang;
    if (roll < hangPercent + faultPercent)
        return Answer::ErrorExit;
    if (roll < hangPercent + 2 * faultPercent)
        return Answer::BrokenJson;
    return Answer::Good;
}

// Processes whose parent is this test: Korvane's own children end up here once Korvane is
// gone, since the test adopts orphans (a child subreaper).
// The processes this test adopted or started that are still alive. As the subreaper, the test
// inherits what a run left behind; one that a run killed may take a moment to die, and its
// remains (a zombie) are collected here, since a dead process is nothing left behind.
QStringList ourChildren() {
    QStringList children;
    const QString self = QString::number(::getpid());
    QElapsedTimer clock;
    clock.start();
    do {
        children.clear();
        for (const QString& pid : QDir("/proc").entryList(QDir::Dirs)) {
            const QString status = QString::fromLatin1(contentOf("/proc/" + pid + "/status"));
            static const QRegularExpression parent("\nPPid:\\s+(\\d+)\n");
            const QRegularExpressionMatch m = parent.match(status);
            if (!m.hasMatch() || m.captured(1) != self)
                continue;
            if (status.contains(QLatin1String("\nState:\tZ"))) {
                ::waitpid(pid.toInt(), nullptr, WNOHANG);
                continue;
            }
            children << pid + " " +
                            QString::fromLatin1(contentOf("/proc/" + pid + "/comm")).trimmed();
        }
        if (!children.isEmpty())
            QThread::msleep(10);
    } while (!children.isEmpty() && clock.elapsed() < 1000);
    return children;
}

// Hidden or temporary files: what a write that did not finish would leave.
QStringList leftovers(const QString& directory) {
    QStringList found;
    for (const QString& name : QDir(directory).entryList(QDir::Files | QDir::Hidden)) {
        if (name.startsWith('.') || name.endsWith(".tmp"))
            found << directory + '/' + name;
    }
    return found;
}

// A whole report: well-formed, closed, and holding as many drive sections as it says.
QString incompleteness(const QByteArray& report, bool xml) {
    if (xml) {
        if (!report.startsWith("<?xml") || !report.endsWith("</Korvane_Report>\n"))
            return "the XML report is cut short";
        QXmlStreamReader reader(report);
        int disks = 0;
        int announced = -1;
        while (!reader.atEnd()) {
            if (reader.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (reader.name() == u"Disk")
                ++disks;
            else if (reader.name() == u"Number_Of_Disks")
                announced = reader.readElementText().toInt();
        }
        if (reader.hasError())
            return "the XML report is not well-formed: " + reader.errorString();
        if (disks != announced)
            return QString("the XML report has %1 of %2 drives").arg(disks).arg(announced);
        return {};
    }
    if (!report.startsWith("<!DOCTYPE html>") || !report.endsWith("</html>\n"))
        return "the HTML report is cut short";
    return {};
}

} // namespace

class SoakTest : public QObject {
    Q_OBJECT

private slots:
    void thousandRunsWithAFlakySmartctl() {
        if (::geteuid() != 0)
            QSKIP("Korvane reads drives only as root");
        QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);

        QTemporaryDir dir;
        const QString home = dir.path() + "/app";
        const QString caseDir = dir.path() + "/case";
        const QString stateDir = dir.path() + "/state";
        QDir().mkpath(home);
        QDir().mkpath(caseDir);
        QVERIFY(QFile::copy(KORVANE_EXECUTABLE, home + "/Korvane"));
        FakeSysfs sys;
        for (const QString& disk : drives)
            sys.addDisk(disk);
        sys.mountRootOn(sys.addPartition("sda", "sda2"), "/dev/sda2");
        QJsonArray devices;
        for (const QString& disk : drives)
            devices.append(QJsonObject{{"name", "/dev/" + disk},
                                       {"info_name", "/dev/" + disk},
                                       {"type", "sat"},
                                       {"protocol", "ATA"}});
        const QByteArray goodScan =
            QJsonDocument(QJsonObject{{"json_format_version", QJsonArray{1, 0}},
                                      {"smartctl", QJsonObject{{"version", QJsonArray{7, 3}},
                                                               {"exit_status", 0}}},
                                      {"devices", devices}})
                .toJson();
        const QByteArray brokenJson = fixtureBytes("broken-json.json");

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("FAKE_SMARTCTL_CASE", caseDir);
        const QStringList machine{
            "--smartctl", FAKE_SMARTCTL, "--state-dir",   stateDir,       "--sysfs",
            sys.path(),   "--mountinfo", sys.mountinfo(), "--time-limit", "1"};

        std::mt19937 random(20261213);
        QMap<QString, int> tally;
        qint64 slowest = 0;
        for (int run = 0; run < runs; ++run) {
            const bool xml = run % 2 == 0;
            if (xml) {
                // A new cycle: the smartctl answers change, and the readings of the last
                // cycle are too old to be used again.
                for (const QString& name : QDir(caseDir).entryList(QDir::Files))
                    QFile::remove(caseDir + '/' + name);
                QFile::remove(stateDir + "/last-run.json");
                const Answer scan = pickAnswer(random, 1, 2);
                writeFile(caseDir + "/scan.json",
                          scan == Answer::BrokenJson ? brokenJson : goodScan);
                if (scan == Answer::Hang)
                    writeFile(caseDir + "/scan.hang", {});
                if (scan == Answer::ErrorExit)
                    writeFile(caseDir + "/scan.exit", "2");
                for (const QString& disk : drives) {
                    const Answer answer = pickAnswer(random, 1, 4);
                    tally[QString("answer %1").arg(int(answer))]++;
                    writeFile(caseDir + '/' + disk + ".json",
                              answer == Answer::BrokenJson
                                  ? brokenJson
                                  : fixtureBytes(driveFixtures[random() % driveFixtures.size()]));
                    if (answer == Answer::Hang)
                        writeFile(caseDir + '/' + disk + ".hang", {});
                    if (answer == Answer::ErrorExit)
                        writeFile(caseDir + '/' + disk + ".exit",
                                  QByteArray::number(2 << (random() % 6)));
                }
            }
            const QString reportPath = home + (xml ? "/report.xml" : "/report.html");
            const QByteArray before = contentOf(reportPath);

            QProcess korvane;
            korvane.setProcessEnvironment(environment);
            korvane.setStandardOutputFile(QProcess::nullDevice());
            korvane.setStandardErrorFile(QProcess::nullDevice());
            QElapsedTimer clock;
            clock.start();
            korvane.start(home + "/Korvane", QStringList{xml ? "-xml" : "-html", "-r"} + machine);
            // The scan and each drive may take the whole limit of 1 s; the rest is start-up,
            // slower under the sanitizers.
            const qint64 allowed = (1 + drives.size()) * 1000 + 5000;
            const bool ended = korvane.waitForFinished(int(allowed));
            const qint64 took = clock.elapsed();
            if (!ended) {
                korvane.kill();
                korvane.waitForFinished();
            }
            QVERIFY2(ended && took <= allowed,
                     qPrintable(
                         QString("run %1 took %2 ms, allowed %3").arg(run).arg(took).arg(allowed)));
            slowest = std::max(slowest, took);
            QCOMPARE(korvane.exitStatus(), QProcess::NormalExit);
            const int status = korvane.exitCode();
            tally[QString("exit %1").arg(status)]++;

            const QByteArray after = contentOf(reportPath);
            // A drive that could not be read is in the report: only a report not written fails.
            if (status == 0) {
                const QString problem = incompleteness(after, xml);
                QVERIFY2(problem.isEmpty(),
                         qPrintable(QString("run %1: %2").arg(run).arg(problem)));
            } else {
                QCOMPARE(status, 2);
                QVERIFY2(after == before,
                         qPrintable(QString("run %1 failed but changed the report").arg(run)));
            }
            QCOMPARE(leftovers(home), QStringList());
            QCOMPARE(leftovers(stateDir), QStringList());
            QCOMPARE(ourChildren(), QStringList());
        }
        qInfo() << "runs:" << runs << "slowest:" << slowest << "ms" << tally;
        // The faults were there to be met.
        QVERIFY(tally.value("exit 2") > 0);
        QVERIFY(tally.value(QString("answer %1").arg(int(Answer::Hang))) > 0);
        QVERIFY(tally.value(QString("answer %1").arg(int(Answer::BrokenJson))) > 0);
    }

    // Runs started together (the window's, the metrics timer's, one by hand) on one state
    // directory, against a slow stand-in smartctl that notes any scan made while another is
    // under way. One run reads the drives while the others wait; they then use its readings.
    void severalRunsAtOnce() {
        if (::geteuid() != 0)
            QSKIP("Korvane reads drives only as root");
        QTemporaryDir dir;
        const QString caseDir = dir.path() + "/case";
        const QString stateDir = dir.path() + "/state";
        QDir().mkpath(caseDir);
        FakeSysfs sys;
        QJsonArray devices;
        for (const QString& disk : drives) {
            sys.addDisk(disk);
            devices.append(QJsonObject{{"name", "/dev/" + disk},
                                       {"info_name", "/dev/" + disk},
                                       {"type", "sat"},
                                       {"protocol", "ATA"}});
        }
        sys.mountRootOn(sys.addPartition("sda", "sda2"), "/dev/sda2");
        writeFile(caseDir + "/scan.json",
                  QJsonDocument(QJsonObject{{"json_format_version", QJsonArray{1, 0}},
                                            {"smartctl", QJsonObject{{"version", QJsonArray{7, 3}},
                                                                     {"exit_status", 0}}},
                                            {"devices", devices}})
                      .toJson());
        const QStringList fixtures{"sata-hdd-healthy.json", "sata-hdd-pending-reallocated.json",
                                   "sata-ssd-device-statistics.json"};
        for (int i = 0; i < drives.size(); ++i)
            writeFile(caseDir + '/' + drives[i] + ".json", fixtureBytes(fixtures[i]));
        const QString slow = caseDir + "/slow-smartctl-standin";
        writeFile(
            slow,
            "#!/bin/sh\n"
            "case \" $* \" in *\" --scan-open \"*)\n"
            "    [ -e \"$FAKE_SMARTCTL_CASE/scanning\" ] && : >\"$FAKE_SMARTCTL_CASE/overlap\"\n"
            "    : >\"$FAKE_SMARTCTL_CASE/scanning\"\n"
            "    sleep 0.5\n"
            "    rm -f \"$FAKE_SMARTCTL_CASE/scanning\" ;;\n"
            "*) sleep 0.3 ;;\n"
            "esac\n"
            "exec " FAKE_SMARTCTL " \"$@\"\n");
        QFile::setPermissions(slow, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("FAKE_SMARTCTL_CASE", caseDir);
        const QStringList machine{"--smartctl",   slow,       "--state-dir", stateDir,
                                  "--sysfs",      sys.path(), "--mountinfo", sys.mountinfo(),
                                  "--time-limit", "10"};
        constexpr int together = 6;
        std::vector<std::unique_ptr<QProcess>> runs;
        for (int i = 0; i < together; ++i) {
            auto korvane = std::make_unique<QProcess>();
            korvane->setProcessEnvironment(environment);
            korvane->start(KORVANE_EXECUTABLE, QStringList{i % 2 ? "-html" : "-xml"} + machine);
            runs.push_back(std::move(korvane));
        }
        for (int i = 0; i < together; ++i) {
            QProcess& korvane = *runs[i];
            QVERIFY(korvane.waitForFinished(60000));
            QCOMPARE(korvane.exitStatus(), QProcess::NormalExit);
            QVERIFY2(korvane.exitCode() == 0, korvane.readAllStandardError().constData());
            const QString problem = incompleteness(korvane.readAllStandardOutput(), i % 2 == 0);
            QVERIFY2(problem.isEmpty(), qPrintable(QString("run %1: %2").arg(i).arg(problem)));
        }
        QVERIFY2(!QFile::exists(caseDir + "/overlap"), "two runs read the drives at once");
        QCOMPARE(leftovers(stateDir), QStringList());

        // Every drive's reading is kept, and the last run holds all three.
        for (const QString& disk : drives)
            QVERIFY2(contentOf(stateDir + "/drive-" + disk + "-sat.json").contains("taken_at"),
                     qPrintable(disk));
        const QJsonArray kept = QJsonDocument::fromJson(contentOf(stateDir + "/last-run.json"))
                                    .object()
                                    .value("drives")
                                    .toArray();
        QCOMPARE(kept.size(), drives.size());
    }
};

QTEST_GUILESS_MAIN(SoakTest)
#include "soak_test.moc"
