// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "read/parallelreads.h"

#include <QHash>

#include <algorithm>
#include <atomic>
#include <cstdlib> // says which C library this is
#include <thread>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace korvane {

namespace {
// The GNU C library gives a thread that allocates while others hold the heap an arena of its own,
// up to eight a core, and memory freed in one arena serves that arena alone: threads that each
// parse a drive's answer at once would leave the run holding the peak of every arena. Reading
// threads spend nearly all their time waiting for their drive, so a few arenas serve them
// without waiting on each other.
constexpr int mostArenas = 4;
void shareFewArenas() {
#if defined(__GLIBC__)
    static const bool once = ::mallopt(M_ARENA_MAX, mostArenas) != 0;
    (void)once;
#endif
}
} // namespace

int readsAtOnce(qsizetype drives) {
    return int(std::clamp<qsizetype>(drives, 1, mostReadsAtOnce));
}

QList<DriveReading> readSideBySide(const QList<DriveTarget>& targets,
                                   const std::function<DriveReading(const DriveTarget&)>& read,
                                   int mostAtOnce) {
    // One group per device node, each holding its targets in report order.
    std::vector<std::vector<qsizetype>> groups;
    QHash<QString, size_t> groupOfDevice;
    for (qsizetype i = 0; i < targets.size(); ++i) {
        const QString& device = targets.at(i).device;
        const auto found = groupOfDevice.constFind(device);
        if (found != groupOfDevice.constEnd()) {
            groups[*found].push_back(i);
        } else {
            groupOfDevice.insert(device, groups.size());
            groups.push_back({i});
        }
    }

    // Each thread takes the next group until none is left; each reading lands in its
    // target's own place, so the order does not depend on which call ends first.
    std::vector<DriveReading> readings(size_t(targets.size()));
    std::atomic<size_t> nextGroup{0};
    const auto readGroups = [&] {
        for (size_t g = nextGroup++; g < groups.size(); g = nextGroup++) {
            for (const qsizetype i : groups[g])
                readings[size_t(i)] = read(targets.at(i));
        }
    };
    const size_t threadCount = std::min(groups.size(), size_t(std::max(mostAtOnce, 1)));
    if (threadCount > 1)
        shareFewArenas();
    if (threadCount <= 1) {
        readGroups();
    } else {
        std::vector<std::jthread> threads;
        for (size_t t = 0; t < threadCount; ++t)
            threads.emplace_back(readGroups);
    }
    return QList<DriveReading>(readings.begin(), readings.end());
}

} // namespace korvane
