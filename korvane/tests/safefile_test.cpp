// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/safefile.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace korvane;
using testfiles::contentOf;
using testfiles::writeFile;

class SafeFileTest : public QObject {
    Q_OBJECT

private slots:
    void replacesTheFileWhole() {
        QTemporaryDir dir;
        QFile old(dir.filePath("report.xml"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        // Longer than the new content on purpose: overwriting in place without truncating would
        // leave "newolder and much longer..." behind.
        old.write("an older and much longer report than the new one");
        old.close();

        QCOMPARE(replaceFileSafely(dir.path(), "report.xml", "new", 0644), QString());
        QCOMPARE(contentOf(dir.filePath("report.xml")), QByteArray("new"));
        struct stat info {};
        QCOMPARE(::lstat(QFile::encodeName(dir.filePath("report.xml")).constData(), &info), 0);
        // The mask drops the file type bits but keeps setuid, setgid and sticky: 0100644 & 07777
        // gives 0644.
        QCOMPARE(info.st_mode & 07777, mode_t(0644));
        // Nothing is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"report.xml"});
    }

    // Written a part at a time, the new file replaces the old one only when committed; a writer
    // dropped before (its run failed, or was asked to end) leaves the old file whole and nothing
    // beside it.
    void aFileWrittenInPartsReplacesTheOldOnlyWhenCommitted_data() {
        QTest::addColumn<bool>("committed");
        QTest::newRow("committed") << true;
        QTest::newRow("dropped before") << false;
    }
    void aFileWrittenInPartsReplacesTheOldOnlyWhenCommitted() {
        QFETCH(bool, committed);
        QTemporaryDir dir;
        writeFile(dir.filePath("report.html"), "the last run's report");
        const OpenedFolder folder(dir.path());
        {
            SafeFileWriter writer(folder, "report.html");
            QCOMPARE(writer.error(), QString());
            QCOMPARE(writer.write("<html>\n"), qint64(7));
            QCOMPARE(writer.write("</html>\n"), qint64(8));
            QCOMPARE(contentOf(dir.filePath("report.html")), QByteArray("the last run's report"));
            if (committed)
                QCOMPARE(writer.commit(0644), QString());
        }
        QCOMPARE(contentOf(dir.filePath("report.html")),
                 committed ? QByteArray("<html>\n</html>\n") : QByteArray("the last run's report"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"report.html"});
    }

    // Another user who may write to the directory plants a link at the report's name, hoping
    // that root writes through it.
    void aPlantedLinkIsReplacedAndItsTargetUntouched() {
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        const QString victim = elsewhere.filePath("passwd");
        writeFile(victim, "root:x:0:0");
        QVERIFY(QFile::link(victim, dir.filePath("report.html")));

        QCOMPARE(replaceFileSafely(dir.path(), "report.html", "<html>", 0644), QString());
        QCOMPARE(contentOf(victim), QByteArray("root:x:0:0"));
        // Checked apart from the content, which could read the same through a link.
        QVERIFY(!QFileInfo(dir.filePath("report.html")).isSymLink());
        QCOMPARE(contentOf(dir.filePath("report.html")), QByteArray("<html>"));
    }

    void theFileBelongsToTheGivenUser() {
        if (::geteuid() != 0)
            QSKIP("only root can hand a file to another user");
        QTemporaryDir dir;
        // Runs as root here, so a file whose owner was never changed would show uid 0 and fail
        // below.
        QCOMPARE(replaceFileSafely(dir.path(), "report.xml", "x", 0644, FileOwner{65534, 65534}),
                 QString());
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(dir.filePath("report.xml")).constData(), &info), 0);
        QCOMPARE(info.st_uid, uid_t(65534));
        QCOMPARE(info.st_gid, gid_t(65534));
    }

    // The folder was opened before the work began; meanwhile it is moved away and a link to a
    // folder root alone may write is put at its name. The file goes into the folder opened, and
    // nothing is written where the link points.
    void aFolderSwappedAfterItWasOpenedIsWrittenWhereItWent() {
        QTemporaryDir dir;
        QTemporaryDir rootOnly;
        QVERIFY(QDir().mkdir(dir.filePath("reports")));
        const OpenedFolder folder(dir.filePath("reports"));
        QVERIFY(folder.isOpen());
        QVERIFY(QDir().rename(dir.filePath("reports"), dir.filePath("moved")));
        QVERIFY(QFile::link(rootOnly.path(), dir.filePath("reports")));

        QCOMPARE(replaceFileSafely(folder, "report.xml", "<xml>", 0644), QString());
        QCOMPARE(contentOf(dir.filePath("moved/report.xml")), QByteArray("<xml>"));
        QCOMPARE(
            QDir(rootOnly.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList());
    }

    // A link at the folder's own name is not followed: the folder is not opened.
    void aLinkedFolderIsNotOpened() {
        QTemporaryDir dir;
        QVERIFY(QFile::link(dir.path(), dir.filePath("reports")));
        const OpenedFolder folder(dir.filePath("reports"));
        QVERIFY(!folder.isOpen());
        const QString error = replaceFileSafely(folder, "report.xml", "x", 0644);
        QVERIFY2(error.contains("cannot open the directory"), qPrintable(error));
        QVERIFY(!QFileInfo::exists(dir.filePath("report.xml")));
    }

    void aMissingDirectoryIsAnError() {
        QTemporaryDir dir;
        // "gone" is never created, so the directory itself is what is missing.
        const QString error = replaceFileSafely(dir.filePath("gone"), "report.xml", "x", 0644);
        QVERIFY2(error.contains("cannot open the directory"), qPrintable(error));
    }
};

// Needs no display, since only a QCoreApplication is created.
QTEST_GUILESS_MAIN(SafeFileTest)
#include "safefile_test.moc"
