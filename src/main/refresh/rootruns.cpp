// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "rootruns.h"

#include "reporttool.h"
#include "userdialogs.h"

#include <QTimer>

namespace korvanelight {

QString passwordRefusedLine(const QString& notDone, const PasswordRefused& refused) {
    return notDone + QStringLiteral(": ") + refused.message() + QLatin1Char('.');
}

bool runAsRootThenRefresh(RootRuns& runs, UserDialogs& dialogs, QWidget* parent,
                          const RootCommand& command, QTimer& readAgain) {
    try {
        if (!runs.runAsRoot(command.reason, command.run)) {
            return false;
        }
    } catch (const PasswordRefused& refused) {
        // Only this command is refused: with the system's reports the refresh needs no password.
        dialogs.tell(parent, passwordRefusedLine(command.notDone, refused));
        return false;
    } catch (const ToolRunAborted&) {
        return false; // the program is ending
    } catch (const ToolRunFailed& failure) {
        dialogs.tell(parent, command.notDone + QStringLiteral(": ") + failure.message());
        return false;
    }
    readAgain.start(command.readAgainAfter());
    return true;
}

} // namespace korvanelight
