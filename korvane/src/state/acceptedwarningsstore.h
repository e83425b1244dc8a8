// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "judge/acceptedwarnings.h"

#include <QHash>
#include <QString>

#include <optional>

namespace korvane {

class StateStore;

// The warnings accepted on each drive, kept by serial number in the state directory's
// accepted-warnings.json (root's, mode 0600, replaced atomically like every state file). A
// drive without a serial number cannot be told from its replacement, so nothing is kept for it.
QHash<QString, AcceptedWarnings> acceptedWarningsByDrive(const StateStore& state);
void keepAcceptedWarnings(StateStore& state, const QString& serial,
                          const AcceptedWarnings& accepted);
// False when nothing was accepted on that drive.
bool forgetAcceptedWarnings(StateStore& state, const QString& serial);

} // namespace korvane
