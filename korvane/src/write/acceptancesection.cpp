// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "write/acceptancesection.h"

#include "base/units.h"
#include "write/reportwriter.h"

namespace korvane {

QString acceptedValueName(const QString& key) {
    static const QHash<QString, QString> names{
        {QStringLiteral("reallocated"), QStringLiteral("sectors remapped")},
        {QStringLiteral("pending"), QStringLiteral("sectors waiting to be remapped")},
        {QStringLiteral("events"), QStringLiteral("remapping events")},
        {QStringLiteral("offline"), QStringLiteral("sectors unreadable in the surface scan")},
        {QStringLiteral("uncorrectable"), QStringLiteral("read errors not corrected")},
        {QStringLiteral("retired"), QStringLiteral("blocks retired")},
        {QStringLiteral("spare-used"), QStringLiteral("spare used, %")},
        {QStringLiteral("grown-defects"), QStringLiteral("defects remapped since made")},
        {QStringLiteral("scsi-uncorrected"), QStringLiteral("errors not corrected")},
        {QStringLiteral("media-errors"), QStringLiteral("media and data integrity errors")},
        {QStringLiteral("error-log"), QStringLiteral("errors in the drive's error log")},
        {QStringLiteral("wear"), QStringLiteral("rated write endurance used, %")},
    };
    static const QString pastThreshold = QStringLiteral("threshold-past-");
    if (key.startsWith(pastThreshold))
        return QStringLiteral("attribute %1 reached its threshold in the past")
            .arg(key.mid(pastThreshold.size()));
    return names.value(key, key);
}

QString acceptanceSection(const JudgedDrive& drive) {
    const Assessment& a = drive.assessment;
    if (!a.accepted)
        return {};
    const AcceptedWarnings& accepted = *a.accepted;
    QString html = QStringLiteral("<h3>Accepted warnings</h3>\n<p>Accepted on %1: %2</p>\n")
                       .arg(reportDate(accepted.acceptedAt),
                            escapeMarkup(accepted.findings.join(QLatin1Char(' '))));
    html += a.worseSinceAccepted
                ? QStringLiteral("<p>A value has risen since: the drive warns again.</p>\n")
                : QStringLiteral("<p>They make the drive yellow no more while every value holds; "
                                 "a rise warns again.</p>\n");
    html += QStringLiteral("<table class=\"smart\">\n<tr><th>Value</th><th>Then</th><th>Now</th>"
                           "</tr>\n");
    for (auto value = accepted.values.begin(); value != accepted.values.end(); ++value) {
        const std::optional<double> now =
            a.acceptableValues.contains(value.key())
                ? std::optional<double>(a.acceptableValues.value(value.key()))
                : std::nullopt;
        const bool risen = now && *now > value.value();
        html += (risen ? QStringLiteral("<tr class=\"counts\">") : QStringLiteral("<tr>")) +
                QStringLiteral("<td>%1</td><td class=\"number\">%2</td><td class=\"number\">%3"
                               "</td></tr>\n")
                    .arg(escapeMarkup(acceptedValueName(value.key())))
                    .arg(clampedInteger<qlonglong>(value.value()))
                    .arg(now ? QString::number(clampedInteger<qlonglong>(*now))
                             : QStringLiteral("no warning"));
    }
    return html + QStringLiteral("</table>\n");
}

} // namespace korvane
