// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "acceptwarning.h"
#include "alertteller.h"
#include "driveonscreen.h"
#include "formservices.h"
#include "reentry.h"
#include "refreshwindow.h"
#include "reportsource.h"
#include "rootruns.h"
#include "selftestscheduler.h"

#include <QObject>
#include <memory>

class QTimer;

namespace korvanelight {

// One refresh from start to end, without a widget: at start-up and at each tick of the
// five-minute timer the report source renews the reports (Korvane's own runs through sudo, or
// the reports the system's timer writes as root: reportsource.h), the reports are read into the
// drive model and the drive on screen is shown again (DriveOnScreen). Each scan goes out as
// `scanned` to whoever listens: the alerts (AlertTeller), the self-tests started from the window
// (SelfTestScheduler), accepted warnings (AcceptWarning); the last two come back only through
// RootRuns, for Korvane run as root once and the drives read again. What may start while a
// refresh waits is written once, in reentry.h.
class DriveRefresh : public QObject, private RootRuns {
    Q_OBJECT
public:
    // services, display and window must outlive the refresh.
    DriveRefresh(FormServices& services, RefreshDisplay& display, RefreshWindow& window,
                 QObject* parent = nullptr);
    ~DriveRefresh() override;

    // Start-up: the report source's start (with Korvane's own runs: the password prompt and
    // Korvane's first run), the first drive, the timer. Cancel, an empty password or three
    // refused ones end the program, after the reports found on disk have been shown. Where the
    // system's reports can be trusted, they are read instead, and nothing is asked.
    void FormCreate();
    // One tick of the timer: the reports are renewed and the drives read again.
    void Timer1Timer();

    Reentry& rules() { return rules_; }
    DriveOnScreen& screen() { return *screen_; }
    SelfTestScheduler& selfTests() { return *selfTests_; }
    AcceptWarning& acceptWarning() { return *accept_; }
    // Decided once at start-up; Korvane's own runs until then.
    const ReportSource& source() const { return *source_; }

signals:
    // Every drive of the reports just read, before the drive on screen is shown again.
    void scanned(const DriveModel& drives);
    // What the reports just read say of Korvane's readings: why it could not keep them, or empty.
    void readingsKept(const QString& notKeptReason);
    // The scan's drive has been shown.
    void scanShown();
    void readings(ReadingsNews news, const QString& statusLine);

private:
    bool runAsRoot(const QString& reason,
                   const std::function<void(const QByteArray&)>& run) override;
    std::chrono::milliseconds untilReadable(std::chrono::milliseconds after) const override;
    void refreshNow() override { Timer1Timer(); }
    void sayUntilRead(const QString& line) override { screen_->sayUntilRead(line); }

    void startUp();
    void refresh();
    bool renewed(const ReportSource::Renewal& renewal);
    void readAndShow(CycleKind kind);

    FormServices& services_;
    Reentry rules_;
    std::unique_ptr<ReportSource> source_;
    QTimer* Timer1 = nullptr;
    DriveOnScreen* screen_ = nullptr;
    SelfTestScheduler* selfTests_ = nullptr;
    AcceptWarning* accept_ = nullptr;
};

} // namespace korvanelight
