// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "read/parallelreads.h"

#include <QTest>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>

using namespace korvane;

namespace {

using namespace std::chrono_literals;

DriveTarget target(const QString& device, const QString& type = {}) {
    DriveTarget t;
    t.device = device;
    t.type = type;
    return t;
}

// Stands in for a drive read: notes how many reads run at once, in all and per device, and
// lets the first reads wait until `together` of them run, so that reads made one after
// another show up as a wait that runs out rather than as a slow test.
class ReadLog {
public:
    explicit ReadLog(int together) : together_(together) {}

    DriveReading read(const DriveTarget& t) {
        {
            std::unique_lock lock(mutex_);
            ++running_;
            ++runningOn_[t.device];
            mostAtOnce_ = std::max(mostAtOnce_, running_);
            mostOnOneDevice_ = std::max(mostOnOneDevice_, runningOn_[t.device]);
            everMet_ = everMet_ || running_ >= together_;
            metTogether_.notify_all();
            metTogether_.wait_for(lock, 5s, [this] { return everMet_; });
        }
        std::this_thread::sleep_for(20ms);
        std::lock_guard lock(mutex_);
        --running_;
        --runningOn_[t.device];
        DriveReading reading;
        reading.target = t;
        return reading;
    }

    int mostAtOnce() const { return mostAtOnce_; }
    int mostOnOneDevice() const { return mostOnOneDevice_; }

private:
    const int together_;
    std::mutex mutex_;
    std::condition_variable metTogether_;
    int running_ = 0;
    int mostAtOnce_ = 0;
    int mostOnOneDevice_ = 0;
    bool everMet_ = false;
    std::map<QString, int> runningOn_;
};

QStringList readOrder(const QList<DriveReading>& readings) {
    QStringList order;
    for (const DriveReading& r : readings)
        order << r.target.device + ' ' + r.target.type;
    return order;
}

} // namespace

class ParallelReadsTest : public QObject {
    Q_OBJECT

private slots:
    void readsSideBySideInReportOrder_data() {
        QTest::addColumn<int>("cap");
        QTest::addColumn<int>("mostAtOnce");
        QTest::newRow("every device at once") << 8 << 4;
        QTest::newRow("held to the cap") << 2 << 2;
        QTest::newRow("one at a time") << 1 << 1;
    }
    // Two disks behind one controller share /dev/bus/0: they are read one after the other
    // while the other devices are read beside them, and the report order is kept.
    void readsSideBySideInReportOrder() {
        QFETCH(int, cap);
        QFETCH(int, mostAtOnce);
        const QList<DriveTarget> targets{target("/dev/nvme0"), target("/dev/bus/0", "megaraid,0"),
                                         target("/dev/sda"), target("/dev/bus/0", "megaraid,1"),
                                         target("/dev/sdb")};
        ReadLog log(mostAtOnce);

        const QList<DriveReading> readings = readSideBySide(
            targets, [&log](const DriveTarget& t) { return log.read(t); }, cap);

        QCOMPARE(readOrder(readings),
                 (QStringList{"/dev/nvme0 ", "/dev/bus/0 megaraid,0", "/dev/sda ",
                              "/dev/bus/0 megaraid,1", "/dev/sdb "}));
        QCOMPARE(log.mostAtOnce(), mostAtOnce);
        QCOMPARE(log.mostOnOneDevice(), 1);
    }

    void machineBound_data() {
        QTest::addColumn<int>("drives");
        QTest::addColumn<int>("mostAtOnce");
        QTest::newRow("a desktop's") << 3 << 3;
        QTest::newRow("a server's") << 40 << 40;
        QTest::newRow("past the cap") << mostReadsAtOnce + 40 << mostReadsAtOnce;
    }
    // The bound a run reads with: every drive at once, each device in its own call, so that a
    // run takes the time of its slowest drive, up to the machine's cap.
    void machineBound() {
        QFETCH(int, drives);
        QFETCH(int, mostAtOnce);
        QList<DriveTarget> targets;
        for (int i = 0; i < drives; ++i)
            targets << target(QStringLiteral("/dev/sd%1").arg(i));
        ReadLog log(mostAtOnce);

        const QList<DriveReading> readings = readSideBySide(
            targets, [&log](const DriveTarget& t) { return log.read(t); }, readsAtOnce(drives));

        QCOMPARE(readings.size(), drives);
        QCOMPARE(readings.last().target.device, targets.last().device);
        QCOMPARE(log.mostAtOnce(), mostAtOnce);
    }

    void noDrives() {
        ReadLog log(1);
        QVERIFY(readSideBySide(
                    {}, [&log](const DriveTarget& t) { return log.read(t); }, readsAtOnce(0))
                    .isEmpty());
        QCOMPARE(log.mostAtOnce(), 0);
    }
};

QTEST_GUILESS_MAIN(ParallelReadsTest)
#include "parallelreads_test.moc"
