// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Gives every drive history in a Korvane state directory a past of DAYS days of five-minute
// readings before its last point, as Korvane itself would have kept them: the temperature
// follows the day, the counters of the last point grow towards it. For benchmarks and
// screenshots only.
//   seed_history STATE_DIR DAYS
#include "state/drivehistory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cmath>
#include <cstdio>

using namespace korvane;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: seed_history STATE_DIR DAYS\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    const int days = QByteArray(argv[2]).toInt();
    const QStringList files = dir.entryList({QStringLiteral("history-*.bin")}, QDir::Files);
    for (const QString& name : files) {
        const QString key = name.mid(8, name.size() - 12); // history-<key>.bin
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        const std::optional<DriveHistory> kept = DriveHistory::parse(file.readAll(), key);
        file.close();
        if (!kept || kept->points().isEmpty())
            continue;
        const HistoryPoint last = kept->points().constLast();
        const qint64 first = last.time - qint64(days) * 86400;
        const int runs = days * 288;
        DriveHistory history;
        for (int i = 0; i < runs; ++i) {
            HistoryPoint p = last;
            p.time = first + qint64(i) * 300;
            const double hourOfDay = double(p.time % 86400) / 3600;
            if (last.temperature) {
                const int t = *last.temperature - 4 +
                              int(std::lround(5 * std::sin((hourOfDay - 9) / 24 * 2 * M_PI)));
                p.temperature = p.lowestTemperature = p.highestTemperature = t;
            }
            // Counters reach their last value in steps over the time seeded.
            const double share = double(i) / runs;
            for (int c = 0; c <= int(FailureCounter::ScsiUncorrected); ++c) {
                if (const std::optional<double> counter = p.counters[size_t(c)])
                    p.counters.set(size_t(c), std::floor(*counter * (0.5 + share / 2)));
            }
            if (p.bytesWritten)
                p.bytesWritten = *p.bytesWritten * (0.9 + share / 10);
            history.append(p, last.time);
        }
        history.append(last, last.time);
        QFile out(dir.filePath(QStringLiteral("history-%1.bin").arg(key)));
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 1;
        out.write(history.serialize(key));
    }
    return 0;
}
