/*
 * Turns a list of FixtureDrive values into the two reports a test run needs: fixtureXml() writes
 * the drives' details and fixtureHtml() a table per drive with its health colour. Both take the
 * same list and keep its order, so a drive has the same position in each. A test changes only the
 * fields it cares about and leaves the rest at their defaults.
 */
#pragma once

// Reports in the shape Korvane writes them, built from a few values per drive, so that each
// test states only what it is about.

#include <QByteArray>
#include <QList>
#include <QString>

// The defaults describe a healthy SSD. Temperatures, performance and health are bare values,
// because the writers below add the units.
struct FixtureDrive {
    QString number = QStringLiteral("0");
    QString model = QStringLiteral("Fixture SSD 512GB");
    QString description = QStringLiteral("No problems found.");
    QString tip = QStringLiteral("No action needed.");
    // Six hex digits without "#", which fixtureHtml() adds. The colour appears only in the HTML,
    // so a test that depends on it needs both reports.
    QString colour = QStringLiteral("beffbe");
    QString current = QStringLiteral("41");
    QString maximum = QStringLiteral("52");
    QString performance = QStringLiteral("100");
    // Written in brackets after "Supported": "1" becomes "Supported [1]".
    QString dataSet = QStringLiteral("1");
    QString health = QStringLiteral("97");
    QString powerOn = QStringLiteral("1234 hours");
    QString estimated = QStringLiteral("about 2300 days");
    QString lifetime = QStringLiteral("12.3 TB");

    static FixtureDrive hardDisk() {
        FixtureDrive d;
        d.model = QStringLiteral("Fixture HDD 2TB");
        d.dataSet = QStringLiteral("0");
        d.current = QStringLiteral("36");
        d.maximum = QStringLiteral("48");
        d.lifetime = QStringLiteral("?");
        return d;
    }
    static FixtureDrive usbStick() {
        FixtureDrive d;
        d.model = QStringLiteral("Fixture USB Stick");
        d.description = QStringLiteral("This drive gives no SMART data.");
        d.tip = QStringLiteral("Nothing to check.");
        d.colour = QStringLiteral("d0d0d0");
        // The units are still added to an unknown value, so the report reads "? °C" or "? %".
        d.current = d.maximum = d.performance = d.health = QStringLiteral("?");
        d.dataSet = QStringLiteral("0");
        d.powerOn = d.estimated = d.lifetime = QStringLiteral("unknown");
        return d;
    }
};

// A null date, QString(), leaves the date element out; an empty but non-null one writes the
// element with nothing in it. An empty drive list still gives a complete document.
inline QByteArray fixtureXml(const QList<FixtureDrive>& drives,
                             const QString& date = QStringLiteral("2026-12-13 10:00:00")) {
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Korvane>\n");
    if (!date.isNull()) {
        xml += QStringLiteral("<Current_Date_And_Time>%1</Current_Date_And_Time>\n").arg(date);
    }
    // Both arguments are filled in by one arg() call, so a "%1" inside a value is left alone,
    // while the tag goes into both the opening and closing places.
    const auto field = [&xml](const char* tag, const QString& value) {
        xml += QStringLiteral("    <%1>%2</%1>\n").arg(QLatin1String(tag), value);
    };
    for (const FixtureDrive& d : drives) {
        xml += QStringLiteral("  <Hard_Disk>\n");
        field("Hard_Disk_Number", d.number);
        field("Hard_Disk_Model_ID", d.model);
        field("Description", d.description);
        field("Tip", d.tip);
        field("Current_Temperature", d.current + QStringLiteral(" \u00B0C"));
        field("Maximum_temperature_during_entire_lifespan", d.maximum + QStringLiteral(" \u00B0C"));
        field("Performance", d.performance + QStringLiteral(" %"));
        field("Data_Set_Management", QStringLiteral("Supported [%1]").arg(d.dataSet));
        field("Health", d.health + QStringLiteral(" %"));
        field("Power_on_time", d.powerOn);
        field("Estimated_remaining_lifetime", d.estimated);
        field("Lifetime_writes", d.lifetime);
        xml += QStringLiteral("  </Hard_Disk>\n");
    }
    xml += QStringLiteral("</Korvane>\n");
    // Matches the encoding declared in the first line, which matters for the degree sign.
    return xml.toUtf8();
}

inline QByteArray fixtureHtml(const QList<FixtureDrive>& drives) {
    QString html = QStringLiteral("<!DOCTYPE html>\n<html><body>\n");
    for (const FixtureDrive& d : drives) {
        html += QStringLiteral("<table>\n<tr><td>Model</td><td>%1</td></tr>\n").arg(d.model);
        // The colour sits on the health cell, as in "bgcolor=#beffbe>97 %". The last "%" has no
        // digit after it, so arg() leaves it as text.
        html += QStringLiteral("<tr><td>Health</td><td bgcolor=#%1>%2 %</td></tr>\n</table>\n")
                    .arg(d.colour, d.health);
    }
    html += QStringLiteral("</body></html>\n");
    return html.toUtf8();
}
