// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace korvane {

// Ending Korvane from outside. The window program, when the user quits during a refresh, sends
// SIGTERM to sudo, which passes it on; a user at a terminal sends SIGINT, a closed terminal
// SIGHUP. Korvane must not then die on the spot: its smartctl calls would run on as root for up
// to their time limit, and a half-written temporary file would stay in the report directory.
//
// The handler only notes the signal and makes a pipe readable. The code that waits (for
// smartctl, in every reading thread) watches that pipe: each call kills its own smartctl and
// returns, no new call starts, and the run ends without writing. The reports are written in
// full under temporary names before any is renamed into place: a signal by then ends the run
// with them removed; the renames, once begun (a matter of microseconds), are finished. So no
// temporary file is left and no report is half old, half new.

// Catches SIGTERM, SIGINT and SIGHUP (a signal ignored when Korvane started, as under nohup,
// stays ignored). False when the pipe cannot be made; the signals then end Korvane at once.
bool catchTerminationSignals();

// The signal that asked Korvane to end, or 0.
int terminationSignal();

// Readable once a termination signal has arrived; -1 when the signals are not caught.
int terminationWakeFd();

// True once a signal has asked Korvane to end, with what the run says then in problem, as the
// first line of its failure (where the window reads why): "stopped by signal 15 (Terminated);
// <notDone>", notDone naming what it left undone.
bool stoppedBySignal(const QString& notDone, QString& problem);

} // namespace korvane
