// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The docs repeat the numbers both programs go by (sharedfacts.h) in their tables and lists;
// each row here is a line the docs must hold, made from the numbers in the code, so that a
// number changed in one place and not the other fails.

#include "common/sharedfacts.h"
#include "run/commandline.h"

#include <QFile>
#include <QTest>

#include <csignal>

namespace {

// Searches the docs for phrases built from the shared constants. The _data slot makes one row per
// phrase, and docsSayWhatTheCodeDoes loads the named file through doc(), or takes the program's
// own help when no file is named, and looks for the phrase exactly as written, line breaks and
// indentation included. tiersInSeconds reads no file and only holds the constants against each
// other.
QString doc(const QString& name) {
    // DOCS_DIR must be defined by the build as a quoted string, since it is joined to the "/" at
    // compile time.
    QFile file(QStringLiteral(DOCS_DIR "/") + name);
    // qFatal ends the whole program, so a missing file is never taken for a text that lacks one
    // phrase.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("%s is missing", qPrintable(name));
    // The phrases contain dashes and degree signs beyond ASCII, which match only if the file is
    // decoded as UTF-8.
    return QString::fromUtf8(file.readAll());
}

// The form of arg() that fills several places in one call takes only strings, so numbers pass
// through here first.
QString number(qint64 value) {
    return QString::number(value);
}

} // namespace

class DocsTest : public QObject {
    Q_OBJECT

private slots:
    void docsSayWhatTheCodeDoes_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("line");

        using namespace shared;
        const QString health = QStringLiteral("health-model.md");
        // The phrase stops in mid-sentence, so the rest of the table row can be reworded without
        // failing the test.
        QTest::newRow("green") << health
                               << QStringLiteral("| `%1` (green) | condition %2 % or more and")
                                      .arg(goodColour, number(watchBelow));
        // The range ends at watchBelow - 1 because watchBelow itself is already green.
        QTest::newRow("yellow") << health
                                << QStringLiteral("| `%1` (yellow) | condition %2\u2013%3 %, or")
                                       .arg(warningColour, number(replaceNowBelow),
                                            number(watchBelow - 1));
        QTest::newRow("red") << health
                             << QStringLiteral("| `%1` (red) | condition below %2 %,")
                                    .arg(criticalColour, number(replaceNowBelow));
        QTest::newRow("grey")
            << health << QStringLiteral("| `%1` (grey) | no health figure").arg(unknownColour);
        // The escape takes exactly four digits, so the text reads as a dash followed by 89. That
        // 89 is written out here, not taken from the constants. The line break and two spaces must
        // match how the doc wraps its list.
        QTest::newRow("hard disk lifetime bands")
            << health
            << QStringLiteral(
                   "%1\u201389 %: \"more than 365 days\";\n  %2\u2013%3 %: \"about 60 days\"")
                   .arg(number(watchBelow), number(replaceNowBelow), number(watchBelow - 1));

        const QString history = QStringLiteral("history.md");
        QTest::newRow("every reading")
            << history
            << QStringLiteral("**The last %1 hours:** every reading.").arg(everyReadingHours);
        QTest::newRow("hourly") << history
                                << QStringLiteral(
                                       "**From %1 hours to %2 days:** one point per clock hour")
                                       .arg(everyReadingHours)
                                       .arg(hourlyDays);
        QTest::newRow("dropped")
            << history << QStringLiteral("**Older than %1 days:** dropped.").arg(hourlyDays);

        const QString notifications = QStringLiteral("notifications.md");
        QTest::newRow("too hot")
            << notifications
            << QStringLiteral("current temperature reaches its limit, the one Korvane judges it "
                              "by (the report's `Temperature_Limit`: the drive's own, else %1 "
                              "\u00B0C for a hard disk and %2 \u00B0C for a solid-state drive)")
                   .arg(hardDiskLimitNotGiven)
                   .arg(solidStateLimitNotGiven);
        // The same two limits as in the row above, worded and wrapped as the other doc has them.
        QTest::newRow("too hot in Korvane")
            << health
            << QStringLiteral("or %1 \u00B0C for a hard disk and %2 \u00B0C for a solid-state "
                              "drive\nthat names none")
                   .arg(hardDiskLimitNotGiven)
                   .arg(solidStateLimitNotGiven);
        // In whole degrees, yellow ends one below the first red value, so the bands meet without a
        // gap or an overlap.
        QTest::newRow("the lamps' bands")
            << health
            << QStringLiteral(
                   "(green below %1 \u00B0C, yellow up to %2 \u00B0C, red from %3 \u00B0C)")
                   .arg(warmFrom)
                   .arg(hotFrom - 1)
                   .arg(hotFrom);
        // The constant is in seconds and the doc speaks of minutes; whole-number division would
        // drop any seconds left over.
        QTest::newRow("old system reports")
            << notifications
            << QStringLiteral("older than %1 minutes, two of the system timer's periods")
                   .arg(systemReportsFreshFor / 60);
        // A stop systemd asks for ends a run with 128 + SIGTERM: the unit counts it as no
        // failure, and Korvane's help says the status.
        const QString stopped = QString::number(128 + SIGTERM);
        // SIGTERM is 15 on Linux, so the status is 143. The line breaks around the setting make it
        // match only as a complete line, not as part of a longer value or behind a comment sign.
        QTest::newRow("the service's stop")
            << QStringLiteral("../contrib/systemd/korvane.service")
            << QStringLiteral("\nSuccessExitStatus=%1\n").arg(stopped);
        // An empty file name makes the test search the help text instead of a doc.
        QTest::newRow("the help's stop")
            << QString() << QStringLiteral("(%1 for SIGTERM)").arg(stopped);
        QTest::newRow("cooled")
            << notifications
            << QStringLiteral("cooled below %1 \u00B0C (the green\n  band)").arg(warmFrom);
    }
    void docsSayWhatTheCodeDoes() {
        QFETCH(QString, file);
        QFETCH(QString, line);
        // No file: Korvane's own help.
        const QString text = file.isEmpty() ? korvane::usageText() : doc(file);
        // The message gives the file and the full phrase, so a failure shows what to look for; for
        // the help the file part is empty.
        QVERIFY2(text.contains(line), qPrintable(file + QStringLiteral(" lacks: ") + line));
    }

    // The tiers the docs give in hours and days are those Korvane keeps, in seconds.
    void tiersInSeconds() {
        // Hours and seconds are separate constants, so a change to one without the other fails
        // here.
        QCOMPARE(shared::everyReadingFor, shared::everyReadingHours * 3600);
        // The cast makes the multiplication 64-bit; a day has 86400 seconds.
        QCOMPARE(shared::hourlyFor, qint64(shared::hourlyDays) * 86400);
    }
};

QTEST_GUILESS_MAIN(DocsTest)
#include "docs_test.moc"
