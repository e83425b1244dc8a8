// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// One program per session, on a private session bus (ctest runs this test under
// dbus-run-session): each start is its own bus connection here, as each process has its own.

#include "singleinstance.h"

#include <QDBusConnection>
#include <QTest>

using namespace korvanelight;

namespace {
const QString BusName = QStringLiteral("org.example.korvane_light.Test");

QDBusConnection connection(const QString& name) {
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
}
} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT

private slots:
    void objectPathOfTheName();
    void secondStartShowsTheFirst();
    void nameFreeOnceTheFirstHasEnded();
    void firstThatDoesNotAnswer();
    void withoutABusEveryStartRuns();
};

void SingleInstanceTest::objectPathOfTheName() {
    QCOMPARE(SingleInstance::objectPath(QStringLiteral("org.example.korvane-light")),
             QStringLiteral("/org/example/korvane_light"));
}

void SingleInstanceTest::secondStartShowsTheFirst() {
    SingleInstance first(BusName, connection(QStringLiteral("first")));
    int activations = 0;
    first.setActivationHandler([&activations] { ++activations; });
    QVERIFY(first.claim());

    SingleInstance second(BusName, connection(QStringLiteral("second")));
    QVERIFY(!second.claim());
    QString error;
    QVERIFY2(second.activateRunning(&error), qPrintable(error));
    QCOMPARE(activations, 1);

    // A third start does the same.
    SingleInstance third(BusName, connection(QStringLiteral("third")));
    QVERIFY(!third.claim());
    QVERIFY(third.activateRunning());
    QCOMPARE(activations, 2);

    QDBusConnection::disconnectFromBus(QStringLiteral("first"));
    QDBusConnection::disconnectFromBus(QStringLiteral("second"));
    QDBusConnection::disconnectFromBus(QStringLiteral("third"));
}

void SingleInstanceTest::nameFreeOnceTheFirstHasEnded() {
    {
        SingleInstance first(BusName, connection(QStringLiteral("ended")));
        QVERIFY(first.claim());
    }
    // The process ends: the bus drops its connection and with it the name.
    QDBusConnection::disconnectFromBus(QStringLiteral("ended"));
    SingleInstance next(BusName, connection(QStringLiteral("next")));
    QTRY_VERIFY(next.claim());
    QDBusConnection::disconnectFromBus(QStringLiteral("next"));
}

void SingleInstanceTest::firstThatDoesNotAnswer() {
    // A name held by something that does not answer Activate: the second start says so.
    QDBusConnection holder = connection(QStringLiteral("holder"));
    QVERIFY(holder.registerService(BusName));
    SingleInstance second(BusName, connection(QStringLiteral("asker")));
    QVERIFY(!second.claim());
    QString error;
    QVERIFY(!second.activateRunning(&error));
    QVERIFY(!error.isEmpty());
    QDBusConnection::disconnectFromBus(QStringLiteral("holder"));
    QDBusConnection::disconnectFromBus(QStringLiteral("asker"));
}

void SingleInstanceTest::withoutABusEveryStartRuns() {
    SingleInstance first(BusName, QDBusConnection(QStringLiteral("no such bus")));
    SingleInstance second(BusName, QDBusConnection(QStringLiteral("no such bus")));
    QVERIFY(first.claim());
    QVERIFY(second.claim());
}

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "singleinstance_test.moc"
