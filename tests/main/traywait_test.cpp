// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A start into the tray with the tray not there yet, through the event loop: the tray coming a
// moment later, never, or the window brought forward meanwhile.

#include "traywait.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

using namespace korvanelight;
using namespace std::chrono_literals;

class TrayWaitTest : public QObject {
    Q_OBJECT
private slots:
    void waitsForTheTrayAWhile_data() {
        QTest::addColumn<int>("trayAfter");   // ms; -1: never
        QTest::addColumn<int>("shownAfter");  // ms; -1: not brought forward
        QTest::addColumn<QString>("outcome"); // what was done
        QTest::newRow("there at once") << 0 << -1 << "tray";
        QTest::newRow("a moment later") << 150 << -1 << "tray";
        QTest::newRow("never") << -1 << -1 << "window";
        QTest::newRow("too late") << 600 << -1 << "window";
        QTest::newRow("brought forward meanwhile") << 150 << 50 << "";
    }
    void waitsForTheTrayAWhile() {
        QFETCH(int, trayAfter);
        QFETCH(int, shownAfter);
        QFETCH(QString, outcome);
        QObject owner;
        QElapsedTimer clock;
        clock.start();
        const auto reached = [&clock](int after) { return after >= 0 && clock.elapsed() >= after; };
        QStringList done;
        waitForTray(owner, {[&] { return reached(trayAfter); }, [&] { return reached(shownAfter); },
                            [&] { done << "tray"; }, [&] { done << "window"; }, 300ms, 10ms});
        QTest::qWait(800);
        QCOMPARE(done, outcome.isEmpty() ? QStringList{} : QStringList{outcome});
    }
};

QTEST_MAIN(TrayWaitTest)
#include "traywait_test.moc"
