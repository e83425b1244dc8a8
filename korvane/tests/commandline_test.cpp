// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "common/selftestcontract.h"
#include "run/commandline.h"

#include <QTest>

using namespace korvane;

// Checks how parseCommandLine() turns a list of arguments into a result, and how a drive's
// argument is written, read back and shown in messages. Qt Test pairs a slot with the one of the
// same name ending in _data: that one fills a table, and the test slot then runs once for each row
// and fetches the columns by name. The parse result is a variant, so a test first makes sure which
// alternative it holds and only then compares fields. The rows share no state and can be added or
// moved freely.
class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void accepted_data() {
        QTest::addColumn<QStringList>("arguments");
        // The enum is carried as an int, and accepted() casts the parsed value the same way: QTEST
        // needs the same type on both sides.
        QTest::addColumn<int>("format"); // ReportFormat
        QTest::addColumn<bool>("toFile");
        QTest::addColumn<QString>("smartctl");
        QTest::addColumn<QString>("stateDirectory");
        QTest::addColumn<int>("timeLimit");
        QTest::addColumn<QString>("promFile");
        const int xml = int(ReportFormat::Xml);
        const int html = int(ReportFormat::Html);
        const int prom = int(ReportFormat::Prometheus);

        // The values of a row follow the order of the addColumn() calls above. Where no option
        // sets them, the state directory is expected to be /var/lib/korvane and the time limit 60,
        // so a change of either default shows up in these rows.
        QTest::newRow("the window's XML run") << QStringList{"-xml", "-r"} << xml << true
                                              << QString() << "/var/lib/korvane" << 60 << QString();
        QTest::newRow("the window's HTML run")
            << QStringList{"-html", "-r"} << html << true << QString() << "/var/lib/korvane" << 60
            << QString();
        QTest::newRow("standard output") << QStringList{"-html"} << html << false << QString()
                                         << "/var/lib/korvane" << 60 << QString();
        QTest::newRow("metrics beside the program")
            << QStringList{"-prom", "-r"} << prom << true << QString() << "/var/lib/korvane" << 60
            << QString();
        // --prom-file without -prom is enough to choose the metrics format. toFile stays false:
        // the path goes to promFile, and toFile is expected only in the rows with -r.
        QTest::newRow("metrics for node_exporter")
            << QStringList{"--prom-file", "/var/lib/prometheus/node-exporter/korvane.prom"} << prom
            << false << QString() << "/var/lib/korvane" << 60
            << "/var/lib/prometheus/node-exporter/korvane.prom";
        // Naming the format as well is no conflict, since both options ask for metrics. The value
        // is joined with "=" here and is a separate argument in the row above: both forms must
        // give the same kind of result.
        QTest::newRow("metrics to a file, said twice")
            << QStringList{"-prom", "--prom-file=/tmp/k.prom"} << prom << false << QString()
            << "/var/lib/korvane" << 60 << "/tmp/k.prom";
        // Both ways to give a value are mixed in one list, with the report kind between them:
        // "--smartctl" must take just "/opt/s" and leave "-xml" to be read as an option. The limit
        // of 2 replaces the default of 60.
        QTest::newRow("options for tests")
            << QStringList{"--smartctl",         "/opt/s",       "-xml",
                           "--state-dir=/tmp/k", "--time-limit", "2"}
            << xml << false << "/opt/s"
            << "/tmp/k" << 2 << QString();
    }
    void accepted() {
        QFETCH(QStringList, arguments);
        // The result needs a name of its own: get_if() below returns a pointer into it, which
        // would dangle if the result were a temporary.
        const CommandLine parsed = parseCommandLine(arguments);
        const Options* options = std::get_if<Options>(&parsed);
        // get_if() gives null when the arguments were refused or asked for help. QVERIFY then
        // leaves the slot, so the lines below never follow a null pointer.
        QVERIFY(options);
        QTEST(int(options->format), "format");
        QTEST(options->toFile, "toFile");
        QTEST(options->smartctl, "smartctl");
        QTEST(options->stateDirectory, "stateDirectory");
        QTEST(int(options->timeLimit.count()), "timeLimit");
        QTEST(options->promFile, "promFile");
    }

    void refused_data() {
        // The messages are compared whole, so a new wording in the parser needs the same change
        // here. The rows also fix which message wins when several could fit.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown option") << QStringList{"-xml", "-x"} << "unknown option -x";
        QTest::newRow("no report kind")
            << QStringList{"-r"} << "choose one of -xml, -html and -prom";
        QTest::newRow("both report kinds")
            << QStringList{"-xml", "-html"} << "choose one of -xml, -html and -prom";
        QTest::newRow("a report and metrics")
            << QStringList{"-prom", "-xml"} << "choose one of -xml, -html and -prom";
        // --prom-file chooses metrics only where no other kind is named: beside -html it is an
        // error and does not override the report.
        QTest::newRow("a report to the metrics file")
            << QStringList{"-html", "--prom-file", "/tmp/k.prom"}
            << "--prom-file goes with -prom only";
        QTest::newRow("metrics to two places")
            << QStringList{"-prom", "-r", "--prom-file", "/tmp/k.prom"}
            << "choose one of -r and --prom-file";
        // The option is the last argument, so nothing is left to be its value. The next row gives
        // an empty value after "=", which must count as missing too.
        QTest::newRow("value missing")
            << QStringList{"-xml", "--state-dir"} << "option --state-dir needs a value";
        QTest::newRow("empty value")
            << QStringList{"-xml", "--smartctl="} << "option --smartctl needs a value";
        QTest::newRow("bad time limit") << QStringList{"-xml", "--time-limit", "soon"}
                                        << "--time-limit takes whole seconds from 1 to 3600";
        // The argument after -selftest is read as the kind, whatever it looks like: a drive in
        // that place gives the message about the kind, not a test of /dev/sda.
        QTest::newRow("a self-test of no kind")
            << QStringList{"-selftest", "/dev/sda"} << "-selftest takes short or long";
        QTest::newRow("a self-test and a report")
            << QStringList{"-selftest", "short", "-xml"}
            << "-selftest writes no report: leave out -xml, -html, -prom, -r and --prom-file";
        QTest::newRow("a drive named for a report")
            << QStringList{"-xml", "/dev/sda"} << "drives are named with -selftest only";
        QTest::newRow("a drive that is no device path")
            << QStringList{"-selftest", "short", "sda"} << "unknown option sda";
        // An empty argument has a message of its own: "unknown option" with nothing after it would
        // not tell the user what is wrong.
        QTest::newRow("an empty argument")
            << QStringList{"-xml", ""} << "an empty argument is no option";
        // The argument holds a real control character and a real line break. The doubled
        // backslashes in the expected text stand for single ones, so the message shows the
        // characters \x01 and \n and stays on one line.
        QTest::newRow("control characters in an option, shown escaped")
            << QStringList{"-xml", "-x\x01\n"} << "unknown option -x\\x01\\n";
        // An "=" with nothing after it is not the same as no "=": "/dev/sda" alone is a valid
        // drive for a self-test, while "/dev/sda=" promises a serial number and gives none.
        QTest::newRow("an empty serial")
            << QStringList{"-selftest", "short", "/dev/sda="}
            << "/dev/sda= names no serial number: give the one the report showed, or leave out "
               "the \"=\"";
        // The same device with different text after it is a contradiction and is refused, with
        // both spellings in the message. Only a drive named twice in exactly the same way is
        // merged, as selfTestArguments_data() shows.
        QTest::newRow("a drive named with and without a serial")
            << QStringList{"-selftest", "short", "/dev/sda=A1", "/dev/sda"}
            << "/dev/sda is named twice, as /dev/sda=A1 and /dev/sda: name it once";
        QTest::newRow("a drive named with two serials")
            << QStringList{"-selftest", "short", "/dev/sda=A1", "/dev/sda=B2"}
            << "/dev/sda is named twice, as /dev/sda=A1 and /dev/sda=B2: name it once";
        // Shared by the three rows below: a report kind, -r and --prom-file each clash with
        // --report-dir, and "-r" stands before it in one row because the order must not matter.
        const QString bothReports = "--report-dir writes both reports: leave out -xml, -html, "
                                    "-prom, -r and --prom-file";
        QTest::newRow("the report folder and a report kind")
            << QStringList{"--report-dir", "/var/lib/korvane/reports", "-html"} << bothReports;
        QTest::newRow("the report folder and -r")
            << QStringList{"-r", "--report-dir", "/var/lib/korvane/reports"} << bothReports;
        QTest::newRow("the report folder and a metrics file")
            << QStringList{"--report-dir=/r", "--prom-file", "/tmp/k.prom"} << bothReports;
        // This list names no report kind either, but the message must be about --metrics-dir, not
        // the "choose one of" text that "-r" alone gets.
        QTest::newRow("a metrics folder alone")
            << QStringList{"--metrics-dir", "/var/lib/prometheus/node-exporter"}
            << "--metrics-dir goes with --report-dir only";
        QTest::newRow("a metrics folder with a report kind")
            << QStringList{"-prom", "--metrics-dir", "/m"}
            << "--metrics-dir goes with --report-dir only";
        QTest::newRow("a self-test into the report folder")
            << QStringList{"-selftest", "short", "--report-dir", "/r"}
            << "-selftest writes no report: leave out --report-dir and --metrics-dir";
        QTest::newRow("an empty report folder")
            << QStringList{"--report-dir="} << "option --report-dir needs a value";
        const QString oneDrive =
            "-accept takes one drive as DEVICE=SERIAL (the serial number the report showed)";
        QTest::newRow("accept without a drive") << QStringList{"-accept"} << oneDrive;
        // A self-test takes a drive without its serial number, but -accept does not: the same
        // "/dev/sda" that is valid there is refused here.
        QTest::newRow("accept without the serial")
            << QStringList{"-accept", "/dev/sda"} << oneDrive;
        // The empty serial gets the message that names the argument, as with -selftest, and not
        // the general one about a single drive.
        QTest::newRow("accept with an empty serial")
            << QStringList{"-accept", "/dev/sda="}
            << "/dev/sda= names no serial number: give the one the report showed, or leave out "
               "the \"=\"";
        QTest::newRow("accept of two drives")
            << QStringList{"-accept", "/dev/sda=A1", "/dev/sdb=B2"} << oneDrive;
        QTest::newRow("accept with a report")
            << QStringList{"-accept", "/dev/sda=A1", "-xml"}
            << "-accept writes no report: leave out -xml, -html, -prom, -r, --prom-file, "
               "--report-dir and --metrics-dir";
        QTest::newRow("accept into the report folder")
            << QStringList{"-accept", "/dev/sda=A1", "--report-dir", "/r"}
            << "-accept writes no report: leave out -xml, -html, -prom, -r, --prom-file, "
               "--report-dir and --metrics-dir";
        QTest::newRow("accept with a self-test")
            << QStringList{"-accept", "/dev/sda=A1", "-selftest", "short"}
            << "choose one of -accept and -selftest";
        QTest::newRow("undo alone")
            << QStringList{"--undo", "/dev/sda=A1"} << "--undo goes with -accept only";
    }
    void refused() {
        QFETCH(QStringList, arguments);
        const CommandLine parsed = parseCommandLine(arguments);
        const UsageError* error = std::get_if<UsageError>(&parsed);
        // Fails the row when the arguments were accepted after all, before the message is read
        // through a null pointer.
        QVERIFY(error);
        QTEST(error->message, "message");
    }

    // --report-dir asks for both reports without a report kind; --metrics-dir rides along.
    void systemReportArguments_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("reportFolder");
        QTest::addColumn<QString>("metricsFolder");
        QTest::newRow("the system timer's run")
            << QStringList{"--report-dir", "/var/lib/korvane/reports", "--metrics-dir",
                           "/var/lib/prometheus/node-exporter"}
            << "/var/lib/korvane/reports"
            << "/var/lib/prometheus/node-exporter";
        QTest::newRow("reports only, with a test's smartctl")
            << QStringList{"--report-dir=/srv/r", "--smartctl", "/opt/s"} << "/srv/r" << QString();
    }
    void systemReportArguments() {
        QFETCH(QStringList, arguments);
        const CommandLine parsed = parseCommandLine(arguments);
        const Options* options = std::get_if<Options>(&parsed);
        QVERIFY(options);
        QTEST(options->reportFolder, "reportFolder");
        QTEST(options->metricsFolder, "metricsFolder");
        // The report folder is a destination of its own: it must not also switch on the file
        // output of -r, a metrics file or a self-test.
        QVERIFY(!options->toFile);
        QVERIFY(options->promFile.isEmpty());
        QVERIFY(!options->selfTest);
    }

    // -selftest: the kind, and the drives each as their own argument, serial and all.
    void selfTestArguments_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("drives");
        QTest::newRow("every drive, short")
            << QStringList{"-selftest", "short"} << int(SelfTestKind::Short) << QStringList{};
        // The serial number holds a space and still arrives as one argument, since the list is
        // never split again. The drives are kept as given, device and serial joined, unlike with
        // -accept.
        QTest::newRow("two drives, one with its serial, long")
            << QStringList{"-selftest", "long", "/dev/sda=WD-123 45", "/dev/nvme0"}
            << int(SelfTestKind::Long) << QStringList{"/dev/sda=WD-123 45", "/dev/nvme0"};
        // The second "/dev/sda" is dropped and the first keeps its place, so the expected list is
        // sda, then sdb.
        QTest::newRow("a drive named twice alike: asked once")
            << QStringList{"-selftest", "short", "/dev/sda", "/dev/sdb", "/dev/sda"}
            << int(SelfTestKind::Short) << QStringList{"/dev/sda", "/dev/sdb"};
        // Naming a drive does not end the options: --state-dir and its value must not land in the
        // list of drives.
        QTest::newRow("options after the drives")
            << QStringList{"-selftest", "short", "/dev/sdb", "--state-dir", "/tmp/k"}
            << int(SelfTestKind::Short) << QStringList{"/dev/sdb"};
    }
    void selfTestArguments() {
        QFETCH(QStringList, arguments);
        const CommandLine parsed = parseCommandLine(arguments);
        const Options* options = std::get_if<Options>(&parsed);
        QVERIFY(options);
        // The kind is optional and is dereferenced in the next line, so it is checked first.
        QVERIFY(options->selfTest);
        QTEST(int(*options->selfTest), "kind");
        QTEST(options->selfTestDrives, "drives");
    }

    // -accept [--undo] DEVICE=SERIAL: the device and the serial apart, the serial as given.
    void acceptArguments_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("serial");
        QTest::newRow("accept") << QStringList{"-accept", "/dev/sda=WD-123 45"}
                                << int(AcceptAction::Accept) << "/dev/sda"
                                << "WD-123 45";
        // The text is cut at the first "=": "/dev/nvme0=S4=X" gives the device /dev/nvme0 and the
        // serial S4=X. A cut at the last one would give /dev/nvme0=S4 and X.
        QTest::newRow("undo after") << QStringList{"-accept", "--undo", "/dev/nvme0=S4=X"}
                                    << int(AcceptAction::Undo) << "/dev/nvme0"
                                    << "S4=X";
        // --undo comes before the -accept it belongs to, so whether it stands alone can be decided
        // only once the later arguments are read.
        QTest::newRow("undo before, with options")
            << QStringList{"--undo", "-accept", "/dev/sdb=B2", "--state-dir", "/tmp/k"}
            << int(AcceptAction::Undo) << "/dev/sdb"
            << "B2";
    }
    void acceptArguments() {
        QFETCH(QStringList, arguments);
        const CommandLine parsed = parseCommandLine(arguments);
        const Options* options = std::get_if<Options>(&parsed);
        QVERIFY(options);
        QVERIFY(options->accept);
        QVERIFY(!options->selfTest);
        QTEST(int(*options->accept), "action");
        QTEST(options->acceptDevice, "device");
        QTEST(options->acceptSerial, "serial");
        // The drive of -accept goes to acceptDevice and acceptSerial only. It must not show up as
        // a drive to test as well.
        QVERIFY(options->selfTestDrives.isEmpty());
    }

    // The drive as the report names it comes back apart as it went in: the serial number whole,
    // and none at all for a drive that reports none (a self-test then checks no serial).
    void driveArgumentRoundTrip_data() {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("written");
        QTest::newRow("serial") << "/dev/sda"
                                << "WD-123 45"
                                << "/dev/sda=WD-123 45";
        QTest::newRow("serial holding =") << "/dev/nvme0"
                                          << "S4=X"
                                          << "/dev/nvme0=S4=X";
        // Without a serial number no "=" is written: "/dev/sdb=" would be refused when it is
        // handed back with -selftest.
        QTest::newRow("no serial") << "/dev/sdb" << QString() << "/dev/sdb";
    }
    void driveArgumentRoundTrip() {
        QFETCH(QString, device);
        QFETCH(QString, serial);
        const QString written = shared::driveArgument(device, serial);
        QTEST(written, "written");
        const shared::DriveArgument read = shared::parseDriveArgument(written);
        QCOMPARE(read.device, device);
        // A missing serial must come back as no value, not as an empty one. For "/dev/sdb" the
        // optional is empty, and value_or() then makes it comparable with the empty serial of the
        // row.
        QCOMPARE(read.serial.has_value(), !serial.isEmpty());
        QCOMPARE(read.serial.value_or(QString()), serial);
    }

    // What messages show of an argument: every character that could hide or fake another
    // escaped, the rest as given.
    void printableArguments_data() {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "/dev/sda"
                               << "/dev/sda";
        QTest::newRow("a control character") << "/dev/sda\x01"
                                             << "/dev/sda\\x01";
        QTest::newRow("a line break and a tab") << "a\nb\tc\r"
                                                << "a\\nb\\tc\\r";
        QTest::newRow("delete and a C1 control") << "x\x7f\u0085"
                                                 << "x\\x7f\\x85";
        QTest::newRow("an invisible direction mark") << "sda\u200e"
                                                     << "sda\\u200e";
        // The argument is typed text: a backslash, then x01. Doubling the backslash keeps it apart
        // from a real control character, which the row "a control character" expects as a single
        // backslash and x01.
        QTest::newRow("a backslash, doubled") << "a\\x01"
                                              << "a\\\\x01";
        QTest::newRow("letters beyond ASCII") << "/dev/disk-\u00e9"
                                              << "/dev/disk-\u00e9";
    }
    void printableArguments() {
        QFETCH(QString, argument);
        QTEST(printable(argument), "shown");
    }

    // Options are read in order: help and version end the reading, an unknown option before
    // them is still an error.
    void helpAndVersionEndTheReading() {
        QVERIFY(std::holds_alternative<ShowHelp>(parseCommandLine({"--help", "--bogus"})));
        QVERIFY(std::holds_alternative<ShowHelp>(parseCommandLine({"-h"})));
        QVERIFY(std::holds_alternative<ShowVersion>(parseCommandLine({"--version"})));
        // "-xml" alone is a valid run, so the error can come only from "--bogus", and the "-h"
        // after it must not turn it into help.
        QVERIFY(std::holds_alternative<UsageError>(parseCommandLine({"-xml", "--bogus", "-h"})));
    }
};

// Runs the slots with a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "commandline_test.moc"
