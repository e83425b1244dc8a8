// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A view for the refresh without a window: it records each thing it is asked to show.

#include "driverefresh.h"
#include "formharness.h"

#include <QStringList>

namespace korvanelight {

// Records each thing the refresh asks the window to show, one line each: the display and the
// window around it in one list, in the order asked.
class RecordingView : public RefreshDisplay, public RefreshWindow {
public:
    QStringList shown;

    void ClearValueDisplay() override { shown << QStringLiteral("clear"); }
    void UpdateStatusDisplay(const ReportData& reports, int drive, CycleKind kind) override {
        shown << QStringLiteral("drive %1 of %2%3")
                     .arg(reports.values.ModelIDBox.value(drive))
                     .arg(reports.values.ModelIDBox.size())
                     .arg(kind == CycleKind::StartUp ? QStringLiteral(" at start-up") : QString());
    }
    void RenderTrayTemperatureIcon(const ReportData& reports, const DriveModel&) override {
        shown << QStringLiteral("tray %1").arg(reports.values.CurrentTempBox.value(0));
    }
    void showStatusLine(const QString& line, bool trayHintToo) override {
        shown << (trayHintToo ? QStringLiteral("status and hint: ") : QStringLiteral("status: ")) +
                     line;
    }
    void enableSelfTest(bool enabled, const QString&) override {
        shown << (enabled ? QStringLiteral("self-test on") : QStringLiteral("self-test off"));
    }
    void showAlertInTray(const Alert& alert) override { shown << "tray message " + alert.summary; }
    void bringToFront() override { shown << QStringLiteral("front"); }
    QWidget* dialogParent() override { return nullptr; }
};

// A refresh started over the harness's scripts, shown through a recording view.
struct StartedRefresh {
    FormServices services;
    RecordingView view;
    DriveRefresh refresh;

    explicit StartedRefresh(FormHarness& harness)
        : services(harness.services()), refresh(services, view, view) {
        refresh.FormCreate();
    }
};

} // namespace korvanelight
