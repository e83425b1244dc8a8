// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "alldrivesview.h"

#include <QHeaderView>
#include <QLayout>
#include <QPainter>
#include <QPixmap>
#include <QTabWidget>
#include <QTreeWidget>
#include <array>

namespace korvanelight {

namespace {
constexpr int columnCount = int(AllDrivesColumn::Count);
constexpr int indexRole = Qt::UserRole;
constexpr int sortRole = Qt::UserRole + 1;

// A round lamp in this colour with a thin outline, as on the Overview; an empty circle for none.
QIcon lampIcon(const QColor& colour) {
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Colours::Black, 1));
    painter.setBrush(colour.isValid() ? QBrush(colour) : QBrush(Qt::NoBrush));
    painter.drawEllipse(QRectF(1.5, 1.5, 11, 11));
    return QIcon(pixmap);
}

// The lamps of the three verdicts and of none, made once: a page of 256 drives shares four.
const QIcon& lampFor(const QColor& colour) {
    static const std::array<std::pair<QColor, QIcon>, 4> lamps{{
        {Colours::Lime, lampIcon(Colours::Lime)},
        {Colours::Yellow, lampIcon(Colours::Yellow)},
        {Colours::Red, lampIcon(Colours::Red)},
        {Colours::None, lampIcon(Colours::None)},
    }};
    for (const auto& [lampColour, icon] : lamps) {
        if (lampColour == colour) {
            return icon;
        }
    }
    return lamps.back().second;
}

// Sorts by the row's key where it has one (severity, numbers), by its text otherwise.
class DriveItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;

    bool operator<(const QTreeWidgetItem& other) const override {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        const double mine = data(column, sortRole).toDouble();
        const double theirs = other.data(column, sortRole).toDouble();
        if (mine != theirs) {
            return mine < theirs;
        }
        const int byText = text(column).localeAwareCompare(other.text(column));
        if (byText != 0) {
            return byText < 0;
        }
        // Equal cells keep report order, whichever way the column is sorted: the view asks
        // the other way round for a descending sort.
        const bool reportOrder = data(0, indexRole).toInt() < other.data(0, indexRole).toInt();
        const bool descending =
            treeWidget() && treeWidget()->header()->sortIndicatorOrder() == Qt::DescendingOrder;
        return descending ? !reportOrder : reportOrder;
    }
};

QTreeWidgetItem* itemFor(const AllDrivesRow& row) {
    auto* item = new DriveItem;
    const QString sentence = row.sentence();
    for (int column = 0; column < columnCount; ++column) {
        const auto which = AllDrivesColumn(column);
        item->setText(column, row.text(which));
        item->setData(column, sortRole, row.sortKey(which));
        item->setToolTip(column, sentence);
        item->setData(column, Qt::AccessibleTextRole,
                      column == 0
                          ? sentence
                          : allDrivesHeader(which) + QStringLiteral(": ") + row.text(which));
    }
    item->setData(0, indexRole, row.index);
    item->setIcon(int(AllDrivesColumn::Verdict), lampFor(row.lamp));
    if (row.temperatureColour.isValid()) {
        item->setIcon(int(AllDrivesColumn::Temperature), lampFor(row.temperatureColour));
    }
    return item;
}
} // namespace

AllDrivesView::AllDrivesView(QWidget& page, QTabWidget& pages, QObject* parent)
    : QObject(parent), page_(page), pages_(pages) {
    connect(&pages_, &QTabWidget::currentChanged, this, &AllDrivesView::pageOpened);
}

// Made when the page is first seen: a list and its header are among the costlier widgets, and a
// window that starts on its Overview, or waits in the tray, never needs it.
QTreeWidget& AllDrivesView::list() {
    if (list_) {
        return *list_;
    }
    list_ = new QTreeWidget(&page_);
    list_->setObjectName(QStringLiteral("AllDrivesList"));
    list_->setAccessibleName(QStringLiteral("All drives"));
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setAlternatingRowColors(true);
    page_.layout()->addWidget(list_);
    list_->setColumnCount(columnCount);
    QStringList headers;
    for (int column = 0; column < columnCount; ++column) {
        headers << allDrivesHeader(AllDrivesColumn(column));
    }
    list_->setHeaderLabels(headers);
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSortingEnabled(true);
    // Report order until the user sorts by a column.
    list_->sortByColumn(int(AllDrivesColumn::Disk), Qt::AscendingOrder);
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list_->header()->setStretchLastSection(true);

    connect(list_, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { emit driveChosen(indexOf(item)); });
    connect(list_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int column) {
        if (column == int(AllDrivesColumn::Disk)) {
            emit driveChosen(indexOf(item));
        }
    });
    return *list_;
}

void AllDrivesView::show(const DriveModel& model, int shownDrive) {
    shownDrive_ = shownDrive;
    rows_ = allDrivesRows(model);
    const int page = pages_.indexOf(&page_);
    pages_.setTabText(page, allDrivesCaption(drivesNeedingAttention(rows_)));
    // The rows are made when they can be seen: a window that starts, or waits in the tray, on
    // its Overview builds no list it does not show.
    filled_ = false;
    if (pages_.currentIndex() == page) {
        fill();
    }
}

void AllDrivesView::fill() {
    filled_ = true;
    QTreeWidget& list = this->list();
    const QTreeWidgetItem* current = list.currentItem();
    const int keep = current ? indexOf(current) : shownDrive_;
    const QList<AllDrivesRow>& rows = rows_;

    // Filled unsorted, then sorted once by the column and order the user chose.
    const int column = list.sortColumn();
    const Qt::SortOrder order = list.header()->sortIndicatorOrder();
    list.setUpdatesEnabled(false);
    list.setSortingEnabled(false);
    list.clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    for (const AllDrivesRow& row : rows) {
        items << itemFor(row);
    }
    list.addTopLevelItems(items);
    list.setSortingEnabled(true);
    list.sortByColumn(column, order);
    list.setUpdatesEnabled(true);
    makeCurrent(keep);
}

void AllDrivesView::setShownDrive(int index) {
    shownDrive_ = index;
}

void AllDrivesView::pageOpened(int page) {
    if (page == pages_.indexOf(&page_)) {
        if (!filled_) {
            fill();
        }
        makeCurrent(shownDrive_);
    }
}

void AllDrivesView::makeCurrent(int index) {
    if (!list_) {
        return;
    }
    for (int row = 0; row < list_->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = list_->topLevelItem(row);
        if (indexOf(item) == index) {
            list_->setCurrentItem(item);
            list_->scrollToItem(item);
            return;
        }
    }
}

int AllDrivesView::indexOf(const QTreeWidgetItem* item) {
    return item ? item->data(0, indexRole).toInt() : -1;
}

} // namespace korvanelight
