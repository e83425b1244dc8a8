// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's display step over any value lists and any drive index: it shows that drive, or
// stops with one of its errors (a list that is empty or does not line up with the drives, a
// text that is no integer). Anything else, a crash, undefined behaviour or a hang, is a fault,
// and so is a title that names another drive than the one asked for.
//
// Input: one entry per line. The entry's first byte picks the list (its value modulo one more
// than the number of lists; the last pick is the date), the rest is the value as UTF-8, with the
// byte 0x1e standing for a line end inside it. The input's length picks the drive index and the
// kind of cycle.

#include "apperror.h"
#include "reportvalues.h"
#include "statusdisplay.h"
#include "ui_form1.h"

#include <QApplication>
#include <QMainWindow>
#include <QRegularExpression>
#include <QSystemTrayIcon>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace korvanelight;

namespace {

// The form's controls as the window builds them, without the window's start-up.
struct DisplayWindow {
    QMainWindow window;
    Ui::TForm1 ui;
    QLabel* statusPanel = nullptr;
    QSystemTrayIcon* trayIcon = nullptr;
    StatusDisplay* display = nullptr;

    DisplayWindow() {
        ui.setupUi(&window);
        statusPanel = new QLabel(ui.StatusBar1);
        trayIcon = new QSystemTrayIcon(&window);
        display = new StatusDisplay(DisplayControls{ui, window, *statusPanel, *trayIcon});
    }
};

DisplayWindow* form = nullptr;

ReportData decode(const uint8_t* data, size_t size) {
    const size_t picks = diskValueListTable.size() + 1;
    ReportData reports;
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QByteArray& entry : input.split('\n')) {
        if (entry.isEmpty())
            continue;
        QByteArray bytes = entry.mid(1);
        bytes.replace('\x1e', '\n');
        const QString value = QString::fromUtf8(bytes);
        const size_t pick = static_cast<unsigned char>(entry[0]) % picks;
        if (pick == diskValueListTable.size())
            reports.LastUpdateText = value;
        else
            (reports.values.*diskValueListTable[pick].list).append(value);
    }
    return reports;
}

bool documentedError(const QString& message) {
    static const QRegularExpression emptyList(
        QStringLiteral("^List index \\(0\\) out of bounds: [A-Za-z]+Box is empty$"));
    static const QRegularExpression outOfStep(
        QStringLiteral("^[A-Za-z]+Box does not line up with the report's [0-9]+ drives: it holds "
                       "[0-9]+ entries, so drive [0-9]+'s value cannot be told$"));
    static const QRegularExpression notInteger(QStringLiteral("^\".*\" is an invalid integer$"),
                                               QRegularExpression::DotMatchesEverythingOption);
    return emptyList.match(message).hasMatch() || outOfStep.match(message).hasMatch() ||
           notInteger.match(message).hasMatch();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_display_step";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    form = new DisplayWindow;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ReportData reports = decode(data, size);
    const auto kind = size % 2 ? CycleKind::Refresh : CycleKind::StartUp;
    const int drives = reportDriveCount(reports.values);
    const int drive = drives > 0 ? int(size / 2 % size_t(drives)) : 0;
    try {
        form->display->ClearValueDisplay();
        form->display->UpdateStatusDisplay(reports, drive, kind);
        form->display->RenderTrayTemperatureIcon(reports, DriveModel(reports.values));
    } catch (const AppError& error) {
        if (!documentedError(error.message())) {
            std::fprintf(stderr, "undocumented error: %s\n", qPrintable(error.message()));
            std::abort();
        }
        return 0;
    }
    // Shown in full: the title names the drive asked for.
    const QString title = QStringLiteral("Disk Information - Disk: ") +
                          reports.values.DiskNumberBox.at(drive) + QStringLiteral(", ") +
                          reports.values.ModelIDBox.at(drive);
    if (form->window.windowTitle() != title) {
        std::fprintf(stderr, "window title \"%s\" is not drive %d's\n",
                     qPrintable(form->window.windowTitle()), drive);
        std::abort();
    }
    return 0;
}
