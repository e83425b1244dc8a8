// The rules the display applies to report values, without any widget.

#include "apperror.h"
#include "levelcolour.h"
#include "reportvalues.h"
#include "traytemperatureicon.h"

#include <QGuiApplication>
#include <QTest>

// Qt Test runs the private slots and feeds a slot the rows of the slot with the same name plus
// _data. QFETCH looks a column up by name and type, so a column renamed in one place must be
// renamed in the other.
class DisplayRulesTest : public QObject {
    Q_OBJECT

private slots:
    void levelColour_data();
    void levelColour();
    void memoColour_data();
    void memoColour();
    void strToInt_data();
    void strToInt();
    void strToIntRejects_data();
    void strToIntRejects();
    void firstEntryOfEmptyListNamesTheList();
    void trayPicture_data();
    void trayPicture();
};

void DisplayRulesTest::levelColour_data() {
    QTest::addColumn<int>("reading");
    QTest::addColumn<QColor>("temperature");
    QTest::addColumn<QColor>("performance");
    // The rows sit on both sides of the two limits. 49 is still the low band, 50 and 57 are the
    // yellow band, and 58 starts the high band. The extreme int shows that a very low reading
    // stays in the low band.
    QTest::newRow("most negative")
        << std::numeric_limits<int>::min() << Colours::Lime << Colours::Red;
    QTest::newRow("-4") << -4 << Colours::Lime << Colours::Red;
    QTest::newRow("49") << 49 << Colours::Lime << Colours::Red;
    QTest::newRow("50") << 50 << Colours::Yellow << Colours::Yellow;
    QTest::newRow("57") << 57 << Colours::Yellow << Colours::Yellow;
    QTest::newRow("58") << 58 << Colours::Red << Colours::Lime;
    QTest::newRow("95") << 95 << Colours::Red << Colours::Lime;
}

// One reading is judged in both senses: the limits are the same and the outer colours swap, so 58
// is red as a temperature and lime as a performance.
void DisplayRulesTest::levelColour() {
    QFETCH(int, reading);
    QFETCH(QColor, temperature);
    QFETCH(QColor, performance);
    QCOMPARE(LevelColour(reading, LevelSense::Temperature), temperature);
    QCOMPARE(LevelColour(reading, LevelSense::Performance), performance);
}

// The colour text must match exactly. Upper case, a leading hash, one character too many or no
// text at all falls through to red, so an unrecognised verdict does not look good.
void DisplayRulesTest::memoColour_data() {
    QTest::addColumn<QString>("reportColour");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("good") << "beffbe" << Colours::Lime;
    QTest::newRow("warning") << "faffbe" << Colours::Yellow;
    QTest::newRow("other") << "ffbebe" << Colours::Red;
    QTest::newRow("upper case") << "BEFFBE" << Colours::Red;
    QTest::newRow("with hash") << "#beffbe" << Colours::Red;
    // This is what the report scan leaves of a cell written as bgcolor="beffbe", so such a drive
    // shows red.
    QTest::newRow("trailing quote") << "beffbe\"" << Colours::Red;
    QTest::newRow("empty") << "" << Colours::Red;
}

void DisplayRulesTest::memoColour() {
    QFETCH(QString, reportColour);
    QFETCH(QColor, expected);
    QCOMPARE(memoColourFor(reportColour), expected);
}

void DisplayRulesTest::strToInt_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::newRow("plain") << "41" << 41;
    // Read as decimal: 45, not the 37 an octal reading would give.
    QTest::newRow("leading zero") << "045" << 45;
    QTest::newRow("negative") << "-4" << -4;
    QTest::newRow("plus sign") << "+7" << 7;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("largest") << "2147483647" << std::numeric_limits<int>::max();
    QTest::newRow("smallest") << "-2147483648" << std::numeric_limits<int>::min();
}

void DisplayRulesTest::strToInt() {
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(StrToInt(text), expected);
}

// The whole text has to be a number; nothing is trimmed and no leading part is accepted.
void DisplayRulesTest::strToIntRejects_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("question mark") << "?";
    QTest::newRow("unit attached") << "41 \u00B0C";
    QTest::newRow("leading blank") << " 41";
    QTest::newRow("sign alone") << "-";
    QTest::newRow("hexadecimal") << "0x10";
    QTest::newRow("decimal point") << "4.5";
    // The scan yields this text when an unknown health has no blank behind the question mark.
    QTest::newRow("closing tag") << "?</Health>";
    // One past either end of int, next to the largest and smallest values accepted above.
    QTest::newRow("too large") << "2147483648";
    QTest::newRow("too small") << "-2147483649";
    // Too large for 64 bits as well, so a wider intermediate type would not hold it either.
    QTest::newRow("far too large") << "99999999999999999999";
    QTest::newRow("arabic-indic digits") << "\u0664\u0665";
}

void DisplayRulesTest::strToIntRejects() {
    QFETCH(QString, text);
    try {
        StrToInt(text);
        QFAIL("no error raised");
    } catch (const AppError& error) {
        // The rejected text must appear in the message between double quotes, which makes even the
        // empty text visible, as "".
        QVERIFY2(error.message().contains(QLatin1Char('"') + text + QLatin1Char('"')),
                 qPrintable(error.message()));
    }
}

void DisplayRulesTest::firstEntryOfEmptyListNamesTheList() {
    const QStringList filled{QStringLiteral("first"), QStringLiteral("second")};
    QCOMPARE(firstEntry(filled, "ModelIDBox"), QStringLiteral("first"));
    try {
        // The list name passed in is what the message must carry, since an empty list has nothing
        // else to identify it.
        firstEntry(QStringList(), "ModelIDBox");
        QFAIL("no error raised");
    } catch (const AppError& error) {
        QVERIFY2(error.message().contains(QLatin1String("ModelIDBox")),
                 qPrintable(error.message()));
    }
}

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
    for (const QPoint corner : {QPoint(0, 0), QPoint(127, 0), QPoint(0, 127), QPoint(127, 127)}) {
        QCOMPARE(picture.pixelColor(corner), fill);
    }
    // Rows 32 to 95 are the middle half of the picture, 8192 pixels. Exact black is counted, so
    // edge pixels blended with the fill colour are left out.
    int black = 0;
    int blackLeft = 0;
    for (int y = 32; y < 96; ++y) {
        for (int x = 0; x < 128; ++x) {
            if (picture.pixelColor(x, y) == Colours::Black) {
                ++black;
                // The left half is x 0 to 63. With 1000 black pixels, between 201 and 799 must lie
                // there, which leaves room for uneven digit shapes but not for text pushed to one
                // side.
                blackLeft += x < 64 ? 1 : 0;
            }
        }
    }
    QVERIFY2(black > 100, qPrintable(QStringLiteral("%1 black pixels").arg(black)));
    // Centred: the ink spreads over both halves, roughly evenly.
    QVERIFY2(blackLeft > black / 5 && blackLeft < black * 4 / 5,
             qPrintable(QStringLiteral("%1 of %2 on the left").arg(blackLeft).arg(black)));
}

// Drawing text needs a GUI application object, which this main creates before the first test.
QTEST_MAIN(DisplayRulesTest)
#include "test_displayrules.moc"
