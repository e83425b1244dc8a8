// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "state/startedselftests.h"

#include "state/statestore.h"

#include <algorithm>

namespace korvane {

QJsonObject StartedSelfTest::toJson() const {
    return {{QStringLiteral("identity"), identity},
            {QStringLiteral("kind"),
             kind == SelfTestKind::Long ? QStringLiteral("long") : QStringLiteral("short")},
            {QStringLiteral("started"), double(startedAt)},
            {QStringLiteral("expected_end"), double(expectedEnd)}};
}

std::optional<StartedSelfTest> StartedSelfTest::fromJson(const QJsonValue& json) {
    const QJsonObject o = json.toObject();
    const QJsonValue started = o.value(QLatin1String("started"));
    const QJsonValue end = o.value(QLatin1String("expected_end"));
    if (!started.isDouble() || !end.isDouble())
        return std::nullopt;
    StartedSelfTest test;
    test.identity = o.value(QLatin1String("identity")).toString();
    test.kind = o.value(QLatin1String("kind")).toString() == QLatin1String("long")
                    ? SelfTestKind::Long
                    : SelfTestKind::Short;
    test.startedAt = qint64(started.toDouble());
    test.expectedEnd = qint64(end.toDouble());
    return test;
}

std::optional<StartedSelfTest> startedSelfTest(const StateStore& state, const DriveTarget& target) {
    std::optional<StartedSelfTest> test =
        StartedSelfTest::fromJson(state.startedSelfTests().value(target.key()));
    if (test && test->identity != target.identity)
        test.reset(); // another drive sits at this name now
    return test;
}

void noteStartedSelfTest(StateStore& state, const DriveTarget& target,
                         const StartedSelfTest& test) {
    QJsonObject tests = state.startedSelfTests();
    tests.insert(target.key(), test.toJson());
    state.saveStartedSelfTests(tests);
}

void noteTestKind(QJsonObject& smartctl, const StartedSelfTest& test, qint64 readAt) {
    // Tests often run past the time the drive gives; beyond twice that, a running test is
    // more likely one started by other means.
    const qint64 duration = std::max<qint64>(test.expectedEnd - test.startedAt, 60);
    if (readAt < test.startedAt || readAt > test.startedAt + 2 * duration)
        return;
    smartctl.insert(QStringLiteral("korvane_self_test_started"), test.toJson());
}

QString selfTestKindWord(SelfTestKind kind) {
    return kind == SelfTestKind::Long ? QStringLiteral("extended") : QStringLiteral("short");
}

} // namespace korvane
