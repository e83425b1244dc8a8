// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace shared {

// The directory of the running program's own executable, up to and including its last "/", with
// every link on the way resolved; empty when the system does not say. Both programs keep their
// files beside themselves: the window runs the Korvane there and reads its reports there, and
// Korvane writes them there. Join names to it with QDir::filePath.
QString executableDirectory();

} // namespace shared
