// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startoptions.h"

#include <QProcess>
#include <QTest>

using namespace korvanelight;

using Action = StartOptions::Action;
// Checks how the command line is read, first in-process through readStartOptions and then by
// running the built program in an environment stripped of displays. Each test is a table: its
// _data slot fills the rows, and the slot of the same name runs once per row and fetches the
// columns by name. Column names and types must therefore match between the two. Declaring Action
// as a metatype lets it travel through such a column.
Q_DECLARE_METATYPE(StartOptions::Action)

class StartOptionsTest : public QObject {
    Q_OBJECT
private slots:
    void commandLineRead_data();
    void commandLineRead();
    void programWithoutDisplay_data();
    void programWithoutDisplay();
};

void StartOptionsTest::commandLineRead_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Action>("action");
    QTest::addColumn<bool>("inTray");

    QTest::newRow("nothing") << QStringList{} << Action::Run << false;
    QTest::newRow("--tray") << QStringList{"--tray"} << Action::Run << true;
    QTest::newRow("--help") << QStringList{"--help"} << Action::ShowHelp << false;
    QTest::newRow("-h") << QStringList{"-h"} << Action::ShowHelp << false;
    QTest::newRow("--version") << QStringList{"--version"} << Action::ShowVersion << false;
    // Help decides the action, yet inTray must still come out true, since both options are read
    // whatever their order of importance.
    QTest::newRow("help wins over the tray")
        << QStringList{"--tray", "--help"} << Action::ShowHelp << true;
    // Qt's own options stay for the application object; a session manager restarts with -session.
    QTest::newRow("Qt's -platform")
        << QStringList{"-platform", "offscreen"} << Action::Run << false;
    // The word after -session must be taken as its value: a bare word on its own is refused, as
    // the row with /dev/sda shows. The --tray behind it must still be seen.
    QTest::newRow("Qt's -session")
        << QStringList{"-session", "10abc", "--tray"} << Action::Run << true;
    QTest::newRow("unknown option") << QStringList{"--bogus"} << Action::Refuse << false;
    // Must not be read as -h followed by a second letter, which would show the help.
    QTest::newRow("letters not bundled") << QStringList{"-hv"} << Action::Refuse << false;
    QTest::newRow("a value --tray takes none")
        << QStringList{"--tray=yes"} << Action::Refuse << false;
    QTest::newRow("an argument") << QStringList{"/dev/sda"} << Action::Refuse << false;
}

void StartOptionsTest::commandLineRead() {
    QFETCH(QStringList, arguments);
    QFETCH(Action, action);
    QFETCH(bool, inTray);
    // The rows hold only what follows the program's name, while readStartOptions is given the
    // whole list with the name first.
    arguments.prepend(QStringLiteral("korvane-light"));
    const StartOptions options = readStartOptions(arguments);
    QCOMPARE(options.action, action);
    QCOMPARE(options.inTray, inTray);
    // Ties the error text to the action both ways: "--bogus" must bring a message, and "--tray"
    // must leave it empty.
    QCOMPARE(options.error.isEmpty(), action != Action::Refuse);
}

// The real program with no display at all, or one named that is not there: it answers --help and
// --version, refuses what it does not know, and otherwise says in one line why it cannot start:
// never Qt's abort.
void StartOptionsTest::programWithoutDisplay_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("display");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("error");

    QTest::newRow("--help") << QStringList{"--help"} << QString() << 0
                            << "Usage: korvane-light [--tray]" << QString();
    // The newline belongs to the expected start, so a longer version that merely begins with the
    // same digits would fail.
    QTest::newRow("--version") << QStringList{"--version"} << QString() << 0
                               << "korvane-light " KORVANE_LIGHT_VERSION "\n"
                               << QString();
    QTest::newRow("unknown option") << QStringList{"--bogus"} << QString() << kUsageStatus
                                    << QString() << "korvane-light: Unknown option 'bogus'.";
    QTest::newRow("no display") << QStringList{} << QString() << 1 << QString()
                                << "korvane-light: no display";
    QTest::newRow("in the tray, no display")
        << QStringList{"--tray"} << QString() << 1 << QString() << "korvane-light: no display";
    // No X server listens on this display number.
    QTest::newRow("a display not there") << QStringList{} << ":7319" << 1 << QString()
                                         << "korvane-light: cannot open the display \":7319\"";
}

void StartOptionsTest::programWithoutDisplay() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, display);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, error);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without this, the desktop the tests run on, or a platform chosen through QT_QPA_PLATFORM,
    // would reach the child and the rows without a display would test nothing.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QString::fromLatin1(name));
    }
    // An empty column leaves DISPLAY unset rather than set to an empty string.
    if (!display.isEmpty()) {
        environment.insert(QStringLiteral("DISPLAY"), display);
    }
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(KORVANE_LIGHT_PROGRAM), arguments);
    // False when the program could not be started or is still running after 20 seconds; the checks
    // below need an ended process.
    QVERIFY(program.waitForFinished(20000));
    const QString stdOut = QString::fromLocal8Bit(program.readAllStandardOutput());
    const QString stdErr = QString::fromLocal8Bit(program.readAllStandardError());

    // Comes before the status because an exit code means nothing after a crash, and an abort would
    // show up here.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), status);
    // An empty expectation demands a silent stream. It needs its own branch, since every text
    // starts with the empty string and startsWith would accept any output.
    if (out.isEmpty()) {
        QCOMPARE(stdOut, QString());
    } else {
        QVERIFY2(stdOut.startsWith(out), qPrintable(stdOut));
    }
    if (error.isEmpty()) {
        QCOMPARE(stdErr, QString());
    } else {
        QVERIFY2(stdErr.startsWith(error), qPrintable(stdErr));
        QCOMPARE(stdErr.count(QLatin1Char('\n')), 1); // one line
    }
}

// Runs the tests under a QCoreApplication, so the test program itself needs no display either.
QTEST_GUILESS_MAIN(StartOptionsTest)
#include "startoptions_test.moc"
