// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace korvanelight {

// Where scripts/install.sh and scripts/run.sh put Korvane for a window that lies in a folder of
// the user's own (~/.local, a build folder): root's, as every folder above it, so that the
// Korvane run as root there cannot be swapped by anyone but root. scripts/place-korvane.sh
// writes it; reporttool_test holds the two to one folder.
inline const QString MachineKorvaneFolder = QStringLiteral("/usr/local/lib/korvane-light/");

// The Korvane in directory that may be run as root, as the absolute path that sudo is then
// given, with every link in the folder's path resolved; Korvane itself may not be a link. Throws
// ToolNotStarted, in one line naming the file, what is wrong with it and how to put it right, when
// there is none or it is not root's alone (rootonly.h): then nothing may be run.
QString trustedKorvane(const QString& directory);

// Which folder's Korvane the window runs and reads the reports of, with its trailing "/": the
// program's own when its Korvane may be run as root (the Debian package's); else the machine's
// copy (machineFolder) when there is one; else the program's own, whose Korvane is then
// refused, saying why. The one beside the program, where there is one that may not be run, is
// never run instead.
QString korvaneFolder(const QString& programDirectory,
                      const QString& machineFolder = MachineKorvaneFolder);

} // namespace korvanelight
