// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "alldrivesrows.h"

#include "common/sharedverdict.h"

#include <algorithm>
#include <limits>

namespace korvanelight {

namespace {
// Worst last, so that a descending sort puts critical first; a drive without a verdict below good.
double severity(Verdict verdict) {
    switch (verdict) {
    case Verdict::Unknown:
        return 0;
    case Verdict::Good:
        return 1;
    case Verdict::Warning:
        return 2;
    case Verdict::Critical:
        return 3;
    }
    return 0;
}

// The leading number of "1234 hours" or "97" ("?" and empty: none).
std::optional<double> leadingNumber(const QString& text) {
    bool ok = false;
    const double number = text.section(u' ', 0, 0).toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

constexpr double none = -std::numeric_limits<double>::infinity();

// A drive that gives its health: solid-state or hard disk, and where it hangs on USB; one that
// gives none: what Korvane found it to be ("virtual disk", "memory card"), or unknown.
QString kindWords(const ScannedDrive& drive) {
    if (drive.readable && drive.verdict != Verdict::Unknown) {
        QString kind =
            drive.solidState ? QStringLiteral("solid-state") : QStringLiteral("hard disk");
        if (drive.deviceClass == shared::DeviceClass::Usb) {
            kind += QStringLiteral(", USB");
        }
        return kind;
    }
    if (drive.deviceClass == shared::DeviceClass::Unknown) {
        return QStringLiteral("unknown");
    }
    const QString words = shared::deviceClassRow(drive.deviceClass).words;
    // "USB drive", "RAID volume" and "NVMe drive" keep their capitals.
    return words.at(1).isUpper() ? words : words.at(0).toLower() + words.mid(1);
}

QString orUnknown(const QString& text) {
    return text.isEmpty() ? QStringLiteral("?") : text;
}
} // namespace

QString AllDrivesRow::text(AllDrivesColumn column) const {
    switch (column) {
    case AllDrivesColumn::Verdict:
        return shared::verdictWord(verdict);
    case AllDrivesColumn::Disk:
        return disk;
    case AllDrivesColumn::Model:
        return orUnknown(model);
    case AllDrivesColumn::Kind:
        return kind;
    case AllDrivesColumn::Temperature:
        return temperature ? QStringLiteral("%1 °C").arg(*temperature) : QStringLiteral("?");
    case AllDrivesColumn::Health:
        return leadingNumber(health) ? health + QStringLiteral(" %") : QStringLiteral("?");
    case AllDrivesColumn::PowerOn:
        return orUnknown(powerOn);
    case AllDrivesColumn::Count:
        break;
    }
    return {};
}

double AllDrivesRow::sortKey(AllDrivesColumn column) const {
    switch (column) {
    case AllDrivesColumn::Verdict:
        return severity(verdict);
    case AllDrivesColumn::Disk:
        return leadingNumber(disk.mid(5)).value_or(none);
    case AllDrivesColumn::Temperature:
        return temperature ? double(*temperature) : none;
    case AllDrivesColumn::Health:
        return leadingNumber(health).value_or(none);
    case AllDrivesColumn::PowerOn:
        return leadingNumber(powerOn).value_or(none);
    case AllDrivesColumn::Model:
    case AllDrivesColumn::Kind:
    case AllDrivesColumn::Count:
        break;
    }
    return 0; // sorted by their text
}

QString AllDrivesRow::sentence() const {
    QStringList parts{disk == u'?' ? QStringLiteral("A drive the report cannot line up") : disk};
    if (!model.isEmpty()) {
        parts << model;
    }
    parts << shared::verdictWord(verdict);
    parts << (temperature ? QStringLiteral("%1 degrees").arg(*temperature)
                          : QStringLiteral("temperature unknown"));
    parts << (leadingNumber(health) ? QStringLiteral("health %1 percent").arg(health)
                                    : QStringLiteral("health unknown"));
    return parts.join(QStringLiteral(", "));
}

QList<AllDrivesRow> allDrivesRows(const DriveModel& model) {
    QList<AllDrivesRow> rows;
    rows.reserve(model.size());
    for (const ScannedDrive& drive : model.drives()) {
        AllDrivesRow row;
        row.index = drive.index;
        row.verdict = drive.verdict;
        row.lamp = verdictLampColour(drive.verdict);
        if (drive.identified) {
            row.disk = QStringLiteral("Disk ") + drive.identity.number;
            row.model = drive.identity.model;
            row.kind = kindWords(drive);
            row.temperature = drive.temperature;
            if (drive.temperature) {
                row.temperatureColour = LevelColour(*drive.temperature, LevelSense::Temperature);
            }
            row.health = drive.health;
            row.powerOn = drive.powerOn;
        } else {
            row.disk = QStringLiteral("?");
            row.kind = QStringLiteral("unknown");
        }
        rows << row;
    }
    return rows;
}

int drivesNeedingAttention(const QList<AllDrivesRow>& rows) {
    return int(std::count_if(rows.begin(), rows.end(), [](const AllDrivesRow& row) {
        return row.verdict == Verdict::Warning || row.verdict == Verdict::Critical;
    }));
}

QString allDrivesCaption(int needingAttention) {
    if (needingAttention <= 0) {
        return QStringLiteral("All Drives");
    }
    return needingAttention == 1
               ? QStringLiteral("All Drives (1 needs attention)")
               : QStringLiteral("All Drives (%1 need attention)").arg(needingAttention);
}

QColor attentionMarkColour(const DriveModel& model) {
    Verdict worst = Verdict::Good;
    for (const ScannedDrive& drive : model.drives()) {
        if (drive.verdict != Verdict::Unknown && severity(drive.verdict) > severity(worst)) {
            worst = drive.verdict;
        }
    }
    return worst == Verdict::Good ? QColor() : verdictLampColour(worst);
}

QString allDrivesHeader(AllDrivesColumn column) {
    switch (column) {
    case AllDrivesColumn::Verdict:
        return QStringLiteral("Verdict");
    case AllDrivesColumn::Disk:
        return QStringLiteral("Drive");
    case AllDrivesColumn::Model:
        return QStringLiteral("Model");
    case AllDrivesColumn::Kind:
        return QStringLiteral("Kind");
    case AllDrivesColumn::Temperature:
        return QStringLiteral("Temperature");
    case AllDrivesColumn::Health:
        return QStringLiteral("Health");
    case AllDrivesColumn::PowerOn:
        return QStringLiteral("Power-on time");
    case AllDrivesColumn::Count:
        break;
    }
    return {};
}

} // namespace korvanelight
