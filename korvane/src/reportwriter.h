#pragma once

#include "drivereport.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The XML report: one field per line, each drive's fields once, in report order, so that a
// reader matching lines by their tags finds every value. Well-formed XML all the same.
QByteArray renderXmlReport(const QList<DriveReport>& drives, const QString& time);

// The HTML report: a page with a table per drive. The first "<td bgcolor=#rrggbb>" cell of
// the page is the first drive's health colour, with no such cell before it.
QByteArray renderHtmlReport(const QList<DriveReport>& drives, const QString& time);

// Makes a value safe between tags (&, < and >) and keeps it on one line.
QString escapeMarkup(const QString& text);
