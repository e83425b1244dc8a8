// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvane {

// A drive's warnings the user accepted (Korvane -accept): the values of everything that made the
// drive yellow then, and when. While every value holds or falls, those warnings no longer make
// the drive yellow; the first rise past one warns again. Kept per serial number in the state
// directory (see acceptedwarningsfile.h).
struct AcceptedWarnings {
    qint64 acceptedAt = 0; // seconds since the epoch
    // The drive's condition then: a condition still as high keeps the colour the accepted
    // findings would give it, a lower one is a change the user has not seen.
    int condition = 100;
    // Each accepted warning's value by its key (see Assessment::acceptableValues).
    QMap<QString, double> values;
    // What the description said then, one sentence per warning: the HTML report shows it.
    QStringList findings;

    QJsonObject toJson() const;
    static std::optional<AcceptedWarnings> fromJson(const QJsonValue& json);
};

} // namespace korvane
