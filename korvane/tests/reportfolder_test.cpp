// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "write/reportfolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace korvane;

class ReportFolderTest : public QObject {
    Q_OBJECT

private slots:
    // What lies at the folder's path, and whether a system-wide run may write its reports there.
    void folder_data() {
        QTest::addColumn<QString>("setup");    // what is at <tmp>/reports before the check
        QTest::addColumn<bool>("otherRunner"); // the check made for another user than the owner
        QTest::addColumn<QString>("refusal");  // empty: accepted
        QTest::newRow("root's folder, 0755") << "folder 0755" << false << QString();
        QTest::newRow("a private folder, 0700") << "folder 0700" << false << QString();
        QTest::newRow("missing: made") << "nothing" << false << QString();
        QTest::newRow("group-writable")
            << "folder 0775" << false << "other users can write to it (mode 0775)";
        QTest::newRow("world-writable, sticky as /tmp")
            << "folder 1777" << false << "other users can write to it (mode 1777)";
        QTest::newRow("another user's folder") << "folder 0755" << true << "it belongs to user";
        QTest::newRow("a link to a good folder") << "link" << false << "it is a link";
        QTest::newRow("a file") << "file" << false << "it is not a folder";
    }
    void folder() {
        QFETCH(QString, setup);
        QFETCH(bool, otherRunner);
        QFETCH(QString, refusal);
        QTemporaryDir dir;
        const QString path = dir.filePath("reports");
        if (setup.startsWith("folder ")) {
            QVERIFY(QDir().mkdir(path));
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), setup.mid(7).toUInt(nullptr, 8)),
                     0);
        } else if (setup == "link") {
            QVERIFY(QDir().mkdir(dir.filePath("real")));
            QVERIFY(QFile::link(dir.filePath("real"), path));
        } else if (setup == "file") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const uid_t runner = otherRunner ? ::geteuid() + 1 : ::geteuid();

        std::optional<OpenedFolder> opened;
        const QString problem =
            openTrustedFolder({QStringLiteral("report folder"), path, true}, runner, opened);
        QCOMPARE(opened.has_value(), refusal.isEmpty());
        if (refusal.isEmpty()) {
            QCOMPARE(problem, QString());
        } else {
            QVERIFY2(problem.startsWith("the report folder " + path + " is refused: " + refusal),
                     qPrintable(problem));
        }
        // A refused folder is left as it was; a missing one is made for every user to read.
        struct stat info {};
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &info), 0);
        if (setup == "nothing")
            QCOMPARE(info.st_mode & 07777, mode_t(0755));
        else if (setup.startsWith("folder "))
            QCOMPARE(info.st_mode & 07777, mode_t(setup.mid(7).toUInt(nullptr, 8)));
        QCOMPARE(bool(S_ISLNK(info.st_mode)), setup == "link");
    }

    // A missing folder is made 0755 whatever the umask, so that every user's window can read it.
    void madeReadableUnderATightUmask() {
        QTemporaryDir dir;
        const mode_t before = ::umask(077);
        std::optional<OpenedFolder> opened;
        const QString problem = openTrustedFolder(
            {QStringLiteral("report folder"), dir.filePath("reports"), true}, ::geteuid(), opened);
        ::umask(before);
        QCOMPARE(problem, QString());
        QCOMPARE(QFile::permissions(dir.filePath("reports")) & QFile::ReadOther, QFile::ReadOther);
    }

    // Only the last folder is made: a missing parent is a mistyped path, not a folder to invent.
    void aMissingParentIsAnError() {
        QTemporaryDir dir;
        const QString path = dir.filePath("no/reports");
        std::optional<OpenedFolder> opened;
        const QString problem =
            openTrustedFolder({QStringLiteral("report folder"), path, true}, ::geteuid(), opened);
        QVERIFY2(problem.startsWith("cannot create the report folder " + path + ": "),
                 qPrintable(problem));
        QVERIFY(!QFileInfo::exists(dir.filePath("no")));
    }

    // A folder that is not to be made (node_exporter's, when it is not installed) is no error
    // when missing: there is nothing to write.
    void aMissingFolderNotToBeMadeIsNothingToWrite() {
        QTemporaryDir dir;
        std::optional<OpenedFolder> opened;
        QCOMPARE(
            openTrustedFolder({QStringLiteral("metrics folder"), dir.filePath("metrics"), false},
                              ::geteuid(), opened),
            QString());
        QVERIFY(!opened);
        QVERIFY(!QFileInfo::exists(dir.filePath("metrics")));
    }
};

QTEST_GUILESS_MAIN(ReportFolderTest)
#include "reportfolder_test.moc"
