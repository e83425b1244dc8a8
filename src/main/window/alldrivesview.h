// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "alldrivesrows.h"
#include "drivemodel.h"

#include <QObject>
#include <optional>

class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace korvanelight {

// The All Drives page: one row per drive of the latest scan, sortable by any column, the tab
// saying how many drives need attention. Enter, a double-click or a click on a row's drive name
// asks for that drive on the Overview (driveChosen). The current row and the sort stay from one
// scan to the next; when the page opens, the drive the Overview shows is the current row. The
// list is filled while the page is open, or when it opens; the tab follows every scan.
class AllDrivesView : public QObject {
    Q_OBJECT
public:
    // page (laid out) is the page of pages that the list goes on.
    AllDrivesView(QWidget& page, QTabWidget& pages, QObject* parent = nullptr);

    // The list, made the first time it is asked for.
    QTreeWidget& list();

    // The rows of this scan; shownDrive is the drive on the Overview.
    void show(const DriveModel& model, int shownDrive);
    // The Overview shows this drive now (Previous, Next, a refresh): the current row when the page
    // opens next. While the page is open, the current row stays the user's.
    void setShownDrive(int index);

signals:
    void driveChosen(int index);

private:
    void pageOpened(int page);
    // The rows of the latest scan into the list, keeping its sort and current row.
    void fill();
    void makeCurrent(int index);
    // The report index of an item's drive.
    static int indexOf(const QTreeWidgetItem* item);

    QWidget& page_;
    QTreeWidget* list_ = nullptr;
    QTabWidget& pages_;
    int shownDrive_ = 0;
    QList<AllDrivesRow> rows_;
    // Whether the list holds rows_.
    bool filled_ = false;
};

} // namespace korvanelight
