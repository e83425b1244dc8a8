// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "write/htmlreport.h"

#include "judge/verdict.h"
#include "state/failurecounters.h"
#include "write/acceptancesection.h"
#include "write/driveexplanation.h"
#include "write/historycharts.h"
#include "write/reportwriter.h"
#include "write/selftestsection.h"

#include <QJsonArray>

namespace korvane {

namespace {

// Plain CSS only: no web font, nothing fetched, no script. At a phone's width the page does not
// scroll sideways: the overview's rows become cards, each cell with its heading; the wider
// tables scroll inside their own box; the charts shrink. Printed, every table shows whole.
const char style[] = R"(<style>
body { font-family: "DejaVu Sans", Verdana, sans-serif; color: #222; line-height: 1.4;
       max-width: 64em; margin: 1.5em auto; padding: 0 1em; }
h1 { margin-bottom: 0.2em; }
h2 { margin-top: 1.6em; border-bottom: 2px solid #ccc; padding-bottom: 0.2em; }
h3 { margin: 1.2em 0 0.4em; font-size: 1.05em; }
.made { color: #555; margin-top: 0; }
.wide { max-width: 100%; overflow-x: auto; }
table { border-collapse: collapse; margin: 0.4em 0 1em; }
th, td { border: 1px solid #bbb; padding: 0.25em 0.6em; text-align: left; vertical-align: top; }
th { background: #f2f2f2; font-weight: 600; }
table.details th { width: 15em; font-weight: normal; color: #444; background: none; }
td.number { text-align: right; font-variant-numeric: tabular-nums; }
table.smart td.number { white-space: nowrap; }
table.smart td.meaning { min-width: 10em; color: #444; }
tr.counts td { background: #fff6d0; font-weight: 600; }
.verdict { padding: 0.5em 0.8em; border: 1px solid #aaa; border-radius: 4px; }
ul { margin: 0.3em 0 0.8em; padding-left: 1.4em; }
li, p, table.details td { overflow-wrap: anywhere; }
table.overview td { overflow-wrap: break-word; }
.none { color: #666; font-style: italic; }
.charts { display: flex; flex-wrap: wrap; gap: 0.5em 2em; }
.chart { max-width: 100%; height: auto; }
.chart text { font-size: 11px; fill: #333; }
.chart .unit { font-size: 12px; font-weight: 600; }
.chart .band { font-size: 10px; fill: #444; font-style: italic; }
.chart .grid { stroke: #ddd; stroke-width: 1; }
.chart .axes { fill: none; stroke: #888; }
.chart .range { fill: #6baed6; fill-opacity: 0.35; stroke: none; }
.chart .line { fill: none; stroke: #08519c; stroke-width: 1.5; }
.chart .dot { fill: #08519c; }
.chart .span { stroke: #08519c; stroke-width: 1.5; }
@media screen and (max-width: 40em) {
  body { margin: 0.8em auto; padding: 0 0.6em; }
  table.overview, table.overview tbody, table.overview tr, table.overview td { display: block; }
  table.overview { border: none; }
  table.overview tr:first-child { display: none; }
  table.overview tr { border: 1px solid #bbb; margin-bottom: 0.6em; }
  table.overview td { border: none; border-top: 1px solid #ddd; }
  table.overview td:first-child { border-top: none; font-weight: 600; }
  table.overview td::before { font-weight: 600; color: #444; }
  table.overview td:nth-child(1)::before { content: "Disk "; }
  table.overview td:nth-child(2)::before { content: "Model: "; }
  table.overview td:nth-child(3)::before { content: "Device: "; }
  table.overview td:nth-child(4)::before { content: "Kind: "; }
  table.overview td:nth-child(5)::before { content: "Temperature: "; }
  table.overview td:nth-child(6)::before { content: "Health: "; }
  table.overview td:nth-child(7)::before { content: "Verdict: "; }
  table.details th { width: auto; }
}
@media print {
  body { max-width: none; margin: 0; }
  section { break-before: page; }
  a { color: inherit; text-decoration: none; }
  .wide { overflow: visible; }
}
</style>
)";

// Text that is not this file's own literal, such as a model name, a finding or a string from
// smartctl, passes through here before it joins the markup. A new cell or paragraph that shows
// such text has to do the same, since arg() and += insert it as it stands.
QString esc(const QString& text) {
    return escapeMarkup(text);
}

// The verdict in words: "Warning: back up your data ...". The colour beside it says the same,
// but not to everyone: the word is always there. A drive known only by its report values has
// its verdict in its colour.
QString verdictText(const HtmlDrive& drive) {
    // A judged drive's own assessment decides alone: if it yields no verdict, the colour is not
    // tried in its place.
    const std::optional<Verdict> verdict =
        drive.judged ? drive.judged->assessment.verdict() : verdictOfColour(drive.report.colour);
    // With no verdict from either source the tip stands alone, with no word and colon before it.
    if (!verdict)
        return drive.report.tip;
    // The result is plain text, so both callers escape it. Both strings go into one arg() call,
    // which fills the places in a single pass: a "%2" inside the tip would stay as it is.
    return QStringLiteral("%1: %2").arg(verdictCapitalised(*verdict), drive.report.tip);
}

// A table's header row: each cell heads its column.
QString headerRow(std::initializer_list<const char*> headings) {
    // The headings are literals and go in unescaped. In the overview this row has to be the
    // table's first, because the narrow-screen style hides tr:first-child and puts each heading in
    // front of its cell instead.
    QString html = QStringLiteral("<tr>");
    for (const char* heading : headings)
        html += QStringLiteral("<th scope=\"col\">%1</th>").arg(QLatin1String(heading));
    return html + QStringLiteral("</tr>\n");
}

// A drive's section is written into one string, each part appended in place: its history is the
// most of it, and a part built apart is copied again at each level.
void appendList(QString& html, const QStringList& items, const QString& none) {
    // Returns before the list is opened, so an empty one leaves a single sentence and no empty ul
    // element. The sentence is escaped here, so callers pass it as plain text, like the items.
    if (items.isEmpty()) {
        html += QStringLiteral("<p class=\"none\">%1</p>\n").arg(esc(none));
        return;
    }
    html += QLatin1String("<ul>\n");
    for (const QString& item : items) {
        // Appended in three steps, since arg() would first build the whole item as a string of its
        // own.
        html += QLatin1String("<li>");
        html += esc(item);
        html += QLatin1String("</li>\n");
    }
    html += QLatin1String("</ul>\n");
}

// The JSON type picks the form of the cell. A number is set to the right, rounded to a whole one
// and written out without an exponent: 36.6 becomes "37", and 5e12 becomes "5000000000000".
QString cell(const QJsonValue& value) {
    if (value.isDouble())
        return QStringLiteral("<td class=\"number\">%1</td>")
            .arg(QString::number(value.toDouble(), 'f', 0));
    // Has to be tested before the last line, where toString() would give an empty text for a bool.
    if (value.isBool())
        return QStringLiteral("<td>%1</td>").arg(value.toBool() ? "yes" : "no");
    if (value.isArray()) {
        // The elements are read as numbers, so [31, 35] becomes "31, 35"; one that is not a number
        // would show as 0.
        QStringList parts;
        for (const QJsonValue& v : value.toArray())
            parts.append(QString::number(v.toDouble(), 'f', 0));
        return QStringLiteral("<td>%1</td>").arg(parts.join(QLatin1String(", ")));
    }
    // Strings end here, and so do null, a missing key and an object, for which toString() is
    // empty. Callers can therefore pass row.value(...) without checking that the key exists: the
    // cell stays empty and the columns keep their places.
    return QStringLiteral("<td>%1</td>").arg(esc(value.toString()));
}

// What a value the verdict can rest on is, in one line; an empty cell for the others.
QString meaningCell(const QString& meaning) {
    return QStringLiteral("<td class=\"meaning\">%1</td>").arg(esc(meaning));
}

// An ATA attribute's line: the counter it feeds, the temperature, or the drive's own threshold.
QString ataMeaning(const QJsonObject& row) {
    const int id = row.value(QLatin1String("id")).toInt();
    // The counter's text comes first: an attribute that feeds a counter is explained by it even
    // when it also has a threshold above zero.
    if (const QString meaning = ataAttributeMeaning(id); !meaning.isEmpty())
        return meaning;
    if (id == 190 || id == 194)
        return QStringLiteral("The drive's temperature now, in \u00B0C; too hot, it wears faster.");
    // A missing threshold reads as 0, the same as one the drive gives as 0; neither gets the
    // sentence about the threshold, and the cell stays empty.
    const int threshold = row.value(QLatin1String("thresh")).toInt();
    if (threshold > 0)
        return QStringLiteral("The drive's own score for this value; at or below its threshold "
                              "the drive expects to fail.");
    return {};
}

// Opens the row only; the caller adds the closing tag after its last cell. The class gives the row
// its background and bold text in the style sheet.
QString markRow(bool counts) {
    return counts ? QStringLiteral("<tr class=\"counts\">") : QStringLiteral("<tr>");
}

// Both cases give a cell, so a row that does not count still has as many columns as the header.
QString countsCell(bool counts) {
    return counts ? QStringLiteral("<td>%1</td>").arg(QLatin1String(countsTowardsVerdict))
                  : QStringLiteral("<td></td>");
}

QString ataTable(const JudgedDrive& drive) {
    // A key missing at any step gives an empty object or array, so a drive without ATA attributes
    // ends with no rows and needs no check of its own.
    const QJsonArray rows = drive.reading.smartctl.value(QLatin1String("ata_smart_attributes"))
                                .toObject()
                                .value(QLatin1String("table"))
                                .toArray();
    // The empty string matters to appendDriveSection, which joins the three tables and leaves out
    // the heading when nothing came of them.
    if (rows.isEmpty())
        return {};
    // Worked out once for the table; each row then only looks up its id. The same answer sets the
    // row's mark and its last cell, so the two cannot disagree.
    const QSet<int> counting = countingAttributes(drive);
    QString html = QStringLiteral("<table class=\"smart\">\n") +
                   headerRow({"ID", "Name", "What it is", "Normalized", "Worst", "Threshold", "Raw",
                              "Verdict"});
    for (const QJsonValue& value : rows) {
        const QJsonObject row = value.toObject();
        const bool counts = counting.contains(row.value(QLatin1String("id")).toInt());
        // The raw column shows smartctl's text for the raw value, not the number beside it in the
        // JSON. A text such as "31 (Min/Max 20/45)" therefore stays whole, and as a string it is
        // escaped and set to the left.
        html += markRow(counts) + cell(row.value(QLatin1String("id"))) +
                cell(row.value(QLatin1String("name"))) + meaningCell(ataMeaning(row)) +
                cell(row.value(QLatin1String("value"))) + cell(row.value(QLatin1String("worst"))) +
                cell(row.value(QLatin1String("thresh"))) +
                cell(row.value(QLatin1String("raw")).toObject().value(QLatin1String("string"))) +
                countsCell(counts) + QStringLiteral("</tr>\n");
    }
    return html + QStringLiteral("</table>\n");
}

// What an NVMe health log field the verdict can rest on is; empty for the others.
QString nvmeMeaning(const QString& key) {
    // The first three take their words from counterMeaning(), as the grown defects of scsiTable
    // do, so a counter is described in one place. Having a meaning does not make a field count:
    // the temperature is explained here, but nvmeFieldCounts never marks it.
    if (key == QLatin1String("available_spare"))
        return counterMeaning(FailureCounter::SpareLeft);
    if (key == QLatin1String("percentage_used"))
        return counterMeaning(FailureCounter::UsedEndurance);
    if (key == QLatin1String("media_errors"))
        return counterMeaning(FailureCounter::MediaErrors);
    if (key == QLatin1String("critical_warning"))
        return QStringLiteral("Warnings the drive raises itself (spare low, too hot, read-only); "
                              "0 is none.");
    if (key == QLatin1String("warning_temp_time"))
        return QStringLiteral("Minutes the drive spent above its warning temperature.");
    if (key == QLatin1String("critical_comp_time"))
        return QStringLiteral("Minutes the drive spent above its critical temperature.");
    if (key == QLatin1String("temperature"))
        return QStringLiteral("The drive's temperature now; too hot, it wears faster.");
    return {};
}

// The NVMe health log's fields that count towards the verdict when not at their best.
bool nvmeFieldCounts(const QString& key, const QJsonValue& value, const JudgedDrive& drive) {
    // Three of the fields are judged by the drive's counters, not by the JSON value passed in, so
    // that the mark follows counterCounts(). The counters are worked out on each call, that is
    // once per row of nvmeTable.
    const CounterValues counters = failureCounters(drive.data, drive.assessment);
    auto counts = [&counters](FailureCounter c) {
        // A counter the drive did not give is empty and does not count; it is not taken as 0,
        // which for the spare left would be the worst value.
        const std::optional<double> v = counters[size_t(c)];
        return v && counterCounts(c, *v);
    };
    if (key == QLatin1String("available_spare"))
        return counts(FailureCounter::SpareLeft);
    if (key == QLatin1String("percentage_used"))
        return counts(FailureCounter::UsedEndurance);
    if (key == QLatin1String("media_errors"))
        return counts(FailureCounter::MediaErrors);
    // These have no counter here, so a value above zero is enough: 12 minutes over the warning
    // temperature mark the row, 0 do not. A value that is not a number reads as 0 and leaves the
    // row unmarked.
    return (key == QLatin1String("critical_warning") || key == QLatin1String("warning_temp_time") ||
            key == QLatin1String("critical_comp_time")) &&
           value.toDouble() > 0;
}

QString nvmeTable(const JudgedDrive& drive) {
    const QJsonObject log =
        drive.reading.smartctl.value(QLatin1String("nvme_smart_health_information_log")).toObject();
    // A drive without this log gives an empty object here, and so no table.
    if (log.isEmpty())
        return {};
    QString html = QStringLiteral("<table class=\"smart\">\n") +
                   headerRow({"NVMe health log", "What it is", "Value", "Verdict"});
    // Every field of the log gets a row, with or without a meaning. QJsonObject keeps its keys
    // sorted, so the rows come in alphabetical order and not in the order smartctl wrote them.
    for (auto it = log.constBegin(); it != log.constEnd(); ++it) {
        // The lookups need the key as smartctl spells it. The underscores are replaced further
        // down in a copy made for display, where "media_errors" becomes "media errors".
        const bool counts = nvmeFieldCounts(it.key(), it.value(), drive);
        html += markRow(counts) +
                QStringLiteral("<td>%1</td>").arg(esc(QString(it.key()).replace('_', ' '))) +
                meaningCell(nvmeMeaning(it.key())) + cell(it.value()) + countsCell(counts) +
                QStringLiteral("</tr>\n");
    }
    return html + QStringLiteral("</table>\n");
}

QString scsiTable(const JudgedDrive& drive) {
    const QJsonObject& json = drive.reading.smartctl;
    const QJsonObject log = json.value(QLatin1String("scsi_error_counter_log")).toObject();
    // Kept as a JSON value so that a missing list can be told from a count of 0: the first gives
    // no row, the second a row that shows 0.
    const QJsonValue defects = json.value(QLatin1String("scsi_grown_defect_list"));
    // Either of the two is enough for a table, so a drive that gives only its grown defects still
    // shows them.
    if (log.isEmpty() && defects.isUndefined())
        return {};
    QString html = QStringLiteral("<table class=\"smart\">\n") +
                   headerRow({"Error counter log", "What it is", "Corrected", "Uncorrected",
                              "Gigabytes processed", "Verdict"});
    // Each page counts both the errors the drive put right and those it could not; only the
    // second count towards the verdict.
    const std::pair<const char*, const char*> pages[] = {
        {"read", "Errors in reading: those the drive put right itself, and those it could not."},
        {"write", "Errors in writing: those the drive put right itself, and those it could not."},
        {"verify", "Errors in the drive's own checks of what it holds: those it put right itself, "
                   "and those it could not."}};
    // The rows follow the order of the array, not that of the JSON, and a page the drive does not
    // give is skipped.
    for (const auto& [page, meaning] : pages) {
        const QJsonObject row = log.value(QLatin1String(page)).toObject();
        if (row.isEmpty())
            continue;
        // When the page lacks this total, the value is undefined: it reads as 0 for the mark, but
        // its cell stays empty instead of claiming 0 errors.
        const QJsonValue uncorrected = row.value(QLatin1String("total_uncorrected_errors"));
        const bool counts = uncorrected.toDouble() > 0;
        html += markRow(counts) + QStringLiteral("<td>%1</td>").arg(QLatin1String(page)) +
                meaningCell(QString::fromUtf8(meaning)) +
                cell(row.value(QLatin1String("total_errors_corrected"))) + cell(uncorrected) +
                cell(row.value(QLatin1String("gigabytes_processed"))) + countsCell(counts) +
                QStringLiteral("</tr>\n");
    }
    if (!defects.isUndefined()) {
        // The JSON decides only whether the row is there; the number comes from the parsed data.
        // If that has none, the cell shows "?" and the row is not marked.
        const std::optional<double> count = drive.data.scsiGrownDefects;
        const bool counts = count && *count > 0;
        // The count stands under "Uncorrected". The empty cells on both sides fill "Corrected" and
        // "Gigabytes processed", which a defect list does not have, and keep the row at six
        // columns.
        html += markRow(counts) + QStringLiteral("<td>grown defects</td>") +
                meaningCell(counterMeaning(FailureCounter::GrownDefects)) +
                QStringLiteral("<td></td>") +
                cell(count ? QJsonValue(*count) : QJsonValue(QStringLiteral("?"))) +
                QStringLiteral("<td></td>") + countsCell(counts) + QStringLiteral("</tr>\n");
    }
    return html + QStringLiteral("</table>\n");
}

QString overviewRow(const HtmlDrive& drive) {
    const DriveReport& r = drive.report;
    // The window takes each drive's colour from this line's health cell: one per drive, in
    // report order.
    // The device and serial tell two drives of one model apart.
    const QString device =
        r.serial.isEmpty() ? r.device : QStringLiteral("%1, serial %2").arg(r.device, r.serial);
    // The number is filled in first, in both places of %1, and the seven texts then go in
    // together. One call with several arguments replaces in a single pass, so a model name with
    // "%3" in it is not taken for a place to fill. The pieces make one line of output, with its
    // only literal line break after the row.
    return QStringLiteral("<tr><td><a href=\"#disk%1\">%1</a></td><td>%2</td><td>%3</td>"
                          "<td>%4</td><td>%5</td><td bgcolor=#%6>%7</td>"
                          "<td style=\"background: #%6\">%8</td></tr>\n")
        .arg(r.number)
        .arg(esc(r.model), esc(device), esc(r.kind), esc(r.currentTemperature), r.colour,
             esc(r.health), esc(verdictText(drive)));
}

QString detailsTable(const DriveReport& r) {
    QString html = QStringLiteral("<table class=\"details\">\n");
    // The labels, their order and the members they show all come from reportFields(), so a field
    // added there appears here by itself. Only the fields compared below by their member pointer
    // are treated differently.
    for (const ReportField& field : reportFields()) {
        // People read "Yes", "No" or "unknown"; the bracketed number is for the window's XML.
        QString value = field.value != &DriveReport::dataSet ? r.*field.value
                        : !r.solidState                      ? QStringLiteral("unknown")
                        : *r.solidState                      ? QStringLiteral("Yes")
                                                             : QStringLiteral("No");
        // The bracketed mark at the end of these is the window's too.
        if (field.value == &DriveReport::selfTest || field.value == &DriveReport::deviceClass) {
            // Cuts only when the text ends in "]", and from the last " [": "Passed [1]" becomes
            // "Passed", and "a [b] [2]" becomes "a [b]". A bracket in the middle of the text
            // stays.
            if (const qsizetype mark = value.lastIndexOf(QLatin1String(" ["));
                mark >= 0 && value.endsWith(QLatin1Char(']')))
                value.truncate(mark);
        }
        html += QStringLiteral("<tr>\n<th scope=\"row\">%1</th>\n<td>%2</td>\n</tr>\n")
                    .arg(QLatin1String(field.label), esc(value));
    }
    return html + QStringLiteral("</table>\n");
}

// Needs a judged drive: the assessment is read without a test, and appendDriveSection calls this
// only inside its own check. Each early return leaves the heading with one sentence that says why
// there is nothing to draw.
void appendHistorySection(QString& html, const HtmlDrive& drive, const DriveHistory& history,
                          qint64 now) {
    html += QLatin1String("<h3>History</h3>\n");
    // A history holds health readings: a drive that gives none never has one.
    if (!drive.judged->assessment.health) {
        html += QLatin1String("<p class=\"none\">No history: Korvane keeps one of the readings "
                              "a drive gives, and this drive gives none.</p>\n");
        return;
    }
    if (history.points().isEmpty()) {
        html += QLatin1String("<p class=\"none\">No history yet: Korvane keeps one from "
                              "this drive's next reading on.</p>\n");
        return;
    }
    html += QLatin1String("<div class=\"charts\">\n");
    // The temperature is drawn twice, over the short span in which every reading is kept and over
    // the longer hourly one; health is drawn over the long span only. All three end at `now`, not
    // at the last reading, so a drive not read for a while shows a gap at the right.
    appendTemperatureChart(html, history, now - DriveHistory::everyReadingFor, now);
    appendTemperatureChart(html, history, now - DriveHistory::hourlyFor, now);
    appendHealthChart(html, history, now - DriveHistory::hourlyFor, now);
    html += QLatin1String("</div>\n<h3>Counter changes</h3>\n");
    const DriveKind kind = drive.judged ? drive.judged->assessment.kind : DriveKind::Unknown;
    // An empty list of changes is a result too, and gets its own sentence.
    appendList(html, counterChanges(history, kind),
               QStringLiteral("No counter changed in the history kept."));
}

void appendDriveSection(QString& html, const HtmlDrive& drive, qint64 now) {
    const DriveReport& r = drive.report;
    // The id is what the overview's "#disk" links point to, so both have to use the report's
    // number.
    html += QStringLiteral("<section id=\"disk%1\">\n<h2>Disk %1: %2</h2>\n")
                .arg(r.number)
                .arg(esc(r.model));
    html += QStringLiteral("<p class=\"verdict\" style=\"background: #%1\">%2</p>\n")
                .arg(r.colour, esc(verdictText(drive)));
    html += QLatin1String("<h3>Why</h3>\n");
    // The history is fetched once and shared by the signals, the self-test section and the charts.
    // It is a local, so it is gone before the next drive's section begins. The test is needed
    // because calling an empty std::function throws.
    const DriveHistory history = drive.history ? drive.history() : DriveHistory();
    if (drive.judged) {
        appendList(html, drive.judged->assessment.findings, QStringLiteral("No problems found."));
        html += QLatin1String("<h3>Readings behind the verdict</h3>\n");
        // An empty list means two different things: with a health value nothing is wrong, without
        // one there was nothing to judge. The sentence shown has to keep them apart.
        appendList(html, verdictSignals(*drive.judged, history),
                   drive.judged->assessment.health
                       ? QStringLiteral("No failure counter above zero, no wear.")
                       : QStringLiteral("None: the drive gave no readings to judge."));
    } else {
        // Without an assessment there are no findings to list, so the report's own description
        // gives the reason.
        html += QStringLiteral("<p>%1</p>\n").arg(esc(r.description));
    }
    if (drive.judged) {
        // All three are asked whatever the drive's kind, since each returns an empty string when
        // its part of the smartctl output is missing.
        const QString smart =
            ataTable(*drive.judged) + nvmeTable(*drive.judged) + scsiTable(*drive.judged);
        // The tables are built before their heading, because only then is it known whether there
        // is anything to put under it.
        if (!smart.isEmpty()) {
            html += QLatin1String("<h3>SMART data</h3>\n<div class=\"wide\">\n");
            html += smart;
            html += QLatin1String("</div>\n");
        }
        html += selfTestSection(*drive.judged, history);
        html += acceptanceSection(*drive.judged);
        appendHistorySection(html, drive, history, now);
    }
    // Outside the check above: the details need only the report values, so a drive that was not
    // judged has them as well.
    html += QLatin1String("<h3>Details</h3>\n<div class=\"wide\">\n");
    html += detailsTable(r);
    html += QLatin1String("</div>\n</section>\n");
}

} // namespace

// `time` is only shown, as text; `now` is what the charts and their spans are reckoned from.
void writeHtmlReport(QTextStream& out, const QList<HtmlDrive>& drives, const QString& time,
                     qint64 now) {
    QString html = QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n"
                                  "<meta charset=\"utf-8\">\n"
                                  "<meta name=\"viewport\" content=\"width=device-width\">\n"
                                  "<title>Korvane drive report</title>\n");
    html += QLatin1String(style);
    html += QStringLiteral("</head>\n<body>\n<h1>Drive report</h1>\n"
                           "<p class=\"made\">Made %1 by Korvane %2.</p>\n")
                .arg(esc(time), esc(korvaneVersion()));
    // The page stays complete without drives: the loop over the sections below writes nothing and
    // the closing tags still follow.
    if (drives.isEmpty())
        html += QStringLiteral("<p>No drive was found.</p>\n");
    else {
        // The order of these columns is held in three places: here, in the cells of overviewRow
        // and in the nth-child rules of the style sheet. A column added or moved in one has to
        // change in all of them.
        html += QStringLiteral("<h2>All drives</h2>\n<div class=\"wide\">\n"
                               "<table class=\"overview\">\n") +
                headerRow({"Disk", "Model", "Device", "Kind", "Temperature", "Health", "Verdict"});
        // These rows need only the report values and the verdict, so no history is read while the
        // overview is made.
        for (const HtmlDrive& drive : drives)
            html += overviewRow(drive);
        html += QStringLiteral("</table>\n</div>\n");
    }
    out << html;
    // Each section goes out as soon as it is made: with 90 days of history a drive's section is
    // about 23,000 characters (its charts and counter changes most of it), and a page of
    // hundreds of drives held whole would be the largest thing a run holds. The one string is
    // built in the room the last section left.
    QString section;
    // 24 * 1024 is 24,576 characters, a little above the usual size given above. A longer section
    // still fits, since the string grows, and the larger room then serves the sections after it.
    section.reserve(24 * 1024);
    for (const HtmlDrive& drive : drives) {
        section.resize(0); // keeps its room
        appendDriveSection(section, drive, now);
        out << section;
    }
    out << QLatin1String("</body>\n</html>\n");
}

QByteArray renderHtmlReport(const QList<HtmlDrive>& drives, const QString& time, qint64 now) {
    QByteArray page;
    QTextStream out(&page);
    writeHtmlReport(out, drives, time, now);
    // The stream holds back text in a buffer of its own, so without this the end of the page could
    // be missing from the bytes returned.
    out.flush();
    return page;
}

} // namespace korvane
