// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "state/drivereading.h"

#include <QList>

#include <functional>

namespace korvane {

// How many of `drives` drives are read at once: all of them, up to mostReadsAtOnce. A call
// spends nearly all its time waiting for its drive, which answers in its own time whatever the
// others do (each drive is its own device, and two calls never share one), so a run takes about
// as long as its slowest drive when all are asked together; asked eight at a time, 256 drives
// of 0.2 s each took 7 s. The cap is for the machine: each call at once is a waiting thread
// here (about 30 KB), a descriptor and a smartctl process of about 5 MB resident, and even a
// storage server should not see a thousand such processes at once.
inline constexpr int mostReadsAtOnce = 256;
int readsAtOnce(qsizetype drives);

// Reads every target through read, up to mostAtOnce devices at once, and returns the readings in
// the targets' order, as one read after another would. Targets on the same device node (disks
// behind one RAID controller) are read one after another, so no device gets two calls at once.
// read is called from several threads.
QList<DriveReading> readSideBySide(const QList<DriveTarget>& targets,
                                   const std::function<DriveReading(const DriveTarget&)>& read,
                                   int mostAtOnce);

} // namespace korvane
