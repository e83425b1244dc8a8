// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "freedmemory.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include <cstdlib> // says which C library this is
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace korvanelight {

namespace {

// Receives the one request posted after a cycle, and returns the memory when it arrives.
class FreedMemoryReturn : public QObject {
public:
    using QObject::QObject;

    void ask() {
        if (asked_)
            return;
        asked_ = true;
        // Below the priority at which widgets ask to be painted, so it comes after the painting
        // the cycle asked for; a posted event rather than a timer, so it wakes nothing of its
        // own: the event loop is awake for the cycle anyway.
        QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::LowEventPriority - 1);
    }

protected:
    bool event(QEvent* event) override {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        asked_ = false;
        returnFreedMemory();
        return true;
    }

private:
    bool asked_ = false;
};

} // namespace

void returnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void returnFreedMemorySoon() {
    // The application's own, so that it goes with it.
    static QPointer<FreedMemoryReturn> receiver;
    if (!receiver)
        receiver = new FreedMemoryReturn(QCoreApplication::instance());
    receiver->ask();
}

} // namespace korvanelight
