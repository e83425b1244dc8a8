#include "apperror.h"
#include "reporttool.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

namespace {

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// The runner takes the working directory as it finds it, as the program does.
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
    void wipeBytesZeroesInPlace();

private:
    std::unique_ptr<QTemporaryDir> workDir_;
};

void ReportToolTest::init() {
    workDir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(workDir_->isValid());
    const QString korvane = workDir_->filePath("Korvane");
    QVERIFY(QFile::copy(QStringLiteral(FIXTURES_DIR "/stand-in-korvane"), korvane));
    QVERIFY(QFile::setPermissions(korvane, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                               QFile::ReadGroup | QFile::ExeGroup |
                                               QFile::ReadOther | QFile::ExeOther));
}

void ReportToolTest::runsBothReportsThroughSudo_data() {
    QTest::addColumn<QByteArray>("password");
    QTest::newRow("plain") << QByteArray("secret");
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
        WorkingDirectory inWorkDir(workDir_->path());
        SudoReportTool().RunReportTool(password);
    }

    QByteArray controlExposed;
    if (!password.isEmpty()) {
        const QByteArray proc = "/proc/" + QByteArray::number(control.processId());
        controlExposed = proc + "/cmdline\n" + proc + "/environ\n";
        control.closeWriteChannel();
        QVERIFY(control.waitForFinished());
    }

    QCOMPARE(readFile(workDir_->filePath("runs.log")),
             QByteArray("start -xml -r\nend -xml -r\nstart -html -r\nend -html -r\n"));
    for (const QString report : {"xml", "html"}) {
        QCOMPARE(readFile(workDir_->filePath("stdin-" + report)), password + '\n');
        QCOMPARE(readFile(workDir_->filePath("exposed-" + report)), controlExposed);
    }
    // Nothing in the password was run: no file beyond what the stand-in writes.
    QCOMPARE(QDir(workDir_->path()).entryList(QDir::Files, QDir::Name),
             (QStringList{"Korvane", "exposed-html", "exposed-xml", "needle", "runs.log",
                          "stdin-html", "stdin-xml"}));
}

void ReportToolTest::failedStartThrowsBeforeTheHtmlRun() {
    WorkingDirectory inWorkDir(workDir_->path());
    const QString missingSudo = workDir_->filePath("no-such-sudo");
    try {
        SudoReportTool(missingSudo).RunReportTool("secret");
        QFAIL("no error for a run that cannot start");
    } catch (const AppError& error) {
        QVERIFY2(
            error.message().startsWith(
                QString("Unable to run \"./Korvane -xml -r\" through \"%1\": ").arg(missingSudo)),
            qPrintable(error.message()));
    }
    QVERIFY(!QFile::exists(workDir_->filePath("runs.log")));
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
