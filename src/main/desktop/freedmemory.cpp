#include "freedmemory.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <cstdlib> // says which C library this is
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace korvanelight {

namespace {
constexpr int SoonMs = 1000;
}

void returnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void returnFreedMemorySoon() {
    // The application's own, so that it goes with it.
    static QPointer<QTimer> timer;
    if (!timer) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        timer->setInterval(SoonMs);
        QObject::connect(timer, &QTimer::timeout, &returnFreedMemory);
    }
    timer->start();
}

} // namespace korvanelight
