#include "commandline.h"

#include <QTest>

class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void accepted_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("xml");
        QTest::addColumn<bool>("toFile");
        QTest::addColumn<QString>("smartctl");
        QTest::addColumn<QString>("stateDirectory");
        QTest::addColumn<int>("timeLimit");

        QTest::newRow("the window's XML run")
            << QStringList{"-xml", "-r"} << true << true << QString() << "/var/lib/korvane" << 60;
        QTest::newRow("the window's HTML run")
            << QStringList{"-html", "-r"} << false << true << QString() << "/var/lib/korvane" << 60;
        QTest::newRow("standard output")
            << QStringList{"-html"} << false << false << QString() << "/var/lib/korvane" << 60;
        QTest::newRow("options for tests")
            << QStringList{"--smartctl",         "/opt/s",       "-xml",
                           "--state-dir=/tmp/k", "--time-limit", "2"}
            << true << false << "/opt/s"
            << "/tmp/k" << 2;
    }
    void accepted() {
        QFETCH(QStringList, arguments);
        const CommandLine parsed = parseCommandLine(arguments);
        const Options* options = std::get_if<Options>(&parsed);
        QVERIFY(options);
        QFETCH(bool, xml);
        QCOMPARE(options->format == ReportFormat::Xml, xml);
        QTEST(options->toFile, "toFile");
        QTEST(options->smartctl, "smartctl");
        QTEST(options->stateDirectory, "stateDirectory");
        QTEST(int(options->timeLimit.count()), "timeLimit");
    }

    void refused_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown option") << QStringList{"-xml", "-x"} << "unknown option -x";
        QTest::newRow("no report kind") << QStringList{"-r"} << "choose one of -xml and -html";
        QTest::newRow("both report kinds")
            << QStringList{"-xml", "-html"} << "choose one of -xml and -html";
        QTest::newRow("value missing")
            << QStringList{"-xml", "--state-dir"} << "option --state-dir needs a value";
        QTest::newRow("empty value")
            << QStringList{"-xml", "--smartctl="} << "option --smartctl needs a value";
        QTest::newRow("bad time limit") << QStringList{"-xml", "--time-limit", "soon"}
                                        << "--time-limit takes whole seconds from 1 to 3600";
    }
    void refused() {
        QFETCH(QStringList, arguments);
        const CommandLine parsed = parseCommandLine(arguments);
        const UsageError* error = std::get_if<UsageError>(&parsed);
        QVERIFY(error);
        QTEST(error->message, "message");
    }

    // Options are read in order: help and version end the reading, an unknown option before
    // them is still an error.
    void helpAndVersionEndTheReading() {
        QVERIFY(std::holds_alternative<ShowHelp>(parseCommandLine({"--help", "--bogus"})));
        QVERIFY(std::holds_alternative<ShowHelp>(parseCommandLine({"-h"})));
        QVERIFY(std::holds_alternative<ShowVersion>(parseCommandLine({"--version"})));
        QVERIFY(std::holds_alternative<UsageError>(parseCommandLine({"-xml", "--bogus", "-h"})));
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "commandline_test.moc"
