// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

namespace korvanelight {

// What the command line asks for, read before any window or display is needed: --help and
// --version answer at once, even without a display; an option the program does not know is
// refused with the usage's status 2, as command-line tools do.
struct StartOptions {
    enum class Action { Run, ShowHelp, ShowVersion, Refuse };
    Action action = Action::Run;
    // --tray: start hidden in the tray (as the login entry does); shown where there is no tray.
    bool inTray = false;
    // For Refuse: the one line that says what was wrong.
    QString error;
};

// The exit status of a refused command line.
inline constexpr int kUsageStatus = 2;

// arguments as main() gets them, the program's own name first. Qt's own options (-platform,
// -display, -session, -style…) are let through for the application object, which takes them.
StartOptions readStartOptions(const QStringList& arguments);

// The text of --help: the program's own options, one a line.
QString startOptionsHelp();

} // namespace korvanelight
