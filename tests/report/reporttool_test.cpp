// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "apperror.h"
#include "korvanelocation.h"
#include "reporttool.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace korvanelight;

namespace {

using testfiles::contentOf;
using testfiles::writeFile;

// An owner that is not root: the user "nobody" on Debian.
constexpr uid_t NotRoot = 65534;

// The program may be started from any directory; the runner must not care.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const QString& path) : previous_(QDir::currentPath()) {
        QDir::setCurrent(path);
    }
    ~WorkingDirectory() { QDir::setCurrent(previous_); }

private:
    QString previous_;
};

} // namespace

class ReportToolTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void runsBothReportsThroughSudo_data();
    void runsBothReportsThroughSudo();
    void failedStartThrowsBeforeTheHtmlRun();
    void acceptedPasswordIsNotCheckedAgainBeforeTheRun_data();
    void acceptedPasswordIsNotCheckedAgainBeforeTheRun();
    void korvaneExitIsJudged_data();
    void korvaneExitIsJudged();
    void sudoUnableToRunKorvaneIsAFailure();
    void systemReportsWrittenThroughSudo();
    void refusalsToldApart_data();
    void refusalsToldApart();
    void missingKorvaneIsNamedAndNothingRuns_data();
    void missingKorvaneIsNamedAndNothingRuns();
    void onlyKorvaneNobodyElseCanChangeIsRun_data();
    void onlyKorvaneNobodyElseCanChangeIsRun();
    void swappedKorvaneIsNotRunAgain_data();
    void swappedKorvaneIsNotRunAgain();
    void machineCopyIsWhereTheScriptsPutIt();
    void korvaneFolderPrefersTheProgramsOwnWhenItMayRun_data();
    void korvaneFolderPrefersTheProgramsOwnWhenItMayRun();
    void wipeBytesZeroesInPlace();

private:
    SudoReportTool toolIn(const QTemporaryDir& directory, const QString& sudo = "sudo") {
        const QString path = directory.path() + '/';
        return SudoReportTool([path] { return path; }, sudo);
    }

    std::unique_ptr<QTemporaryDir> workDir_;
    // Where the user stands: it holds a Korvane of its own that must never run.
    std::unique_ptr<QTemporaryDir> standingDir_;
};

void ReportToolTest::init() {
    const auto executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                            QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    workDir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(workDir_->isValid());
    const QString korvane = workDir_->filePath("Korvane");
    QVERIFY(QFile::copy(QStringLiteral(FIXTURES_DIR "/stand-in-korvane"), korvane));
    QVERIFY(QFile::setPermissions(korvane, executable));

    standingDir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(standingDir_->isValid());
    const QString planted = standingDir_->filePath("Korvane");
    writeFile(planted, "#!/bin/sh\necho \"$*\" >> \"$(dirname \"$0\")/planted-ran\"\n");
    QVERIFY(QFile::setPermissions(planted, executable));
}

void ReportToolTest::runsBothReportsThroughSudo_data() {
    QTest::addColumn<QByteArray>("password");
    QTest::newRow("plain") << QByteArray("a password nobody names a program after");
    QTest::newRow("shell characters") << QByteArray("a b'c;touch x");
    QTest::newRow("expansions") << QByteArray("$(touch y)`touch z`|touch w&\\ #");
    QTest::newRow("empty") << QByteArray();
}

void ReportToolTest::runsBothReportsThroughSudo() {
    // As root sudo hands the password line on to the tool, which makes it visible to the
    // stand-in; as a user it would need the real password of that user.
    if (geteuid() != 0)
        QSKIP("needs root, so that sudo runs the stand-in without a real password");
    QFETCH(QByteArray, password);
    writeFile(workDir_->filePath("needle"), password);

    // A process that shows the password in its command line and environment on purpose, so
    // that the stand-in's scan is seen to find such processes.
    QProcess control;
    if (!password.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("CONTROL_PASSWORD", QString::fromUtf8(password));
        control.setProcessEnvironment(environment);
        control.start("sh", {"-c", "read line", QString::fromUtf8(password)});
        QVERIFY(control.waitForStarted());
    }

    {
        WorkingDirectory standingElsewhere(standingDir_->path());
        toolIn(*workDir_).RunReportTool(password);
    }

    QByteArray controlExposed;
    if (!password.isEmpty()) {
        const QByteArray proc = "/proc/" + QByteArray::number(control.processId());
        controlExposed = proc + "/cmdline\n" + proc + "/environ\n";
        control.closeWriteChannel();
        QVERIFY(control.waitForFinished());
    }

    QCOMPARE(contentOf(workDir_->filePath("runs.log")),
             QByteArray("start -xml -r\nend -xml -r\nstart -html -r\nend -html -r\n"));
    QVERIFY2(!QFile::exists(standingDir_->filePath("planted-ran")),
             "the Korvane in the working directory was run");
    for (const QString report : {"xml", "html"}) {
        QCOMPARE(contentOf(workDir_->filePath("stdin-" + report)), password + '\n');
        QCOMPARE(contentOf(workDir_->filePath("exposed-" + report)), controlExposed);
    }
    // Nothing in the password was run: no file beyond what the stand-in writes.
    QCOMPARE(QDir(workDir_->path()).entryList(QDir::Files, QDir::Name),
             (QStringList{"Korvane", "exposed-html", "exposed-xml", "needle", "runs.log",
                          "stdin-html", "stdin-xml"}));
}

void ReportToolTest::failedStartThrowsBeforeTheHtmlRun() {
    if (geteuid() != 0)
        QSKIP("needs root: only a Korvane of root's is run, and only root can make one");
    const QString missingSudo = workDir_->filePath("no-such-sudo");
    try {
        toolIn(*workDir_, missingSudo).RunReportTool("secret");
        QFAIL("no error for a run that cannot start");
    } catch (const AppError& error) {
        QVERIFY2(
            error.message().startsWith(QString("Unable to run sudo (\"%1\"): ").arg(missingSudo)),
            qPrintable(error.message()));
    }
    QVERIFY(!QFile::exists(workDir_->filePath("runs.log")));
}

void ReportToolTest::acceptedPasswordIsNotCheckedAgainBeforeTheRun_data() {
    // Calls made in order: "accepted"/"refused" is passwordAccepted with the right or a wrong
    // password and the result it must give, "run" a RunReportTool with the right one,
    // "refused run" one that must throw PasswordRefused. What sudo ran: "check" for -v,
    // "xml"/"html" for Korvane's runs.
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("sudoRuns");
    QTest::newRow("run after the prompt's check")
        << QStringList{"accepted", "run"} << QStringList{"check", "xml", "html"};
    QTest::newRow("run without a check before")
        << QStringList{"run"} << QStringList{"check", "xml", "html"};
    QTest::newRow("the check counts for one run only")
        << QStringList{"accepted", "run", "run"}
        << QStringList{"check", "xml", "html", "check", "xml", "html"};
    QTest::newRow("a refused check counts for nothing")
        << QStringList{"refused", "run"} << QStringList{"check", "check", "xml", "html"};
    QTest::newRow("a check counts only for the call right after it")
        << QStringList{"accepted", "accepted", "run"}
        << QStringList{"check", "check", "xml", "html"};
    QTest::newRow("a refused check after an accepted one")
        << QStringList{"accepted", "refused", "refused run"}
        << QStringList{"check", "check", "check"};
}

void ReportToolTest::acceptedPasswordIsNotCheckedAgainBeforeTheRun() {
    if (geteuid() != 0)
        QSKIP("needs root: only a Korvane of root's is run, and only root can make one");
    QFETCH(QStringList, calls);
    QFETCH(QStringList, sudoRuns);
    // A stand-in for sudo (we do not own it): it logs what it is asked to run, takes the
    // password line and accepts only "right"; -v then ends, anything else runs the stand-in
    // Korvane.
    const QString sudo = workDir_->filePath("stand-in-sudo");
    writeFile(sudo, "#!/bin/sh\n"
                    "log=\"$(dirname \"$0\")/sudo.log\"\n"
                    "IFS= read -r password\n"
                    "[ \"$password\" = right ] || { echo refused >> \"$log\"; exit 1; }\n"
                    "while [ $# -gt 0 ]; do case \"$1\" in\n"
                    "-k | -S) shift ;; -p) shift 2 ;;\n"
                    "-v) echo check >> \"$log\"; exit 0 ;;\n"
                    "*) break ;; esac; done\n"
                    "echo \"${2#-}\" >> \"$log\"\n"
                    "exec \"$@\" </dev/null\n");
    QVERIFY(QFile::setPermissions(sudo, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    SudoReportTool tool = toolIn(*workDir_, sudo);
    for (const QString& call : calls) {
        if (call == "accepted" || call == "refused") {
            QCOMPARE(tool.passwordAccepted(call == "accepted" ? "right" : "wrong"),
                     call == "accepted");
        } else if (call == "run") {
            tool.RunReportTool("right");
        } else {
            QVERIFY_THROWS_EXCEPTION(PasswordRefused, tool.RunReportTool("wrong"));
        }
    }
    // A refused password is told apart from a check that ran.
    QStringList ran = QString::fromUtf8(contentOf(workDir_->filePath("sudo.log")))
                          .split('\n', Qt::SkipEmptyParts);
    ran.replaceInStrings("refused", "check");
    QCOMPARE(ran, sudoRuns);
}

void ReportToolTest::korvaneExitIsJudged_data() {
    QTest::addColumn<QByteArray>("ending");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QByteArray>("runs");
    const QByteArray both = "start -xml -r\nstart -html -r\n";
    QTest::newRow("exit 0: written, a drive unreadable")
        << QByteArray("0 written\n/dev/sdb: no SMART data\n") << QString() << both;
    // sudo ends with 1 when it cannot run Korvane: the old report is not news.
    QTest::newRow("exit 1, nothing written")
        << QByteArray("1\nsudo: unable to execute ./Korvane: Permission denied\n")
        << "sudo: unable to execute ./Korvane: Permission denied" << QByteArray("start -xml -r\n");
    // The readings not kept (the state folder full): the report was written, and says so itself.
    QTest::newRow("exit 3: written, the readings not kept")
        << QByteArray("3 written\nKorvane: this run's readings were not kept: disk full\n")
        << QString() << both;
    QTest::newRow("exit 2: first line of standard error")
        << QByteArray("2\n\nKorvane: cannot write report.xml: disk full\nmore\n")
        << "Korvane: cannot write report.xml: disk full" << QByteArray("start -xml -r\n");
    QTest::newRow("exit 2, nothing said")
        << QByteArray("2\n") << "Korvane ended with exit status 2" << QByteArray("start -xml -r\n");
    QTest::newRow("killed") << QByteArray("signal\n") << "Korvane was stopped by a signal"
                            << QByteArray("start -xml -r\n");
}

// Korvane's own exit status through real sudo: 0 wrote the report, a drive it could not read
// included; anything else failed and is told by the first line written to standard
// error. A failed XML run is the end. The reports of an earlier run lie there, as in a refresh.
void ReportToolTest::korvaneExitIsJudged() {
    if (geteuid() != 0)
        QSKIP("needs root, so that sudo runs the stand-in without a real password");
    QFETCH(QByteArray, ending);
    QFETCH(QString, failure);
    QFETCH(QByteArray, runs);
    writeFile(workDir_->filePath("ends-with"), ending);
    writeFile(workDir_->filePath("report.xml"), "old xml report\n");
    writeFile(workDir_->filePath("report.html"), "old html report\n");
    QString told;
    try {
        toolIn(*workDir_).RunReportTool("secret");
    } catch (const ToolRunFailed& error) {
        told = error.message();
    }
    QCOMPARE(told, failure);
    QCOMPARE(contentOf(workDir_->filePath("runs.log")), runs);
}

// sudo itself cannot run Korvane (here its interpreter is missing; a noexec mount or a sudoers
// rule does the same): sudo ends with 1, and the report of the earlier run, left as it was, must
// not pass for a new one.
void ReportToolTest::sudoUnableToRunKorvaneIsAFailure() {
    if (geteuid() != 0)
        QSKIP("needs root, so that sudo runs the stand-in without a real password");
    const QString korvane = workDir_->filePath("Korvane");
    QVERIFY(QFile::remove(korvane));
    writeFile(korvane, "#!/nonexistent/interpreter\n");
    QVERIFY(QFile::setPermissions(korvane, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    writeFile(workDir_->filePath("report.xml"), "old xml report\n");
    try {
        toolIn(*workDir_).RunReportTool("secret");
        QFAIL("sudo could not run Korvane, yet the run counts as written");
    } catch (const ToolRunFailed& error) {
        // sudo's own words, whose language may vary; they name what it could not run.
        QVERIFY2(error.message().contains(korvane), qPrintable(error.message()));
    }
    QCOMPARE(contentOf(workDir_->filePath("report.xml")), QByteArray("old xml report\n"));
}

// The system's reports written anew after a self-test or an accepted warning: Korvane beside the
// program with --report-dir and the folder as one argument each, through real sudo; a status of
// 1 counts only when the folder's report.xml was replaced, as for the window's own reports.
void ReportToolTest::systemReportsWrittenThroughSudo() {
    if (geteuid() != 0)
        QSKIP("needs root, so that sudo runs the stand-in without a real password");
    QTemporaryDir system;
    const QString folder = system.path() + QStringLiteral("/re ports");
    writeFile(workDir_->filePath("ends-with"), "0\n");
    SudoReportTool tool = toolIn(*workDir_);
    tool.WriteSystemReports("secret", folder);
    QCOMPARE(contentOf(workDir_->filePath("runs.log")),
             "start --report-dir " + folder.toUtf8() + '\n');

    writeFile(workDir_->filePath("ends-with"), "1\n");
    QVERIFY_THROWS_EXCEPTION(ToolRunFailed, tool.WriteSystemReports("secret", folder));
}

// A wrong password and a user who may not use sudo at all are two refusals: the second needs an
// administrator, not another try. sudo tells them apart only in words, asked for in English.
void ReportToolTest::refusalsToldApart_data() {
    QTest::addColumn<QByteArray>("sudo");
    QTest::addColumn<bool>("realSudo");
    QTest::addColumn<int>("why");
    // Stand-ins for sudo, speaking German unless asked for English.
    const QByteArray inGerman = "#!/bin/sh\nIFS= read -r password\n"
                                "[ \"$LC_ALL\" = C ] && english=yes\n";
    QTest::newRow("a wrong password")
        << inGerman + "[ -n \"$english\" ] && echo 'Sorry, try again.' >&2 ||"
                      " echo 'Das hat nicht funktioniert.' >&2\nexit 1\n"
        << false << int(PasswordRefused::Why::WrongPassword);
    QTest::newRow("no sudo rights")
        << inGerman +
               "[ -n \"$english\" ] && echo 'Sorry, user kim may not run sudo on pc.' >&2 ||"
               " echo 'Leider darf der Benutzer kim sudo auf pc nicht ausf\xc3\xbchren.' >&2\n"
               "exit 1\n"
        << false << int(PasswordRefused::Why::NotAllowed);
    // The real sudo, run by a user it lets run nothing.
    QTest::newRow("real sudo, no sudo rights")
        << QByteArray("#!/bin/sh\nexec runuser -u nobody -- sudo \"$@\"\n") << true
        << int(PasswordRefused::Why::NotAllowed);
}

void ReportToolTest::refusalsToldApart() {
    QFETCH(QByteArray, sudo);
    QFETCH(bool, realSudo);
    QFETCH(int, why);
    if (realSudo && (geteuid() != 0 || QStandardPaths::findExecutable("runuser").isEmpty()))
        QSKIP("needs root and runuser, to run sudo as a user without sudo rights");
    const QString sudoPath = workDir_->filePath("stand-in-sudo");
    writeFile(sudoPath, sudo);
    QVERIFY(
        QFile::setPermissions(sudoPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("LANG", "de_DE.UTF-8");
    SudoReportTool tool = toolIn(*workDir_, sudoPath);
    try {
        tool.RunReportTool("secret");
        QFAIL("the run went on after sudo refused");
    } catch (const PasswordRefused& refused) {
        QCOMPARE(int(refused.why()), why);
        QCOMPARE(refused.message().contains(QLatin1String("administrator")),
                 why == int(PasswordRefused::Why::NotAllowed));
    }
    qunsetenv("LANG");
    QVERIFY(!QFile::exists(workDir_->filePath("runs.log"))); // Korvane never ran
}

// No Korvane beside the program: the error names where it was looked for, even when the
// working directory holds one, and sudo is not even started (the sudo named here does not exist,
// so trying it would give another error).
void ReportToolTest::missingKorvaneIsNamedAndNothingRuns_data() {
    QTest::addColumn<bool>("directory");
    QTest::addColumn<QString>("expected");
    QTest::newRow("missing") << false << QString("Korvane is missing: %1/Korvane");
    QTest::newRow("a directory of that name")
        << true
        << QString("Korvane is not run as root: %1/Korvane is not a regular file. Put Korvane "
                   "where only root may change it: scripts/install.sh and scripts/run.sh do so, "
                   "in /usr/local/lib/korvane-light/");
}

void ReportToolTest::missingKorvaneIsNamedAndNothingRuns() {
    QFETCH(bool, directory);
    QFETCH(QString, expected);
    if (directory && geteuid() != 0)
        QSKIP("needs root: a folder of the user's is refused before what lies in it is looked at");
    QTemporaryDir programDir;
    if (directory)
        QVERIFY(QDir(programDir.path()).mkdir("Korvane"));
    WorkingDirectory standingElsewhere(standingDir_->path());
    SudoReportTool tool = toolIn(programDir, workDir_->filePath("no-such-sudo"));
    // The check made before a password is asked for, and the one every run makes.
    for (const auto& call : {std::function([&] { tool.checkRunnable(); }),
                             std::function([&] { tool.RunReportTool("secret"); })}) {
        try {
            call();
            QFAIL("no error for a missing Korvane");
        } catch (const ToolNotStarted& error) {
            QCOMPARE(error.message(), expected.arg(programDir.path()));
        }
    }
    QVERIFY(!QFile::exists(standingDir_->filePath("planted-ran")));
}

// The reproduction of a swapped Korvane: what the window runs as root must be root's, in
// folders up to / that are root's, none of them writable by anyone else; otherwise nothing runs
// and the one line says which file, what is wrong, and how to put it right. A link in Korvane's
// place is not followed (it could lead to any program of root's); a link on the way to its
// folder is, once.
void ReportToolTest::onlyKorvaneNobodyElseCanChangeIsRun_data() {
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("wrong");
    QTest::newRow("root's, in root's folder") << "trusted" << QString();
    QTest::newRow("in a folder reached through a link") << "folder link" << QString();
    QTest::newRow("the user's") << "user's Korvane"
                                << "%1/Korvane is not root's";
    QTest::newRow("others may write it") << "Korvane 0757"
                                         << "%1/Korvane may be written by other users";
    QTest::newRow("a link to root's Korvane") << "Korvane link"
                                              << "%1/Korvane is a link";
    QTest::newRow("root's, in the user's folder") << "user's folder"
                                                  << "%1 is not root's, on the way to %1/Korvane";
    QTest::newRow("root's, in a folder others may write")
        << "folder 0777"
        << "%1 may be written by other users, on the way to %1/Korvane";
    QTest::newRow("root's, in a sticky folder all may write")
        << "folder 1777"
        << "%1 may be written by other users, on the way to %1/Korvane";
    QTest::newRow("root's, below a folder of the user's")
        << "user's folder above"
        << "%2 is not root's, on the way to %1/Korvane";
}

void ReportToolTest::onlyKorvaneNobodyElseCanChangeIsRun() {
    if (geteuid() != 0)
        QSKIP("needs root, to make files of root's and of another user");
    QFETCH(QString, layout);
    QFETCH(QString, wrong);
    // workDir_ holds root's Korvane; `folder` is where the window is told to look, `above` the
    // folder that holds workDir_ where that is the case.
    QTemporaryDir other;
    QString folder = workDir_->path();
    QString above;
    const QByteArray korvane = QFile::encodeName(workDir_->filePath("Korvane"));
    const QByteArray work = QFile::encodeName(workDir_->path());
    if (layout == "folder link") {
        folder = other.filePath("linked");
        QVERIFY(QFile::link(workDir_->path(), folder));
    } else if (layout == "Korvane link") {
        folder = other.path();
        QVERIFY(QFile::link(workDir_->filePath("Korvane"), other.filePath("Korvane")));
    } else if (layout == "user's Korvane") {
        QCOMPARE(::chown(korvane.constData(), NotRoot, NotRoot), 0);
    } else if (layout == "Korvane 0757") {
        QCOMPARE(::chmod(korvane.constData(), 0757), 0);
    } else if (layout == "user's folder") {
        QCOMPARE(::chown(work.constData(), NotRoot, NotRoot), 0);
    } else if (layout == "folder 0777") {
        QCOMPARE(::chmod(work.constData(), 0777), 0);
    } else if (layout == "folder 1777") {
        QCOMPARE(::chmod(work.constData(), 01777), 0);
    } else if (layout == "user's folder above") {
        // Korvane and its folder are root's, but the folder above is not.
        above = other.path();
        QCOMPARE(::chown(QFile::encodeName(above).constData(), NotRoot, NotRoot), 0);
        folder = QDir(above).filePath("korvane");
        QVERIFY(QDir().rename(workDir_->path(), folder));
    }
    const QString path = folder + '/';
    const auto run = [&] {
        WorkingDirectory standingElsewhere(standingDir_->path());
        SudoReportTool([path] { return path; }).RunReportTool("secret");
    };
    const QString runs = QDir(folder).filePath("runs.log");
    const auto restore = qScopeGuard([&] {
        if (!above.isEmpty())
            QDir().rename(folder, workDir_->path());
    });

    if (wrong.isEmpty()) {
        run();
        QCOMPARE(contentOf(runs),
                 QByteArray("start -xml -r\nend -xml -r\nstart -html -r\nend -html -r\n"));
        return;
    }
    try {
        run();
        QFAIL("a Korvane that another user could change was run as root");
    } catch (const ToolNotStarted& refused) {
        QCOMPARE(refused.message(),
                 QStringLiteral("Korvane is not run as root: %1. Put Korvane where only root may "
                                "change it: scripts/install.sh and scripts/run.sh do so, in "
                                "/usr/local/lib/korvane-light/")
                     .arg(wrong.arg(folder, above)));
    }
    QVERIFY(!QFile::exists(runs));
    QVERIFY(!QFile::exists(workDir_->filePath("runs.log")));
    QVERIFY(!QFile::exists(standingDir_->filePath("planted-ran")));
}

// The swap the check is for: after a first run, or after the check made before the password
// was asked for, a process of the user puts its own program in Korvane's place. The next run
// runs nothing as root: a check passed before is never taken for the run's own.
void ReportToolTest::swappedKorvaneIsNotRunAgain_data() {
    QTest::addColumn<bool>("ranBefore");
    QTest::newRow("after a run") << true;
    QTest::newRow("after the check before the prompt") << false;
}
void ReportToolTest::swappedKorvaneIsNotRunAgain() {
    if (geteuid() != 0)
        QSKIP("needs root, to make files of root's and of another user");
    QFETCH(bool, ranBefore);
    SudoReportTool tool = toolIn(*workDir_);
    if (ranBefore) {
        tool.RunReportTool("secret");
        QVERIFY(QFile::exists(workDir_->filePath("runs.log")));
    } else {
        tool.checkRunnable();
        // The prompt's own check of the password, which the run after it does not repeat.
        QVERIFY(tool.passwordAccepted("secret"));
    }

    const QString korvane = workDir_->filePath("Korvane");
    const QString swapped = workDir_->filePath("swapped");
    writeFile(swapped, "#!/bin/sh\nid -u > \"$(dirname \"$0\")/ran-as\"\n");
    QVERIFY(QFile::setPermissions(swapped, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                               QFile::ExeOther));
    QCOMPARE(::chown(QFile::encodeName(swapped).constData(), NotRoot, NotRoot), 0);
    QVERIFY(QFile::remove(korvane));
    QVERIFY(QFile::rename(swapped, korvane));

    QVERIFY_THROWS_EXCEPTION(ToolNotStarted, tool.RunReportTool("secret"));
    QVERIFY(!QFile::exists(workDir_->filePath("ran-as")));
}

// One folder for the window's fallback and the scripts that fill it.
void ReportToolTest::machineCopyIsWhereTheScriptsPutIt() {
    QProcess script;
    script.start(QStringLiteral(SCRIPTS_DIR "/place-korvane.sh"), {"--folder"});
    QVERIFY(script.waitForFinished());
    QCOMPARE(script.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(script.readAllStandardOutput()).trimmed(), MachineKorvaneFolder);
}

// The package's Korvane lies beside the program in root's folder; a user's build or install
// finds the machine's copy that the scripts put in place; with neither, the one beside the
// program stays the one named when it is refused.
void ReportToolTest::korvaneFolderPrefersTheProgramsOwnWhenItMayRun_data() {
    QTest::addColumn<bool>("ownIsRoots");
    QTest::addColumn<bool>("machineCopy");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("the package's") << true << true << "own";
    QTest::newRow("a user's build, with the machine's copy") << false << true << "machine";
    QTest::newRow("a user's build alone") << false << false << "own";
}

void ReportToolTest::korvaneFolderPrefersTheProgramsOwnWhenItMayRun() {
    if (geteuid() != 0)
        QSKIP("needs root, to make files of root's and of another user");
    QFETCH(bool, ownIsRoots);
    QFETCH(bool, machineCopy);
    QFETCH(QString, chosen);
    if (!ownIsRoots)
        QCOMPARE(
            ::chown(QFile::encodeName(workDir_->filePath("Korvane")).constData(), NotRoot, NotRoot),
            0);
    QTemporaryDir machine;
    if (machineCopy)
        QVERIFY(QFile::copy(workDir_->filePath("Korvane"), machine.filePath("Korvane")));
    const QString own = workDir_->path() + '/';
    QCOMPARE(korvaneFolder(own, machine.path()), chosen == "own" ? own : machine.path() + '/');
}

void ReportToolTest::wipeBytesZeroesInPlace() {
    QByteArray password("a b'c;touch x");
    const char* const bytes = password.constData();
    wipeBytes(password);
    QCOMPARE(static_cast<const void*>(password.constData()), static_cast<const void*>(bytes));
    QCOMPARE(password, QByteArray(13, '\0'));
}

QTEST_GUILESS_MAIN(ReportToolTest)
#include "reporttool_test.moc"
