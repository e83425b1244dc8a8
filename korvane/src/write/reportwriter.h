// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "write/drivereport.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTextStream>

#include <span>

namespace korvane {

// One field of a drive's section: its XML tag, its label for people, and its value.
struct ReportField {
    const char* tag;
    const char* label;
    QString DriveReport::*value;
};

// Every field in the order a person reads them.
std::span<const ReportField> reportFields();

QString korvaneVersion();

// The XML report: one field per line, each drive's fields once, in report order, so that a
// reader matching lines by their tags finds every value. Well-formed XML all the same.
// readingsNotKept, when not empty, says why this run's readings could not be kept (the state
// directory full): the window tells its user, since the history no longer grows. Written to
// `out` as it is made: hundreds of drives' reports need not be held whole.
void writeXmlReport(QTextStream& out, const QList<DriveReport>& drives, const QString& time,
                    const QString& readingsNotKept = {});
// The same, held in memory.
QByteArray renderXmlReport(const QList<DriveReport>& drives, const QString& time,
                           const QString& readingsNotKept = {});

// Makes a value safe between tags (&, < and >) and keeps it on one line.
QString escapeMarkup(const QString& text);

} // namespace korvane
