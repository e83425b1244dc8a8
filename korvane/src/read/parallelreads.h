#pragma once

#include "state/drivereading.h"

#include <QList>

#include <functional>

namespace korvane {

// How many drives are read at once: every drive of a desktop or a small server, and few enough
// calls at a time not to crowd a controller with SMART commands.
inline constexpr int mostReadsAtOnce = 8;

// Reads every target through read, several devices at once, and returns the readings in the
// targets' order, as one read after another would. Targets on the same device node (disks
// behind one RAID controller) are read one after another, so no device gets two calls at once.
// read is called from several threads.
QList<DriveReading> readSideBySide(const QList<DriveTarget>& targets,
                                   const std::function<DriveReading(const DriveTarget&)>& read,
                                   int mostAtOnce = mostReadsAtOnce);

} // namespace korvane
