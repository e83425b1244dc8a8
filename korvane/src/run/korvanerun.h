#pragma once

#include "run/commandline.h"
#include "sharedfacts.h"
#include "state/safefile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvane {

// Korvane's exit status.
enum class ExitStatus {
    AllRead = 0,        // the report holds every drive
    SomeUnread = 1,     // the report was written, but a drive could not be read, or none was found
    NothingWritten = 2, // usage, not root, smartctl missing or unusable, the report not writable,
                        // another run held the state directory too long
    ReadingsNotKept =
        shared::readingsNotKeptStatus, // the report was written, but this run's readings could not
                                       // be kept in the state directory (full, or not writable):
                                       // the history stops growing until it can be written again
};

// What a run needs from outside the options: the clock, where "-r" writes, and who owns it.
struct RunContext {
    qint64 now = 0;                 // seconds since the epoch
    QString reportDirectory;        // the executable's directory
    std::optional<FileOwner> owner; // the user who ran sudo
};

struct RunOutcome {
    ExitStatus status = ExitStatus::NothingWritten;
    QByteArray report;    // for standard output when the report does not go to a file
    QStringList messages; // for standard error, one line each
};

// Reads the drives (or the readings of a moment ago), judges them and writes the report.
RunOutcome runKorvane(const Options& options, const RunContext& context);

// The user behind sudo, from SUDO_UID and SUDO_GID; nothing when they are not both numbers.
std::optional<FileOwner> sudoUser(const QString& uid, const QString& gid);

} // namespace korvane
