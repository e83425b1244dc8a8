// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "base/safefile.h"
#include "run/commandline.h"
#include "base/safefile.h"
#include "common/sharedfacts.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvane {

// Korvane's exit status: whether the run did its job. A drive that cannot be read is a finding
// in the report, not a failed run: the service that writes the reports every five minutes fails
// only when they could not be written.
enum class ExitStatus {
    Done = 0,           // the reports were written (every drive in them, read or not); the
                        // self-tests asked for started; the warnings accepted or forgotten
    PartlyDone = 1,     // -selftest only: some drive named could not start its test, or none
                        // was found
    NothingWritten = 2, // usage, not root, smartctl missing or unusable, the report not writable,
                        // another run held the state directory too long; nothing started or
                        // changed
    ReadingsNotKept =
        shared::readingsNotKeptStatus, // the reports were written, but this run's readings could
                                       // not be kept in the state directory (full, or not
                                       // writable): the history stops growing until it can be
                                       // written again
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
