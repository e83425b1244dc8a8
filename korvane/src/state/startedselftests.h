// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "discover/discovery.h"
#include "state/selftestkind.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace korvane {

class StateStore;

// A self-test Korvane asked a drive to run, as the state directory keeps it: the reports name
// its kind while it runs, and the drive is read again once it should have ended, however idle
// the disk (a drive testing itself serves no reads the kernel counts).
struct StartedSelfTest {
    QString identity; // the kernel's idea of the drive when the test was started
    SelfTestKind kind = SelfTestKind::Short;
    qint64 startedAt = 0;   // seconds since the epoch
    qint64 expectedEnd = 0; // likewise: startedAt + the minutes the drive gave

    QJsonObject toJson() const;
    static std::optional<StartedSelfTest> fromJson(const QJsonValue& json);
};

// The test last started on the drive at this target, when it is still this drive.
std::optional<StartedSelfTest> startedSelfTest(const StateStore& state, const DriveTarget& target);
void noteStartedSelfTest(StateStore& state, const DriveTarget& target, const StartedSelfTest& test);

// Adds the kind of the test Korvane started to a reading taken while it may still run, under
// the key "korvane_self_test_started" (the drive itself tells only that a test runs).
void noteTestKind(QJsonObject& smartctl, const StartedSelfTest& test, qint64 readAt);

// "short", "extended": the kind in the reports' words.
QString selfTestKindWord(SelfTestKind kind);

} // namespace korvane
