// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "judge/acceptedwarnings.h"

#include <QJsonArray>

#include <cmath>

namespace korvane {

QJsonObject AcceptedWarnings::toJson() const {
    QJsonObject kept;
    for (auto value = values.begin(); value != values.end(); ++value)
        kept.insert(value.key(), value.value());
    return {{QStringLiteral("accepted"), double(acceptedAt)},
            {QStringLiteral("condition"), condition},
            {QStringLiteral("values"), kept},
            {QStringLiteral("findings"), QJsonArray::fromStringList(findings)}};
}

std::optional<AcceptedWarnings> AcceptedWarnings::fromJson(const QJsonValue& json) {
    const QJsonObject o = json.toObject();
    const QJsonValue accepted = o.value(QLatin1String("accepted"));
    const QJsonValue condition = o.value(QLatin1String("condition"));
    const QJsonValue values = o.value(QLatin1String("values"));
    if (!accepted.isDouble() || !condition.isDouble() || !values.isObject())
        return std::nullopt;
    AcceptedWarnings warnings;
    warnings.acceptedAt = qint64(accepted.toDouble());
    warnings.condition = condition.toInt();
    const QJsonObject kept = values.toObject();
    for (auto value = kept.begin(); value != kept.end(); ++value) {
        // A value that is no number accepts nothing: the warning it stood for warns as before.
        if (value.value().isDouble() && std::isfinite(value.value().toDouble()))
            warnings.values.insert(value.key(), value.value().toDouble());
    }
    for (const QJsonValue& finding : o.value(QLatin1String("findings")).toArray())
        warnings.findings.append(finding.toString());
    return warnings;
}

} // namespace korvane
