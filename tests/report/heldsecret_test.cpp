// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The session's password as a secret: in locked pages left out of dumps and forks, the process
// closed to other processes of the user while one is held, the bytes wiped when let go. Read
// back from what the kernel says of this process (/proc/self/status and /proc/self/smaps).

#include "heldsecret.h"

#include <QFile>
#include <QTest>
#include <algorithm>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace korvanelight;

namespace {

// The VmFlags of the mapping that holds address, from /proc/self/smaps.
QByteArrayList mappingFlags(const void* address) {
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return {};
    const auto wanted = reinterpret_cast<quintptr>(address);
    bool inside = false;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        // A mapping's first line begins with its range, "start-end", in hexadecimal.
        const qsizetype space = line.indexOf(' ');
        const qsizetype dash = line.left(space).indexOf('-');
        bool startOk = false;
        bool endOk = false;
        const quintptr start = line.left(dash).toULongLong(&startOk, 16);
        const quintptr end = line.mid(dash + 1, space - dash - 1).toULongLong(&endOk, 16);
        if (dash > 0 && startOk && endOk) {
            inside = start <= wanted && wanted < end;
        } else if (inside && line.startsWith("VmFlags:")) {
            return line.mid(8).simplified().split(' ');
        }
    }
    return {};
}

// The kilobytes of locked memory, from /proc/self/status.
qint64 lockedKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmLck:"))
            return line.mid(6).simplified().split(' ').value(0).toLongLong();
    return -1;
}

// AddressSanitizer answers mlock() without locking anything (its interceptor only says that it
// ignores the call), so the stress build cannot see a page locked: the ordinary build checks it.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVANE_MLOCK_IGNORED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KORVANE_MLOCK_IGNORED 1
#endif

bool mayLockAPage() {
#ifdef KORVANE_MLOCK_IGNORED
    return false;
#endif
    rlimit limit{};
    return ::getrlimit(RLIMIT_MEMLOCK, &limit) == 0 &&
           (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= rlim_t(::sysconf(_SC_PAGESIZE)));
}

bool allZero(const char* bytes, qsizetype size) {
    return std::all_of(bytes, bytes + size, [](char c) { return c == 0; });
}

} // namespace

class HeldSecretTest : public QObject {
    Q_OBJECT

private slots:
    void heldAsASecret_data();
    void heldAsASecret();
    void wipedWhenLetGo();
    void aForkedChildGetsNoCopy();
};

void HeldSecretTest::heldAsASecret_data() {
    QTest::addColumn<QByteArray>("password");
    QTest::newRow("short") << QByteArray("secret");
    // Longer than a page: it gets pages enough, with the same care.
    QTest::newRow("longer than a page") << QByteArray(3 * ::sysconf(_SC_PAGESIZE), 'p');
}

void HeldSecretTest::heldAsASecret() {
    QFETCH(QByteArray, password);
    QByteArray typed = password;
    typed.detach();
    const qint64 lockedBefore = lockedKilobytes();

    HeldSecret secret;
    secret.hold(typed);

    QCOMPARE(secret.bytes(), password);
    QVERIFY(typed.isEmpty());
    QCOMPARE(::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0), 0);
    const QByteArrayList flags = mappingFlags(secret.pageAddress());
    QVERIFY2(flags.contains("dd"), flags.join(' ').constData()); // left out of core dumps
    QVERIFY2(flags.contains("wf"), flags.join(' ').constData()); // wiped in a forked child
    if (mayLockAPage()) {
        QVERIFY(secret.locked());
        QVERIFY2(flags.contains("lo"), flags.join(' ').constData()); // never swapped out
        QVERIFY(lockedKilobytes() * 1024 >= lockedBefore * 1024 + password.size());
    }
}

void HeldSecretTest::wipedWhenLetGo() {
    QByteArray typed("secret");
    HeldSecret secret;
    secret.hold(typed);
    const QByteArray shared = secret.bytes(); // shares the pages, as callers' copies do
    const auto* page = static_cast<const char*>(secret.pageAddress());

    secret.wipe();
    QVERIFY(secret.isEmpty());
    QVERIFY(secret.bytes().isEmpty());
    QVERIFY(allZero(page, 6));
    QVERIFY(allZero(shared.constData(), shared.size()));

    // Held again in the same pages, and wiped by the holder's end.
    QByteArray again("another");
    secret.hold(again);
    QCOMPARE(secret.pageAddress(), static_cast<const void*>(page));
    QCOMPARE(secret.bytes(), QByteArray("another"));
}

// QProcess forks the window for every run: the child that then becomes sudo holds no copy.
void HeldSecretTest::aForkedChildGetsNoCopy() {
    QByteArray typed("secret");
    HeldSecret secret;
    secret.hold(typed);
    const auto* page = static_cast<const char*>(secret.pageAddress());
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(allZero(page, 6) ? 0 : 1);
    QVERIFY(child > 0);
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(secret.bytes(), QByteArray("secret"));
}

QTEST_GUILESS_MAIN(HeldSecretTest)
#include "heldsecret_test.moc"
