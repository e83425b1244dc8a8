// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The rules the display applies to report values, without any widget.

#include "acceptoffer.h"
#include "apperror.h"
#include "drivemodel.h"
#include "levelcolour.h"
#include "reportvalues.h"
#include "traytemperatureicon.h"
#include "unreadabledrive.h"

#include <QFile>

#include <QGuiApplication>
#include <QTest>

using namespace korvanelight;

// Checks the plain functions and value types that turn report texts into what the display shows:
// colours, words, numbers, drives and the tray picture. Most tests come in pairs, where the _data
// slot fills a table and the slot of the same name runs once per row. Where bad input has to raise
// an AppError, the message is checked as well, since it must name the text or list at fault. The
// drive tests build DiskValueLists by hand, with one list sometimes out of step with the drive
// numbers, to see that no drive gets another one's value. The last check compares the wording with
// the documentation.
class DisplayRulesTest : public QObject {
    Q_OBJECT

private slots:
    void unreadableDrivesInTheDocs();
    void levelColour_data();
    void levelColour();
    void levelWords_data();
    void levelWords();
    void memoColour_data();
    void memoColour();
    void verdictInWords_data();
    void verdictInWords();
    void colourWord();
    void strToInt_data();
    void strToInt();
    void strToIntRejects_data();
    void strToIntRejects();
    void firstEntryOfEmptyListNamesTheList();
    void driveEntry_data();
    void driveEntry();
    void findDriveByNumberAndModel();
    void driveModel_data();
    void driveModel();
    void firstSentence_data();
    void firstSentence();
    void trayPicture_data();
    void trayPicture();
};

// The bands change at 50 and 58, and the rows sit on both sides of each edge. Temperature and
// performance read them in opposite directions: 58 is red as a temperature and green as a
// performance. The smallest int checks that no arithmetic on the reading overflows.
void DisplayRulesTest::levelColour_data() {
    QTest::addColumn<int>("reading");
    QTest::addColumn<QColor>("temperature");
    QTest::addColumn<QColor>("performance");
    QTest::newRow("most negative")
        << std::numeric_limits<int>::min() << Colours::Lime << Colours::Red;
    QTest::newRow("-4") << -4 << Colours::Lime << Colours::Red;
    QTest::newRow("49") << 49 << Colours::Lime << Colours::Red;
    QTest::newRow("50") << 50 << Colours::Yellow << Colours::Yellow;
    QTest::newRow("57") << 57 << Colours::Yellow << Colours::Yellow;
    QTest::newRow("58") << 58 << Colours::Red << Colours::Lime;
    QTest::newRow("95") << 95 << Colours::Red << Colours::Lime;
}

void DisplayRulesTest::levelColour() {
    QFETCH(int, reading);
    QFETCH(QColor, temperature);
    QFETCH(QColor, performance);
    QCOMPARE(LevelColour(reading, LevelSense::Temperature), temperature);
    QCOMPARE(LevelColour(reading, LevelSense::Performance), performance);
}

// The lamps' words come from the same bands as their colours, edge for edge.
void DisplayRulesTest::levelWords_data() {
    QTest::addColumn<int>("reading");
    QTest::addColumn<QString>("temperature");
    QTest::addColumn<QString>("performance");
    const QString cool = QStringLiteral("cool, 49 \u00B0C or less");
    const QString warm = QStringLiteral("warm, 50 to 57 \u00B0C");
    const QString hot = QStringLiteral("hot, 58 \u00B0C or more");
    QTest::newRow("most negative")
        << std::numeric_limits<int>::min() << cool << "low, 49 % or less";
    QTest::newRow("49") << 49 << cool << "low, 49 % or less";
    QTest::newRow("50") << 50 << warm << "reduced, 50 to 57 %";
    QTest::newRow("57") << 57 << warm << "reduced, 50 to 57 %";
    QTest::newRow("58") << 58 << hot << "good, 58 % or more";
    QTest::newRow("largest") << std::numeric_limits<int>::max() << hot << "good, 58 % or more";
}

void DisplayRulesTest::levelWords() {
    QFETCH(int, reading);
    QFETCH(QString, temperature);
    QFETCH(QString, performance);
    // The leading colons reach the function under test; without them the name would mean this test
    // slot. The other tests named after their function do the same.
    QCOMPARE(::levelWords(reading, LevelSense::Temperature), temperature);
    QCOMPARE(::levelWords(reading, LevelSense::Performance), performance);
}

// The colour text has to match exactly. Different case, a leading hash or a leftover quote all
// make it unknown, and unknown is shown red, so a misread report looks worse than it is and not
// better.
void DisplayRulesTest::memoColour_data() {
    QTest::addColumn<QString>("reportColour");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("good") << "beffbe" << Colours::Lime;
    QTest::newRow("warning") << "faffbe" << Colours::Yellow;
    QTest::newRow("other") << "ffbebe" << Colours::Red;
    QTest::newRow("upper case") << "BEFFBE" << Colours::Red;
    QTest::newRow("with hash") << "#beffbe" << Colours::Red;
    QTest::newRow("trailing quote") << "beffbe\"" << Colours::Red;
    QTest::newRow("empty") << "" << Colours::Red;
}

void DisplayRulesTest::memoColour() {
    QFETCH(QString, reportColour);
    QFETCH(QColor, expected);
    QCOMPARE(memoColourFor(reportColour), expected);
}

// The description's word follows its colour: the colour cell and the health entry decide both.
void DisplayRulesTest::verdictInWords_data() {
    QTest::addColumn<QString>("reportColour");
    QTest::addColumn<QString>("health");
    // Carried as an int, and the result is cast the same way for the comparison.
    QTest::addColumn<int>("verdict");
    QTest::addColumn<QString>("word");
    QTest::newRow("good") << "beffbe"
                          << "97" << int(Verdict::Good) << "Good";
    QTest::newRow("warning") << "faffbe"
                             << "71" << int(Verdict::Warning) << "Warning";
    QTest::newRow("red") << "ffbebe"
                         << "12" << int(Verdict::Critical) << "Critical";
    // Agrees with memoColour(), where the same upper-case text gives red: the word may not say
    // Good beside a red field, even at a health of 97.
    QTest::newRow("unknown colour, shown red") << "BEFFBE"
                                               << "97" << int(Verdict::Critical) << "Critical";
    QTest::newRow("no readings") << "dcdcdc"
                                 << "?" << int(Verdict::Unknown) << "Unknown";
    // The missing health outweighs the colour: "?" gives Unknown although the colour alone would
    // mean Good.
    QTest::newRow("no readings, good colour") << "beffbe"
                                              << "?" << int(Verdict::Unknown) << "Unknown";
}

void DisplayRulesTest::verdictInWords() {
    QFETCH(QString, reportColour);
    QFETCH(QString, health);
    QFETCH(int, verdict);
    QFETCH(QString, word);
    QCOMPARE(int(verdictOf(reportColour, health)), verdict);
    QCOMPARE(verdictShownWord(verdictOf(reportColour, health)), word);
}

// Colours::None has words of its own, so a field without a colour can still be described.
void DisplayRulesTest::colourWord() {
    QCOMPARE(::colourWord(Colours::Lime), QStringLiteral("green"));
    QCOMPARE(::colourWord(Colours::Yellow), QStringLiteral("yellow"));
    QCOMPARE(::colourWord(Colours::Red), QStringLiteral("red"));
    QCOMPARE(::colourWord(Colours::None), QStringLiteral("no colour"));
    QCOMPARE(::colourWord(Colours::grayText()), QStringLiteral("grey"));
}

void DisplayRulesTest::strToInt_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::newRow("plain") << "41" << 41;
    // Read as decimal: an octal reading would give 37.
    QTest::newRow("leading zero") << "045" << 45;
    QTest::newRow("negative") << "-4" << -4;
    QTest::newRow("plus sign") << "+7" << 7;
    QTest::newRow("zero") << "0" << 0;
    // The two ends of the int range are still accepted; strToIntRejects_data() holds the values
    // one step beyond them.
    QTest::newRow("largest") << "2147483647" << std::numeric_limits<int>::max();
    QTest::newRow("smallest") << "-2147483648" << std::numeric_limits<int>::min();
}

void DisplayRulesTest::strToInt() {
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(StrToInt(text), expected);
}

// The whole text has to be a number. Nothing is trimmed or cut off, so "41" with a unit or a blank
// is an error and not 41, and a value outside the int range is refused rather than wrapped around.
void DisplayRulesTest::strToIntRejects_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("question mark") << "?";
    QTest::newRow("unit attached") << "41 \u00B0C";
    QTest::newRow("leading blank") << " 41";
    QTest::newRow("trailing blank") << "41 ";
    QTest::newRow("sign alone") << "-";
    QTest::newRow("hexadecimal") << "0x10";
    QTest::newRow("decimal point") << "4.5";
    QTest::newRow("closing tag") << "?</Health>";
    QTest::newRow("too large") << "2147483648";
    QTest::newRow("too small") << "-2147483649";
    QTest::newRow("far too large") << "99999999999999999999";
    // These are digits to Unicode, but only the ASCII ones count here.
    QTest::newRow("arabic-indic digits") << "\u0664\u0665";
}

void DisplayRulesTest::strToIntRejects() {
    QFETCH(QString, text);
    try {
        StrToInt(text);
        // Reached only when StrToInt() returned, which is the failure this test looks for.
        QFAIL("no error raised");
    } catch (const AppError& error) {
        // The message has to quote the rejected text, so that for the input ? it contains "?" with
        // the quotes around it.
        QVERIFY2(error.message().contains(QLatin1Char('"') + text + QLatin1Char('"')),
                 qPrintable(error.message()));
    }
}

void DisplayRulesTest::firstEntryOfEmptyListNamesTheList() {
    const QStringList filled{QStringLiteral("first"), QStringLiteral("second")};
    // The list's name is handed over as text because the list cannot tell its own name; it is
    // there for the error message checked below.
    QCOMPARE(firstEntry(filled, "ModelIDBox"), QStringLiteral("first"));
    try {
        firstEntry(QStringList(), "ModelIDBox");
        QFAIL("no error raised");
    } catch (const AppError& error) {
        QVERIFY2(error.message().contains(QLatin1String("ModelIDBox")),
                 qPrintable(error.message()));
    }
}

void DisplayRulesTest::driveEntry_data() {
    QTest::addColumn<QStringList>("tips");
    QTest::addColumn<int>("drive");
    QTest::addColumn<QString>("entry"); // null: an error that names TipBox
    const QStringList aligned{"tip 0", "tip 1", "tip 2"};
    // The second drive's tip is missing, so "tip 2" has moved up to index 1. Taking entry 1 for
    // drive 1 would show the third drive's tip, which is why every drive but the first is refused
    // when the lengths differ.
    const QStringList oneShort{"tip 0", "tip 2"};
    QTest::newRow("first drive") << aligned << 0 << "tip 0";
    QTest::newRow("last drive") << aligned << 2 << "tip 2";
    // Index 3 with three drives is just past the end.
    QTest::newRow("beyond the drives") << aligned << 3 << QString();
    // Entry 0 is the first drive's whatever the list holds; later entries only in step.
    QTest::newRow("one short, first drive") << oneShort << 0 << "tip 0";
    QTest::newRow("one short, second drive") << oneShort << 1 << QString();
    QTest::newRow("one short, third drive") << oneShort << 2 << QString();
    // One entry too many is as bad as one too few: nothing tells which one is the extra.
    QTest::newRow("one to spare") << aligned + QStringList{"tip 3"} << 1 << QString();
    // The first drive's exception still needs an entry to return.
    QTest::newRow("empty, first drive") << QStringList() << 0 << QString();
}

void DisplayRulesTest::driveEntry() {
    QFETCH(QStringList, tips);
    QFETCH(int, drive);
    QFETCH(QString, entry);
    DiskValueLists values;
    // The number list sets the count of drives, three, against which the other lists are measured.
    values.DiskNumberBox = QStringList{"0", "1", "2"};
    values.TipBox = tips;
    try {
        // The list is passed as a member pointer, without its name, and still the error has to
        // name TipBox.
        const QString& found = ::driveEntry(values, &DiskValueLists::TipBox, drive);
        // A null entry in the row stands for an expected error, so a value found there is a
        // failure, and the message shows which one it was.
        QVERIFY2(!entry.isNull(), qPrintable(found));
        QCOMPARE(found, entry);
    } catch (const AppError& error) {
        // The reverse case: an error where the row expects a value.
        QVERIFY2(entry.isNull(), qPrintable(error.message()));
        QVERIFY2(error.message().contains(QLatin1String("TipBox")), qPrintable(error.message()));
    }
}

void DisplayRulesTest::findDriveByNumberAndModel() {
    DiskValueLists values;
    values.DiskNumberBox = QStringList{"0", "1", "2"};
    // Two drives share model B, so only number and model together tell them apart.
    values.ModelIDBox = QStringList{"A", "B", "B"};
    QCOMPARE(DriveModel(values).find({"2", "B"}), std::optional<int>(2));
    QCOMPARE(DriveModel(values).find({"0", "A"}), std::optional<int>(0));
    // Number 0 exists but belongs to model A. Half a match finds nothing, so a drive swapped for
    // another under the same number is not taken for the old one.
    QCOMPARE(DriveModel(values).find({"0", "B"}), std::nullopt);
    // Models out of step with the numbers: only the first drive can be told.
    values.ModelIDBox.removeLast();
    QCOMPARE(DriveModel(values).find({"0", "A"}), std::optional<int>(0));
    // ModelIDBox still holds "B" at index 1, but with two models for three drives that entry can
    // no longer be trusted to be this drive's.
    QCOMPARE(DriveModel(values).find({"1", "B"}), std::nullopt);
}

// Every drive of the report is listed with what the window shows of it; a value whose list is
// out of step is left empty rather than taken from another drive, and a drive the alerts cannot
// judge has no verdict, so that no warning of another drive can be accepted for it.
void DisplayRulesTest::driveModel_data() {
    // Names the list that loses its last entry. The null text of the first row matches no list, so
    // nothing is shortened there.
    QTest::addColumn<QString>("shortList");
    QTest::addColumn<bool>("identified");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<bool>("solidState");
    QTest::newRow("lists in step") << QString() << true << true << true;
    QTest::newRow("colours out of step") << "ColorBox" << true << false << true;
    QTest::newRow("temperatures out of step") << "CurrentTempBox" << true << false << true;
    // Without a model the drive is neither identified nor readable, yet it is still listed.
    QTest::newRow("models out of step") << "ModelIDBox" << false << false << true;
    // The mark serves only the solid-state flag, so its loss leaves the drive readable and falls
    // back to false.
    QTest::newRow("solid-state marks out of step") << "DataSetBox" << true << true << false;
}

void DisplayRulesTest::driveModel() {
    QFETCH(QString, shortList);
    QFETCH(bool, identified);
    QFETCH(bool, readable);
    QFETCH(bool, solidState);
    DiskValueLists values;
    values.DiskNumberBox = {"0", "1"};
    values.ModelIDBox = {"HDD", "SSD"};
    values.DescriptionBox = {"Fine.", "2 sectors were moved."};
    values.TipBox = {"", "Back it up."};
    values.ColorBox = {"beffbe", "faffbe"};
    values.HealtBox = {"100", "88"};
    values.CurrentTempBox = {"35", "44"};
    values.DataSetBox = {"0", "1"};
    values.PowerOnTimeBox = {"100 hours", "9000 hours"};
    values.SelfTestDriveBox = {"/dev/sda=A1", "/dev/sdb=B2"};
    // Finds the named list through the table and drops the second drive's entry. One entry remains
    // for two drives, which puts the list out of step but leaves the first drive's value at index
    // 0.
    for (const DiskValueListRow& list : diskValueListTable) {
        if (QLatin1String(list.name) == shortList) {
            (values.*list.list).removeLast();
        }
    }

    const DriveModel model(values);
    QCOMPARE(model.size(), 2);
    // The first drive's entries are its own whatever the lists hold.
    QVERIFY(model.drive(0).readable);
    QCOMPARE(model.drive(0).verdict, Verdict::Good);
    const ScannedDrive& second = model.drive(1);
    QCOMPARE(second.index, 1);
    QCOMPARE(second.identity.number, QStringLiteral("1"));
    QCOMPARE(second.identified, identified);
    QCOMPARE(second.identity.model, identified ? QStringLiteral("SSD") : QString());
    QCOMPARE(second.readable, readable);
    // With all lists in step, the colour faffbe and a health of 88 give Warning. When a needed
    // list is short the verdict becomes Unknown, and temperature and description are withheld with
    // it.
    QCOMPARE(second.verdict, readable ? Verdict::Warning : Verdict::Unknown);
    QCOMPARE(second.temperature, readable ? std::optional<int>(44) : std::nullopt);
    QCOMPARE(second.description, readable ? QStringLiteral("2 sectors were moved.") : QString());
    QCOMPARE(second.solidState, solidState);
    // Health, power-on time and device name come from lists that no row shortens, so they stay
    // even when the drive is not readable.
    QCOMPARE(second.health, QStringLiteral("88"));
    QCOMPARE(second.powerOn, QStringLiteral("9000 hours"));
    QCOMPARE(model.findNamed(QStringLiteral("/dev/sdb=B2")), std::optional<int>(1));
    // In these rows an unreadable drive offers nothing to accept, because its warning could be
    // another drive's.
    QCOMPARE(AcceptOffer(second).available(), readable);
    // An index past the last drive is answered with a drive of index -1 instead of an error.
    QCOMPARE(model.drive(2).index, -1);
}

// A sentence ends at a full stop or exclamation mark, which is kept. The point inside 9.5 does not
// end it, and a text without an end mark comes back whole.
void DisplayRulesTest::firstSentence_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("two sentences") << "Sectors were moved. Back up."
                                   << "Sectors were moved.";
    QTest::newRow("one") << "No problems found."
                         << "No problems found.";
    QTest::newRow("no full stop") << "Pending sectors"
                                  << "Pending sectors";
    QTest::newRow("a number with a point") << "Wear at 9.5 %. Plan."
                                           << "Wear at 9.5 %.";
    QTest::newRow("exclamation") << "Back up now! It fails."
                                 << "Back up now!";
    QTest::newRow("empty") << ""
                           << "";
}

void DisplayRulesTest::firstSentence() {
    QFETCH(QString, text);
    QFETCH(QString, sentence);
    QCOMPARE(::firstSentence(text), sentence);
}

// The fill is handed to the painter and not worked out from the text, so the rows choose it
// themselves. They differ in length and sign because wider texts have to fit the same square; "?"
// stands for an unknown temperature and gets a neutral grey.
void DisplayRulesTest::trayPicture_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("fill");
    QTest::newRow("two digits") << "45" << Colours::Lime;
    QTest::newRow("yellow") << "55" << Colours::Yellow;
    QTest::newRow("negative") << "-5" << Colours::Lime;
    QTest::newRow("three digits") << "100" << Colours::Red;
    QTest::newRow("unknown") << "?" << QColor(128, 128, 128);
}

// The square is the fill colour at its corners and carries black digits around its centre.
void DisplayRulesTest::trayPicture() {
    QFETCH(QString, text);
    QFETCH(QColor, fill);
    const QImage picture = paintTrayTemperature(text, fill);
    QCOMPARE(picture.size(), QSize(128, 128));
    // 127 is the last pixel of 128 in each direction. The digits may not reach the corners, which
    // have to show the pure fill.
    for (const QPoint corner : {QPoint(0, 0), QPoint(127, 0), QPoint(0, 127), QPoint(127, 127)}) {
        QCOMPARE(picture.pixelColor(corner), fill);
    }
    // Counts ink in the middle half of the height, rows 32 to 95. Only exact black counts, so
    // blended pixels at the edges of the digits are left out. With 1000 black pixels, between 201
    // and 799 have to lie in the left half; the wide margin allows for digits of uneven weight,
    // such as a minus sign before a 5.
    int black = 0;
    int blackLeft = 0;
    for (int y = 32; y < 96; ++y) {
        for (int x = 0; x < 128; ++x) {
            if (picture.pixelColor(x, y) == Colours::Black) {
                ++black;
                blackLeft += x < 64 ? 1 : 0;
            }
        }
    }
    QVERIFY2(black > 100, qPrintable(QStringLiteral("%1 black pixels").arg(black)));
    // Centred: the ink spreads over both halves, roughly evenly.
    QVERIFY2(blackLeft > black / 5 && blackLeft < black * 4 / 5,
             qPrintable(QStringLiteral("%1 of %2 on the left").arg(blackLeft).arg(black)));
}

// docs/unknown-drive.md names every kind of drive with its marker and gives the window's line
// for it as the window words it; and each kind has its row.
void DisplayRulesTest::unreadableDrivesInTheDocs() {
    // DOCS_DIR has to be defined by the build as a string literal, since it is joined with the
    // file name at compile time.
    QFile file(QStringLiteral(DOCS_DIR "/unknown-drive.md"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString docs = QString::fromUtf8(file.readAll());
    // A kind added to the shared table without a line for the window makes the counts differ and
    // fails here.
    QCOMPARE(unreadableDriveRows().size(), shared::deviceClassRows.size());
    for (const UnreadableDrive& row : unreadableDriveRows()) {
        const shared::DeviceClassRow& kind = shared::deviceClassRow(row.deviceClass);
        // The marker has to stand in backticks inside round brackets.
        QVERIFY2(docs.contains(QStringLiteral("(`%1`)").arg(kind.marker)), kind.marker.data());
        // The line is looked for in one piece between double quotes, so the document must not wrap
        // it or change its wording.
        QVERIFY2(docs.contains(QLatin1Char('"') + row.line + QLatin1Char('"')),
                 qPrintable(row.line));
    }
}

// Also creates the application object; Qt needs a QGuiApplication before text can be painted.
QTEST_MAIN(DisplayRulesTest)
#include "displayrules_test.moc"
