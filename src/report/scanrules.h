// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "reportscanner.h"

#include <QByteArray>
#include <array>
#include <optional>

namespace korvanelight {

// Which of the two reports a rule walks.
enum class ReportFile { Xml, Html };

// One row of the scan table. Positions are byte positions in the raw line; the value starts
// `offset` bytes after the first occurrence of startMarker anywhere in the line, and is cut
// before the first endMarker inside the value.
struct ReportScanRule {
    const char* tag;
    ReportFile source;
    const char* startMarker;
    int offset;
    const char* endMarker;
    // The list that receives the value; nullptr for a rule of the whole report, whose value
    // replaces its text instead (the date: LastUpdateText).
    QStringList DiskValueLists::*target;
    QString ReportData::*text = nullptr;
};

// The rules, in the order they run.
extern const std::array<ReportScanRule, 20> reportScanRules;

// The value one rule cuts from one line, or nothing when the line does not hold the tag.
std::optional<QByteArray> cutRuleValue(const ReportScanRule& rule, const QByteArray& line);

} // namespace korvanelight
