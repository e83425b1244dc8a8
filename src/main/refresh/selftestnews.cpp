// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "selftestnews.h"

namespace korvanelight {

void SelfTestNews::startedHere(const DriveIdentity& drive) {
    drives_[drive].startedHere = true;
}

QList<EndedSelfTest> SelfTestNews::afterScan(const DriveModel& drives) {
    QList<EndedSelfTest> ended;
    for (const ScannedDrive& drive : drives.drives()) {
        // In lists out of step, whose test an entry is cannot be told.
        if (!drive.lastSelfTest) {
            return ended;
        }
        if (!drive.identified) {
            continue;
        }
        const DriveIdentity& identity = drive.identity;
        const QString& last = *drive.lastSelfTest;
        const bool running = drive.selfTest == QLatin1String("R");
        const auto known = drives_.find(identity);
        if (known == drives_.end()) {
            drives_.insert(identity, DriveState{last, running, false});
            continue;
        }
        DriveState& state = *known;
        if (running) {
            // Its result comes once it no longer runs; the last test kept is the one before.
            state.running = true;
            continue;
        }
        if (!last.isEmpty() && (last != state.last || state.running)) {
            ended << EndedSelfTest{identity, last, state.startedHere};
            state.startedHere = false;
        }
        state.last = last;
        state.running = false;
    }
    return ended;
}

QString endedSelfTestsLine(const QList<EndedSelfTest>& ended) {
    QStringList lines;
    for (const EndedSelfTest& test : ended) {
        lines << QStringLiteral("Disk %1: %2").arg(test.drive.number, test.words);
    }
    return lines.join(QLatin1Char(' '));
}

QString selfTestSlot(const DriveIdentity& drive) {
    return alertSlot(drive) + QStringLiteral("\nself-test");
}

Alert endedSelfTestAlert(const EndedSelfTest& ended) {
    Alert alert;
    alert.slot = selfTestSlot(ended.drive);
    alert.category = QStringLiteral("device");
    alert.summary = QStringLiteral("Disk %1, %2: its self-test has ended")
                        .arg(ended.drive.number, ended.drive.model);
    alert.body = ended.words;
    return alert;
}

} // namespace korvanelight
