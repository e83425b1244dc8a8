// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "write/reportwriter.h"

#include "common/sharedfacts.h"

#include <QTextStream>

#include <algorithm>

namespace korvane {

namespace {

// The XML tags in the order a person reads them. The window finds its values by the tags
// Hard_Disk_Model_ID, Hard_Disk_Number, Description, Tip, Current_Temperature,
// Maximum_temperature_during_entire_lifespan, Temperature_Limit, Performance,
// Data_Set_Management, Health, Power_on_time, Estimated_remaining_lifetime, Lifetime_writes,
// Self_Test, Self_Test_Drive, Last_Self_Test and Device_Class;
// no other tag may contain one of these as "<Name>".
const ReportField fields[] = {
    {"Hard_Disk_Model_ID", "Model", &DriveReport::model},
    {"Device", "Device", &DriveReport::device},
    {"Serial_Number", "Serial number", &DriveReport::serial},
    {"Firmware_Revision", "Firmware", &DriveReport::firmware},
    {"Capacity", "Capacity", &DriveReport::capacity},
    {"Interface", "Interface", &DriveReport::interface},
    {"Drive_Kind", "Kind", &DriveReport::kind},
    {"Device_Class", "Type of device", &DriveReport::deviceClass},
    {"Health", "Health", &DriveReport::health},
    {"Performance", "Performance", &DriveReport::performance},
    {"Current_Temperature", "Current temperature", &DriveReport::currentTemperature},
    {"Maximum_temperature_during_entire_lifespan", "Highest temperature",
     &DriveReport::highestTemperature},
    {"Temperature_Limit", "Temperature limit", &DriveReport::temperatureLimit},
    {"Data_Set_Management", "Solid-state", &DriveReport::dataSet},
    {"Power_on_time", "Power-on time", &DriveReport::powerOnTime},
    {"Estimated_remaining_lifetime", "Estimated remaining lifetime",
     &DriveReport::remainingLifetime},
    {"Lifetime_writes", "Lifetime writes", &DriveReport::lifetimeWrites},
    {"Description", "Description", &DriveReport::description},
    {"Tip", "Tip", &DriveReport::tip},
    {"Reading_Time", "Read at", &DriveReport::readingTime},
    {"Self_Test", "Self-test", &DriveReport::selfTest},
};

} // namespace

std::span<const ReportField> reportFields() {
    return fields;
}

QString korvaneVersion() {
    return QStringLiteral(KORVANE_VERSION);
}

// Only what element content needs: the window shows the text as it stands, so "drive's" has
// to stay "drive's".
QString escapeMarkup(const QString& text) {
    // Nearly every value needs no change: it is handed back as it is, without a copy.
    const auto changed = [](QChar c) {
        const char16_t u = c.unicode();
        return u < 0x20 || u == '&' || u == '<' || u == '>' || u == 0x7f || u == 0xfffe ||
               u == 0xffff || QChar::isSurrogate(u);
    };
    if (std::none_of(text.cbegin(), text.cend(), changed))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A surrogate without its partner has no UTF-8 form: it would be written as "?", and
        // the report would no longer say what Korvane holds. It becomes the replacement
        // character, as any reader shows an invalid character.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out += c;
            out += text.at(++i);
            continue;
        }
        if (c.isSurrogate()) {
            out += QChar(QChar::ReplacementCharacter);
            continue;
        }
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        default:
            // Line ends would split a value across lines; other control characters are not
            // allowed in XML at all.
            if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.unicode() == 0xfffe ||
                c.unicode() == 0xffff)
                out += QLatin1Char(' ');
            else
                out += c;
        }
    }
    return out;
}

void writeXmlReport(QTextStream& out, const QList<DriveReport>& drives, const QString& time,
                    const QString& readingsNotKept) {
    out << QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    out << QLatin1String("<Korvane_Report>\n");
    out << QStringLiteral("  <Current_Date_And_Time>%1</Current_Date_And_Time>\n")
               .arg(escapeMarkup(time));
    out << QStringLiteral("  <Korvane_Version>%1</Korvane_Version>\n")
               .arg(escapeMarkup(korvaneVersion()));
    out << QStringLiteral("  <Number_Of_Disks>%1</Number_Of_Disks>\n").arg(drives.size());
    if (!readingsNotKept.isEmpty())
        out << QStringLiteral("  %1%2</%3\n")
                   .arg(shared::readingsNotKeptTag, escapeMarkup(readingsNotKept),
                        shared::readingsNotKeptTag.sliced(1));
    for (const DriveReport& drive : drives) {
        out << QLatin1String("  <Disk>\n");
        out << QStringLiteral("    <Hard_Disk_Number>%1</Hard_Disk_Number>\n").arg(drive.number);
        for (const ReportField& field : fields) {
            out << QStringLiteral("    <%1>%2</%1>\n")
                       .arg(QLatin1String(field.tag), escapeMarkup(drive.*field.value));
        }
        // For the window only: what it hands back to Korvane -selftest.
        out << QStringLiteral("    <Self_Test_Drive>%1</Self_Test_Drive>\n")
                   .arg(escapeMarkup(drive.selfTestDrive));
        // For the window too: it tells the user once when this changes.
        out << QStringLiteral("    <Last_Self_Test>%1</Last_Self_Test>\n")
                   .arg(escapeMarkup(drive.lastSelfTest));
        out << QLatin1String("  </Disk>\n");
    }
    out << QLatin1String("</Korvane_Report>\n");
}

QByteArray renderXmlReport(const QList<DriveReport>& drives, const QString& time,
                           const QString& readingsNotKept) {
    QByteArray xml;
    QTextStream out(&xml);
    writeXmlReport(out, drives, time, readingsNotKept);
    out.flush();
    return xml;
}

} // namespace korvane
