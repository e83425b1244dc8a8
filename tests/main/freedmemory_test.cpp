// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Memory the window has freed goes back to the system after a refresh cycle, instead of staying
// with the allocator between the blocks still in use.

#include "freedmemory.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QTest>

#include <cstdlib>
#include <functional>

using namespace korvanelight;

#if defined(__SANITIZE_ADDRESS__)
#define KORVANE_SANITIZER_ALLOCATOR
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVANE_SANITIZER_ALLOCATOR
#endif
#endif

namespace {
constexpr qsizetype Block = 4000;   // below the size the allocator maps on its own
constexpr qsizetype Blocks = 16384; // about 64 MiB in all

// This process's resident anonymous memory, in KiB.
qint64 residentAnonymousKib() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("RssAnon:"))
            return line.mid(8).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Fills 64 MiB in small blocks and frees them all but the last, which keeps the allocator from
// shrinking its heap by itself: as a refresh cycle leaves the heap after reading and painting.
QByteArray leaveFreedPages() {
    QList<QByteArray> blocks;
    for (qsizetype i = 0; i < Blocks; ++i)
        blocks.append(QByteArray(Block, char('a' + i % 26)));
    return blocks.takeLast();
}

// Stands for a widget: paints, that is runs `paint`, when its update request arrives.
class PaintingStandIn : public QObject {
public:
    explicit PaintingStandIn(std::function<void()> paint) : paint_(std::move(paint)) {}

protected:
    bool event(QEvent* event) override {
        if (event->type() != QEvent::UpdateRequest)
            return QObject::event(event);
        paint_();
        return true;
    }

private:
    std::function<void()> paint_;
};
} // namespace

class FreedMemoryTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void freedPagesGoBack();
    void freedPagesGoBackAfterThePainting();
};

void FreedMemoryTest::init() {
#if !defined(__GLIBC__) || defined(KORVANE_SANITIZER_ALLOCATOR)
    QSKIP("only the GNU C library's allocator is told to give pages back");
#endif
    QVERIFY(residentAnonymousKib() > 0);
}

void FreedMemoryTest::freedPagesGoBack() {
    const QByteArray kept = leaveFreedPages();
    const qint64 before = residentAnonymousKib();
    returnFreedMemory();
    const qint64 after = residentAnonymousKib();
    QVERIFY2(after < before - 48 * 1024,
             qPrintable(QStringLiteral("%1 KiB resident before, %2 after").arg(before).arg(after)));
    QCOMPARE(kept.size(), Block);
}

// Asked after each cycle, done once the event loop has painted what the cycle showed: the
// painting, asked for during the cycle at the priority widgets ask with, frees as much again.
void FreedMemoryTest::freedPagesGoBackAfterThePainting() {
    const qint64 before = residentAnonymousKib();
    QByteArray kept;
    PaintingStandIn painting([&kept] { kept = leaveFreedPages(); });
    QCoreApplication::postEvent(&painting, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
    returnFreedMemorySoon();
    returnFreedMemorySoon();
    QVERIFY(kept.isEmpty());

    QCoreApplication::sendPostedEvents();
    QCOMPARE(kept.size(), Block);
    const qint64 after = residentAnonymousKib();
    QVERIFY2(after < before + 16 * 1024,
             qPrintable(QStringLiteral("%1 KiB resident before, %2 after").arg(before).arg(after)));
}

QTEST_GUILESS_MAIN(FreedMemoryTest)
#include "freedmemory_test.moc"
