// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "paintingthread.h"

#include <QSemaphore>
#include <QThreadPool>

namespace korvanelight {

void settlePaintingThreads() {
    static bool settled = false;
    if (settled)
        return;
    settled = true;
    QThreadPool& pool = *QThreadPool::globalInstance();
    pool.setMaxThreadCount(1);
    pool.setExpiryTimeout(-1);
    // Started now, not by the first fill: the pool starts its thread with its first task, and
    // the thread has made what it holds (its event dispatcher's descriptor) once the task runs.
    QSemaphore started;
    pool.start([&started] { started.release(); });
    started.acquire();
}

} // namespace korvanelight
