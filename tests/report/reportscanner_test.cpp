// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "apperror.h"
#include "common/executabledirectory.h"
#include "reportfile.h"
#include "reportscanner.h"
#include "scanrules.h"
#include "xmltext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace korvanelight;
using namespace shared;

namespace {

// The report's texts are looked at like lists of one, so one table covers every rule.
QStringList field(const ReportData& data, const QString& name) {
    // These two are single texts and not value lists, so they have no row in the table and are
    // wrapped here. An unset text comes back as a list with one null string, not as an empty list.
    if (name == "LastUpdateText")
        return {data.LastUpdateText};
    if (name == "ReadingsNotKeptText")
        return {data.ReadingsNotKeptText};
    // row.list is a pointer to a member of data.values, so a list added to the table can be looked
    // up by name with no change here.
    for (const DiskValueListRow& row : diskValueListTable)
        if (name == QLatin1String(row.name))
            return data.values.*row.list;
    // Ends the whole run: a misspelt name that gave an empty list would pass in the rows that
    // expect no value.
    qFatal("no value list %s", qPrintable(name));
}

// Counts the lists with at least one entry. A list that holds just an empty string counts as
// filled.
int filledValueLists(const ReportData& data) {
    int filled = 0;
    for (const DiskValueListRow& row : diskValueListTable)
        filled += (data.values.*row.list).isEmpty() ? 0 : 1;
    return filled;
}

// The slash at the end is needed: directory and file name are joined with nothing between them, as
// the message expected in missingReportThrows() shows.
QString fixture(const QString& caseName) {
    return QStringLiteral(FIXTURES_DIR "/") + caseName + QLatin1Char('/');
}

} // namespace

// The tests follow a report's way in: bytes are split into lines, lines are scanned by the rules,
// texts are decoded. Most of that runs on data in memory; the fixtures and temporary files are for
// what depends on real files.
class ReportScannerTest : public QObject {
    Q_OBJECT

private slots:
    void splitsLines_data();
    void splitsLines();
    void scansLineShapes_data();
    void scansLineShapes();
    void decodesXmlText_data();
    void decodesXmlText();
    void emptyReportsFillNothing();
    void scansReportFiles();
    void missingReportThrows_data();
    void missingReportThrows();
    void refusesWhatIsNoReport_data();
    void refusesWhatIsNoReport();
    void clearListsKeepsLastUpdateText();
    void executableDirectoryEndsInSlash();
    void valueListTableMatchesScanTable();
};

void ReportScannerTest::splitsLines_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArrayList>("lines");
    // A line end closes its line and does not open another, so two line ends give two lines here
    // and no empty third.
    QTest::newRow("LF") << QByteArray("a\nb\n") << QByteArrayList{"a", "b"};
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QByteArrayList{"a", "b"};
    QTest::newRow("lone CR") << QByteArray("a\rb\r") << QByteArrayList{"a", "b"};
    QTest::newRow("mixed") << QByteArray("a\rb\r\nc\nd") << QByteArrayList{"a", "b", "c", "d"};
    // An LF right after a CR belongs to it. The first CR ends "a", then CR LF ends an empty line,
    // which leaves "b" as the third.
    QTest::newRow("CR then CR LF") << QByteArray("a\r\r\nb") << QByteArrayList{"a", "", "b"};
    QTest::newRow("blank lines kept") << QByteArray("\na\n\n") << QByteArrayList{"", "a", ""};
    QTest::newRow("no final line end") << QByteArray("a\nb") << QByteArrayList{"a", "b"};
    // One line end makes one empty line, while the empty content in the next row makes no line at
    // all.
    QTest::newRow("only a line end") << QByteArray("\r\n") << QByteArrayList{""};
    QTest::newRow("empty file") << QByteArray() << QByteArrayList{};
    // Splitting neither decodes nor trims. The byte ff cannot occur in UTF-8 and would be lost if
    // the line were decoded here, and the blank and the tab at the ends must stay.
    QTest::newRow("bytes as they stand")
        << QByteArray(" \xff\xc2\xb0 \t\n") << QByteArrayList{" \xff\xc2\xb0 \t"};
}

void ReportScannerTest::splitsLines() {
    QFETCH(QByteArray, content);
    QFETCH(QByteArrayList, lines);
    QCOMPARE(splitReportLines(content), lines);
}

// Each row gives the lines of both reports and names the one field to look at. The odd-looking
// results are expected values too: they pin down where a rule starts and ends its cut.
void ReportScannerTest::scansLineShapes_data() {
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("values");

    const QByteArray noHtml;
    QTest::newRow("inner blanks stay")
        << QByteArray("<Hard_Disk_Model_ID>KV Solid  512 GB</Hard_Disk_Model_ID>") << noHtml
        << "ModelIDBox" << QStringList{"KV Solid  512 GB"};
    QTest::newRow("outer blanks stay") << QByteArray("<Tip>  Back up now. </Tip>") << noHtml
                                       << "TipBox" << QStringList{"  Back up now. "};
    // A number ends at the first blank, which drops the unit. The literal is split after \xb0
    // because the C that follows would be read as one more hexadecimal digit.
    QTest::newRow("number with unit, blanks before the tag")
        << QByteArray("    <Current_Temperature>41 \xc2\xb0"
                      "C</Current_Temperature>")
        << noHtml << "CurrentTempBox" << QStringList{"41"};
    // With no blank after the question mark there is nothing to end the number at, so the rest of
    // the line stays, closing tag included. "? %" further down gives a plain "?".
    QTest::newRow("question mark with closing tag")
        << QByteArray("<Health>?</Health>") << noHtml << "HealtBox" << QStringList{"?</Health>"};
    QTest::newRow("question mark at line end")
        << QByteArray("<Health>?") << noHtml << "HealtBox" << QStringList{"?"};
    // The first blank comes at once, so the number is empty. It is still appended as an entry.
    QTest::newRow("space right after the tag") << QByteArray("<Performance> 97 %</Performance>")
                                               << noHtml << "PerformanceBox" << QStringList{""};
    // A value is looked for on the line of its tag. The text on the next line is not read, and the
    // drive gets an empty entry.
    QTest::newRow("tag alone on its line") << QByteArray("<Description>\nAll fine.\n</Description>")
                                           << noHtml << "DescriptionBox" << QStringList{""};
    // The empty value has to take its place in the list, or "12 TB" would move from entry 1 to
    // entry 0 and be shown for the wrong drive.
    QTest::newRow("empty value appended")
        << QByteArray(
               "<Lifetime_writes></Lifetime_writes>\n<Lifetime_writes>12 TB</Lifetime_writes>")
        << noHtml << "LifetimeBox" << QStringList{"", "12 TB"};
    // The value starts after the first ">" of the line, not after the tag that matched. Here that
    // is right before "<Tip>", and as a text ends at the next "<", nothing is left.
    QTest::newRow("markup before the tag")
        << QByteArray("<Disk><Tip>Back up now.</Tip>") << noHtml << "TipBox" << QStringList{""};
    QTest::newRow("two tags on one line, first rule")
        << QByteArray("<Hard_Disk_Number>0</Hard_Disk_Number><Health>100 %</Health>") << noHtml
        << "DiskNumberBox" << QStringList{"0"};
    // Both rules apply to the same line, and both start after its first ">". The number rule then
    // runs on to the first blank, which comes after "100", and so takes in the markup between.
    QTest::newRow("two tags on one line, second rule")
        << QByteArray("<Hard_Disk_Number>0</Hard_Disk_Number><Health>100 %</Health>") << noHtml
        << "HealtBox" << QStringList{"0</Hard_Disk_Number><Health>100"};
    QTest::newRow("tag twice on a line gives one value")
        << QByteArray("<Health>1 <Health>2 ") << noHtml << "HealtBox" << QStringList{"1"};
    // The tag is compared with its opening "<" and with case, so none of the three lines matches.
    // The list stays empty, without even an empty entry.
    QTest::newRow("closing tag and other case do not match")
        << QByteArray("</Health>\n<health>5 %</health>\n<HEALTH>5 %") << noHtml << "HealtBox"
        << QStringList{};
    // The spelling with a small t is the one that is looked for, so 60 is passed over and 55 is
    // read.
    QTest::newRow("lifespan tag with capital T does not match")
        << QByteArray("<Maximum_Temperature_during_entire_lifespan>60 C\n"
                      "<Maximum_temperature_during_entire_lifespan>55 C")
        << noHtml << "MaximumTempBox" << QStringList{"55"};
    // This rule takes what stands between "[" and "]", not what follows the tag.
    QTest::newRow("data set in brackets")
        << QByteArray("<Data_Set_Management>TRIM [1]</Data_Set_Management>") << noHtml
        << "DataSetBox" << QStringList{"1"};
    // Without "[" the value starts at the beginning of the line and still ends before "]". With
    // neither bracket, as in the next row, the whole line is the value.
    QTest::newRow("data set without [")
        << QByteArray("<Data_Set_Management>yes]</Data_Set_Management>") << noHtml << "DataSetBox"
        << QStringList{"<Data_Set_Management>yes"};
    QTest::newRow("data set tag alone on its line")
        << QByteArray("<Data_Set_Management>\n[1]") << noHtml << "DataSetBox"
        << QStringList{"<Data_Set_Management>"};
    // The bytes c3 bc are one letter in UTF-8 and must arrive as one character. The literal is
    // split because the b of the next word would count as a hexadecimal digit.
    QTest::newRow("utf-8 text field") << QByteArray("<Estimated_remaining_lifetime>\xc3\xbc"
                                                    "ber 5 Jahre</Estimated_remaining_lifetime>")
                                      << noHtml << "EstimatedBox"
                                      << QStringList{QString::fromUtf8("\xc3\xbc"
                                                                       "ber 5 Jahre")};
    // The question mark ends its line with no blank after it, so a CR left by the splitting would
    // end up in the value.
    QTest::newRow("CR LF line ends leave no CR")
        << QByteArray("<Power_on_time>1200 h</Power_on_time>\r\n<Health>?\r\n") << noHtml
        << "HealtBox" << QStringList{"?"};
    QTest::newRow("several drives in report order")
        << QByteArray("<Health>100 %</Health>\n<Health>97 %</Health>\n<Health>? %</Health>")
        << noHtml << "HealtBox" << QStringList{"100", "97", "?"};
    // The date is a single text and not a list: a later line replaces the earlier one.
    QTest::newRow("several date lines, last wins")
        << QByteArray("<Current_Date_And_Time>2024-05-01 09:00</Current_Date_And_Time>\n"
                      "<Current_Date_And_Time>2024-05-02 10:00</Current_Date_And_Time>")
        << noHtml << "LastUpdateText" << QStringList{"2024-05-02 10:00"};
    // scansLineShapes() puts "earlier" there before the scan. A report without a date must leave
    // it alone.
    QTest::newRow("no date line keeps the earlier text")
        << QByteArray("<Health>98 %</Health>") << noHtml << "LastUpdateText"
        << QStringList{"earlier"};
    QTest::newRow("date line in html is not read")
        << QByteArray() << QByteArray("<Current_Date_And_Time>x</Current_Date_And_Time>")
        << "LastUpdateText" << QStringList{"earlier"};

    // This text runs to the closing tag. A cut at the first blank, as for numbers, would leave
    // just "cannot".
    QTest::newRow("the readings not kept, and why")
        << QByteArray("<Readings_Not_Kept>cannot write /var/lib/korvane/x: No space left on "
                      "device</Readings_Not_Kept>")
        << noHtml << "ReadingsNotKeptText"
        << QStringList{"cannot write /var/lib/korvane/x: No space left on device"};
    QTest::newRow("the readings kept: no line") << QByteArray("<Health>98 %</Health>") << noHtml
                                                << "ReadingsNotKeptText" << QStringList{QString()};

    QTest::newRow("escaped model read as its text")
        << QByteArray("<Hard_Disk_Model_ID>A&amp;B &lt;x&gt;</Hard_Disk_Model_ID>") << noHtml
        << "ModelIDBox" << QStringList{"A&B <x>"};
    QTest::newRow("escaped description read as its text")
        << QByteArray("<Description>A&amp;B &lt;x&gt; fails.</Description>") << noHtml
        << "DescriptionBox" << QStringList{"A&B <x> fails."};
    // The order matters: decoded first, the value would hold a real "<" and be cut there, leaving
    // "1 ".
    QTest::newRow("escaped text cut before it is decoded")
        << QByteArray("<Power_on_time>1 &lt; 2</Power_on_time>") << noHtml << "PowerOnTimeBox"
        << QStringList{"1 < 2"};
    QTest::newRow("escaped date line")
        << QByteArray("<Current_Date_And_Time>2026-12-13 &amp; later</Current_Date_And_Time>")
        << noHtml << "LastUpdateText" << QStringList{"2026-12-13 & later"};

    const QByteArray noXml;
    // One character after "bgcolor=" is skipped, whatever it is, and the value runs to ">". That
    // drops the "#" here, drops just the opening quote in the next row, and costs a bare colour
    // its first letter in the one after.
    QTest::newRow("colour after #")
        << noXml << QByteArray("<tr><td>Disk 0</td><td bgcolor=#beffbe>98 %</td></tr>")
        << "ColorBox" << QStringList{"beffbe"};
    QTest::newRow("colour in quotes keeps the closing quote")
        << noXml << QByteArray("<td bgcolor=\"beffbe\">") << "ColorBox" << QStringList{"beffbe\""};
    QTest::newRow("colour with no byte loses its first letter")
        << noXml << QByteArray("<td bgcolor=beffbe>") << "ColorBox" << QStringList{"effbe"};
    QTest::newRow("two cells on one line give the first")
        << noXml << QByteArray("<td bgcolor=#faffbe>a</td><td bgcolor=#beffbe>b</td>") << "ColorBox"
        << QStringList{"faffbe"};
    // Two of the three lines have a colour. The cell without one adds no entry, unlike an empty
    // value in the XML.
    QTest::newRow("one colour per cell line")
        << noXml << QByteArray("<td bgcolor=#beffbe>\n<td bgcolor=#ff0000>\n<td>") << "ColorBox"
        << QStringList{"beffbe", "ff0000"};
    // The colour rule reads the HTML lines alone, just as the date rule reads the XML lines alone.
    QTest::newRow("colour line in xml is not read")
        << QByteArray("<td bgcolor=#beffbe>") << noHtml << "ColorBox" << QStringList{};
}

void ReportScannerTest::scansLineShapes() {
    QFETCH(QByteArray, xml);
    QFETCH(QByteArray, html);
    QFETCH(QString, field);
    QFETCH(QStringList, values);

    ReportData data;
    // Filled in beforehand so that a text left alone can be told from one that was cleared.
    data.LastUpdateText = "earlier";
    data.ReportXmlBox = splitReportLines(xml);
    data.ReportHtmlBox = splitReportLines(html);
    scanReportLines(data);
    // The :: is needed because QFETCH has declared a local variable named field, which hides the
    // function.
    QCOMPARE(::field(data, field), values);
}

// The rows fall into two groups: references that are decoded, and everything that merely looks
// like one, which must come through unchanged and not be dropped.
void ReportScannerTest::decodesXmlText_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("no reference") << "KV Solid 512 GB"
                                  << "KV Solid 512 GB";
    QTest::newRow("the five entities") << "&amp; &lt; &gt; &quot; &apos;"
                                       << "& < > \" '";
    QTest::newRow("decimal reference") << "caf&#233;" << QStringLiteral("caf\u00E9");
    QTest::newRow("hexadecimal reference") << "&#xE9;&#XE9;" << QStringLiteral("\u00E9\u00E9");
    QTest::newRow("beyond the first plane") << "&#x1F4BE;" << QStringLiteral("\U0001F4BE");
    // The result is not decoded again: "&amp;amp;" becomes "&amp;" and stays so. A second pass
    // would change a text that really contains a reference.
    QTest::newRow("decoded once") << "&amp;amp; &amp;lt;"
                                  << "&amp; &lt;";
    QTest::newRow("bare ampersand kept") << "A & B"
                                         << "A & B";
    QTest::newRow("no semicolon kept") << "A &amp B"
                                       << "A &amp B";
    // Just the five entities of XML are known, and their names are compared with case.
    QTest::newRow("unknown entity kept") << "&nbsp;&AMP;"
                                         << "&nbsp;&AMP;";
    QTest::newRow("empty references kept") << "&; &#; &#x;"
                                           << "&; &#; &#x;";
    // Numbers that stand for no character: zero, a surrogate, one past the last code point 10FFFF,
    // and one too large for 32 bits, which must not wrap round to some other character.
    QTest::newRow("no character kept") << "&#0; &#xD800; &#x110000; &#99999999999;"
                                       << "&#0; &#xD800; &#x110000; &#99999999999;";
    QTest::newRow("not a number kept") << "&#12a; &#xG;"
                                       << "&#12a; &#xG;";
    // The first ampersand starts no reference and is kept. Decoding goes on with the very next
    // character, so the reference behind it is still found.
    QTest::newRow("ampersand before a reference") << "&&amp;"
                                                  << "&&";
    QTest::newRow("reference at the ends") << "&lt;x&gt;"
                                           << "<x>";
    // The number is 233, which is decoded above, but its leading zeros make the reference longer
    // than the decoder looks.
    QTest::newRow("reference too long kept") << "&#0000000000233;"
                                             << "&#0000000000233;";
    // Each "&" looks no further for its ";" than the longest reference: a value made of a
    // mebibyte of them is decoded at once, not in the seconds a search to the end from each
    // would take.
    const QString flood = QString(1 << 20, u'&') + QStringLiteral("amp;");
    // The last ampersand and "amp;" form one reference. 1048576 ampersands go in with four
    // characters after them and 1048576 come out, which is the input without its last four
    // characters.
    QTest::newRow("a flood of ampersands") << flood << flood.chopped(4);
}

void ReportScannerTest::decodesXmlText() {
    QFETCH(QString, value);
    QFETCH(QString, text);
    QCOMPARE(decodeXmlText(value), text);
}

// With no lines at all the lists must stay empty: not even an empty entry may be added.
void ReportScannerTest::emptyReportsFillNothing() {
    ReportData data;
    data.LastUpdateText = "earlier";
    scanReportLines(data);
    QCOMPARE(filledValueLists(data), 0);
    QCOMPARE(data.LastUpdateText, QString("earlier"));
}

// Lists are filled one by one: the second drive has no tip, so the third drive's tip becomes
// entry 1 of TipBox while entry 1 of the other lists belongs to the second drive.
void ReportScannerTest::scansReportFiles() {
    ReportData data;
    ScanReports(data, fixture("three-drives-second-without-tip"));

    QCOMPARE(data.ReportXmlBox.size(), 27);
    // The lines are kept as they were read, with their indentation. The scan takes values out of
    // them and does not change them.
    QCOMPARE(data.ReportXmlBox.at(2),
             QByteArray("  <Current_Date_And_Time>2024-05-02 10:15:00</Current_Date_And_Time>"));
    QCOMPARE(data.ReportHtmlBox.size(), 9);
    QCOMPARE(data.LastUpdateText, QString("2024-05-02 10:15:00"));
    QCOMPARE(data.values.ModelIDBox, (QStringList{"KV Solid 512", "KV Spinner 2000", "USB Stick"}));
    QCOMPARE(data.values.TipBox, (QStringList{"No action is needed.", "Nothing to check."}));
    // The third drive's "?" has no blank behind it, so the closing tag stays in the value, as in
    // the table of line shapes.
    QCOMPARE(data.values.CurrentTempBox, (QStringList{"41", "37", "?</Current_Temperature>"}));
    QCOMPARE(data.values.ColorBox, (QStringList{"beffbe", "faffbe", "e0e0e0"}));
    // A list whose tag does not occur in the report stays empty and gets no placeholders for the
    // three drives.
    QVERIFY(data.values.LifetimeBox.isEmpty());
}

void ReportScannerTest::missingReportThrows_data() {
    QTest::addColumn<QString>("caseName");
    QTest::addColumn<QString>("missingFile");
    QTest::addColumn<QByteArrayList>("xmlLinesAfter");

    // report.xml is read first. If it is missing, the old lines of both reports stay; if
    // report.html is missing, the new XML lines are already in place beside the old HTML lines.
    QTest::newRow("report.xml, before report.html is read")
        << "missing-report-xml"
        << "report.xml" << QByteArrayList{"old xml"};
    QTest::newRow("report.html, after report.xml is read")
        << "missing-report-html"
        << "report.html"
        << QByteArrayList{"<Korvane_Report>",
                          "  <Current_Date_And_Time>2024-05-02 10:20:00</Current_Date_And_Time>",
                          "  <Hard_Disk_Model_ID>KV Solid 512</Hard_Disk_Model_ID>",
                          "</Korvane_Report>"};
}

void ReportScannerTest::missingReportThrows() {
    QFETCH(QString, caseName);
    QFETCH(QString, missingFile);
    QFETCH(QByteArrayList, xmlLinesAfter);

    ReportData data;
    // Old contents in each field show which of them a failed scan has replaced.
    data.ReportXmlBox = {"old xml"};
    data.ReportHtmlBox = {"old html"};
    data.LastUpdateText = "earlier";
    const QString directory = fixture(caseName);
    try {
        ScanReports(data, directory);
        // QFAIL records the failure and returns from the test, so the catch below does not take it
        // for the expected error.
        QFAIL("no error for a missing report");
    } catch (const AppError& error) {
        QCOMPARE(error.message(),
                 QString("Unable to open file \"%1%2\"").arg(directory, missingFile));
    }
    QCOMPARE(data.ReportXmlBox, xmlLinesAfter);
    QCOMPARE(data.ReportHtmlBox, QByteArrayList{"old html"});
    // No value is taken before both files have been read, so a failure leaves no lists filled from
    // one report alone.
    QCOMPARE(filledValueLists(data), 0);
    QCOMPARE(data.LastUpdateText, QString("earlier"));
}

// Only a regular file up to the bound is read: a FIFO put in a report's place must not hold the
// window in open(), a link to a device or a report past the bound must not fill its memory.
// The error names the file and what is wrong with it.
void ReportScannerTest::refusesWhatIsNoReport_data() {
    // The kind says what is put in the place of report.xml. An empty error means that the file has
    // to be accepted.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("error");
    QTest::newRow("FIFO") << "fifo"
                          << "it is a FIFO";
    QTest::newRow("link to /dev/zero") << "zero"
                                       << "it is a character device";
    QTest::newRow("folder") << "folder"
                            << "it is a folder";
    // One byte more than allowed, while the last row has exactly the allowed size: together they
    // fix on which side of the limit the bound itself lies.
    QTest::newRow("past the bound")
        << "large"
        << QStringLiteral("it holds %1 bytes, more than a report may (%2)")
               .arg(MaxReportBytes + 1)
               .arg(MaxReportBytes);
    QTest::newRow("more lines than the bound")
        << "lines"
        << QStringLiteral("it holds %1 lines, more than a report may (%2)")
               .arg(MaxReportLines + 1)
               .arg(MaxReportLines);
    QTest::newRow("at the bound") << "bound" << QString();
}

void ReportScannerTest::refusesWhatIsNoReport() {
    QFETCH(QString, kind);
    QFETCH(QString, error);
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    const QString path = directory.filePath("report.xml");
    // mkfifo() takes a path in bytes, in the encoding the file system uses.
    const QByteArray name = QFile::encodeName(path);
    if (kind == "fifo") {
        QCOMPARE(::mkfifo(name.constData(), 0644), 0);
    } else if (kind == "zero") {
        // QFile::link() makes a symbolic link, so the check has to look at what the link leads to.
        // Reading that device would never reach an end.
        QVERIFY(QFile::link("/dev/zero", path));
    } else if (kind == "folder") {
        QVERIFY(QDir(directory.path()).mkdir("report.xml"));
    } else if (kind == "lines") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Each LF closes one empty line, so this many bytes make exactly one line more than
        // allowed.
        QVERIFY(file.write(QByteArray(MaxReportLines + 1, '\n')) == MaxReportLines + 1);
    } else {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Sparse: no time spent writing it.
        QVERIFY(file.resize(kind == "large" ? MaxReportBytes + 1 : MaxReportBytes));
    }
    try {
        const QByteArrayList lines = loadReportLines(path);
        // Reached when the file was accepted, which is right just for the row without an error.
        // The message then tells how much was read.
        QVERIFY2(error.isEmpty(), qPrintable(QString("read %1 lines").arg(lines.size())));
        // A file of zeros has no line end in it, so it counts as one long line.
        QCOMPARE(lines.size(), 1);
    } catch (const AppError& refused) {
        // Also fails if the file at the bound is refused, since a real reason does not match the
        // empty one expected there.
        QCOMPARE(refused.message(),
                 QStringLiteral("Unable to read file \"%1\": %2").arg(path, error));
    }
}

void ReportScannerTest::clearListsKeepsLastUpdateText() {
    ReportData data;
    ScanReports(data, fixture("three-drives-second-without-tip"));
    // Makes sure that there is something to clear; otherwise the zero expected below would prove
    // nothing.
    QCOMPARE(filledValueLists(data), 7);

    // Empties the raw lines and the value lists together but keeps the date, so the last known
    // time is still there when a new scan fails.
    data.clearLists();
    QVERIFY(data.ReportXmlBox.isEmpty());
    QVERIFY(data.ReportHtmlBox.isEmpty());
    QCOMPARE(filledValueLists(data), 0);
    QCOMPARE(data.LastUpdateText, QString("2024-05-02 10:15:00"));
    // Why the readings were not kept is the report's, not kept past it.
    data.ReadingsNotKeptText = "full";
    data.clearLists();
    QCOMPARE(data.ReadingsNotKeptText, QString());
}

void ReportScannerTest::executableDirectoryEndsInSlash() {
    const QString directory = executableDirectory();
    // With the slash at the end a file name can be appended directly, as is done below.
    QVERIFY(directory.endsWith('/'));
    QVERIFY(QFileInfo(directory).isAbsolute());
    // The test program itself must be found there, which tells its own folder from the current
    // one.
    QVERIFY(
        QFileInfo::exists(directory + QFileInfo(QCoreApplication::arguments().at(0)).fileName()));
}

// No window is needed here, but executableDirectoryEndsInSlash() asks QCoreApplication for the
// arguments, so an application object must exist.
QTEST_GUILESS_MAIN(ReportScannerTest)
// Each value list is filled by exactly one rule, and the table of lists names each once.
void ReportScannerTest::valueListTableMatchesScanTable() {
    QSet<QString> names;
    for (const DiskValueListRow& row : diskValueListTable) {
        names.insert(QLatin1String(row.name));
        int rules = 0;
        for (const ReportScanRule& rule : reportScanRules)
            rules += rule.target == row.list ? 1 : 0;
        // With no rule the list would stay empty for good. With two, a drive could add two entries
        // and push those of the later drives out of place.
        QVERIFY2(rules == 1, row.name);
        QCOMPARE(diskValueListName(row.list), row.name);
    }
    // A set keeps equal names once, so a name used for two lists makes it smaller than the table.
    // field() would then find the first of them alone.
    QCOMPARE(names.size(), int(diskValueListTable.size()));
}

#include "reportscanner_test.moc"
