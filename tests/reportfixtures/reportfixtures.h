// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The one source of the reports that tests, benchmarks and stand-in tools feed the window:
// a few values per drive, written by Korvane's own report writer, so that every fixture has
// the shape Korvane really writes and each test states only what it is about.

#include "common/sharedfacts.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace korvane {
struct DriveReport;
}

struct FixtureDrive {
    QString number = QStringLiteral("0");
    QString model = QStringLiteral("Fixture SSD 512GB");
    QString description = QStringLiteral("No problems found.");
    QString tip = QStringLiteral("No action needed.");
    QString colour = shared::goodColour;
    QString current = QStringLiteral("41");
    QString maximum = QStringLiteral("52");
    // The limit Korvane judges the heat by: a solid-state drive's that names none; "?": none.
    QString limit = QString::number(shared::solidStateLimitNotGiven);
    QString performance = QStringLiteral("100");
    // "1" for a solid-state drive, "0" for any other; another text stands between the
    // brackets as it is.
    QString dataSet = QStringLiteral("1");
    QString health = QStringLiteral("97");
    QString powerOn = QStringLiteral("1234 hours");
    QString estimated = QStringLiteral("about 2300 days");
    QString lifetime = QStringLiteral("12.3 TB");
    // What File > Start Self-Test offers: the minutes of a short test, "?", "R" (running) or
    // "-" (not possible), and the drive as Korvane takes it back.
    QString selfTest = QStringLiteral("2");
    QString selfTestDrive = QStringLiteral("/dev/sda=FIXTURE0001");
    // The newest self-test that has ended, as Korvane words it; empty: none logged.
    QString lastSelfTest;
    // What the drive is: a marker of deviceclass.h ("sata", "usb", "virtual").
    QString deviceClass = QStringLiteral("sata");

    static FixtureDrive hardDisk();
    // A USB stick that passes no health data on.
    static FixtureDrive usbStick();
};

// The date line of every fixture unless a test gives its own.
inline const QString FixtureDate = QStringLiteral("2026-12-13 10:00:00");

QByteArray fixtureXml(const QList<FixtureDrive>& drives, const QString& date = FixtureDate);
QByteArray fixtureHtml(const QList<FixtureDrive>& drives, const QString& date = FixtureDate);

// Korvane's HTML report of drives known only by their report values: no table, no history.
QByteArray htmlReportOf(const QList<korvane::DriveReport>& drives, const QString& time);

// A set of reports kept as files for the programs that cannot build them: the stand-in tools
// copy them into place. fixturereports_test holds the files to what fixtureXml and fixtureHtml
// write (and rewrites them when asked to).
struct FixtureReportSet {
    QString folder; // under tests/main/fixtures
    QList<FixtureDrive> drives;
    QString date;
};
QList<FixtureReportSet> fixtureReportSets();
