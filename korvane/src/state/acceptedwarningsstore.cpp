// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "state/acceptedwarningsstore.h"

#include "state/statestore.h"

namespace korvane {

QHash<QString, AcceptedWarnings> acceptedWarningsByDrive(const StateStore& state) {
    QHash<QString, AcceptedWarnings> byDrive;
    if (!state.usable())
        return byDrive;
    const QJsonObject kept = state.acceptedWarnings();
    for (auto drive = kept.begin(); drive != kept.end(); ++drive) {
        // An entry Korvane cannot read accepts nothing: its warnings warn as before.
        if (std::optional<AcceptedWarnings> accepted = AcceptedWarnings::fromJson(drive.value()))
            byDrive.insert(drive.key(), *std::move(accepted));
    }
    return byDrive;
}

void keepAcceptedWarnings(StateStore& state, const QString& serial,
                          const AcceptedWarnings& accepted) {
    if (serial.isEmpty())
        return;
    QJsonObject kept = state.acceptedWarnings();
    kept.insert(serial, accepted.toJson());
    state.saveAcceptedWarnings(kept);
}

bool forgetAcceptedWarnings(StateStore& state, const QString& serial) {
    QJsonObject kept = state.acceptedWarnings();
    if (serial.isEmpty() || !kept.contains(serial))
        return false;
    kept.remove(serial);
    state.saveAcceptedWarnings(kept);
    return true;
}

} // namespace korvane
