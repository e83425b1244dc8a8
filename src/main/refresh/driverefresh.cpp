// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// One refresh, top-down: start-up, the timer's tick, the report source's renewal and its
// failures, the reports read and the drive shown, what goes out to the subscribers, and the
// runs as root besides the refresh's own.

#include "driverefresh.h"

#include "freedmemory.h"
#include "ownruns.h"
#include "systemreportsource.h"

#include <QEventLoop>
#include <QTimer>

namespace korvanelight {

namespace {
// Returns false when the program is ending meanwhile.
bool pauseWhileEventsFlow(std::chrono::milliseconds pause, const Reentry& rules) {
    QEventLoop wait;
    QTimer::singleShot(pause, &wait, &QEventLoop::quit);
    wait.exec(); // ends at once, too, when the application is asked to exit
    return !rules.ending();
}
} // namespace

DriveRefresh::DriveRefresh(FormServices& services, RefreshDisplay& display, RefreshWindow& window,
                           QObject* parent)
    : QObject(parent), services_(services), rules_(services, window),
      source_(std::make_unique<OwnRuns>(services)) {
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(services_.refreshInterval);
    connect(Timer1, &QTimer::timeout, this, &DriveRefresh::Timer1Timer);

    screen_ = new DriveOnScreen(display, window, rules_, this);
    auto* alerts = new AlertTeller(services_.notifier.get(), rules_, this);
    const CommandSeams seams{services_, display, window, rules_, *this};
    selfTests_ = new SelfTestScheduler(seams, this);
    accept_ = new AcceptWarning(seams, this);

    // The alerts first: what a scan tells comes before the display, whose errors concern the
    // drive on screen only.
    connect(this, &DriveRefresh::scanned, alerts, &AlertTeller::scanned);
    connect(this, &DriveRefresh::readingsKept, alerts, &AlertTeller::readingsKept);
    connect(this, &DriveRefresh::readings, alerts, &AlertTeller::readings);
    connect(selfTests_, &SelfTestScheduler::told, alerts, &AlertTeller::tell);
    connect(this, &DriveRefresh::scanned, selfTests_, &SelfTestScheduler::scanned);
    connect(this, &DriveRefresh::scanShown, selfTests_, &SelfTestScheduler::scanShown);
    connect(screen_, &DriveOnScreen::driveShown, selfTests_, &SelfTestScheduler::driveShown);
    connect(screen_, &DriveOnScreen::driveShown, accept_, &AcceptWarning::driveShown);

    if (services_.notifier) {
        services_.notifier->setChosenHandler(
            [this](const QString& slot) { screen_->showChosen(slot); });
        services_.notifier->setFallbackHandler(
            [&window](const Alert& alert) { window.showAlertInTray(alert); });
    }
}

DriveRefresh::~DriveRefresh() {
    if (services_.notifier) {
        services_.notifier->setChosenHandler({});
        services_.notifier->setFallbackHandler({});
    }
}

// --- Start-up ----------------------------------------------------------------------------

void DriveRefresh::FormCreate() {
    rules_.runHandler([this] { startUp(); });
}

void DriveRefresh::startUp() {
    // The window is not on screen before the prompt has been answered, so the cleared state may
    // come first: a password check that cannot even start sudo then leaves no readings.
    screen_->clear();
    if (std::unique_ptr<ReportSource> system = SystemReportSource::found(services_, rules_)) {
        source_ = std::move(system);
    }
    const bool read = renewed(source_->start());
    Timer1->start();
    if (read) {
        readAndShow(CycleKind::StartUp);
    }
}

// --- The timer's tick --------------------------------------------------------------------

void DriveRefresh::Timer1Timer() {
    if (!rules_.mayRefresh()) {
        return; // the next tick comes on the timer's usual beat (reentry.h)
    }
    const Reentry::Turn turn(rules_, Reentry::Run::Refresh);
    rules_.runHandler([this] { refresh(); });
}

void DriveRefresh::refresh() {
    // The pause gives the tool's files a moment to settle before they are read.
    const std::optional<std::chrono::milliseconds> pause = source_->settlePause();
    if (!renewed(source_->renew()) || (pause && !pauseWhileEventsFlow(*pause, rules_))) {
        return;
    }
    screen_->clear();
    readAndShow(CycleKind::Refresh);
}

// What the renewal came to: the result tells whether to read the reports. When there are none,
// the readings on screen stay as they are and the status bar and the tray hint say why.
bool DriveRefresh::renewed(const ReportSource::Renewal& renewal) {
    using Outcome = ReportSource::Renewal::Outcome;
    switch (renewal.outcome) {
    case Outcome::Renewed:
        screen_->keepLine({}, false);
        emit readings(ReadingsNews::Renewed, {});
        return true;
    case Outcome::Old:
        screen_->keepLine(source_->oldReadingsLine(), false);
        return true;
    case Outcome::NoPassword:
        // No tool runs then (sudo would only count one more failed attempt), but the reports
        // found on disk are still read and shown first.
        rules_.endProgram();
        return true;
    case Outcome::Failed:
    case Outcome::NotStarted: {
        const QString line = refreshFailedLine(renewal.reason);
        screen_->keepLine(line, true);
        emit readings(ReadingsNews::Failed, line);
        if (renewal.outcome == Outcome::NotStarted) {
            throw ToolNotStarted(renewal.reason); // an error report as well
        }
        return false;
    }
    case Outcome::Refused: {
        // Trying the password again would only count more failed attempts, which can lock the
        // account, so no tool runs with it any more.
        rules_.stopRefreshing();
        const QString line = refreshStoppedLine();
        screen_->keepLine(line, true);
        emit readings(ReadingsNews::Stopped, line);
        return false;
    }
    }
    return false;
}

// --- The reports read, and the drive shown -----------------------------------------------

void DriveRefresh::readAndShow(CycleKind kind) {
    emit scanned(screen_->read(source_->folder()));
    emit readingsKept(screen_->reports().ReadingsNotKeptText);
    screen_->showRead(kind);
    emit scanShown();
    screen_->showTray();
    if (const QString old = source_->oldReadingsLine(); !old.isEmpty()) {
        emit readings(ReadingsNews::Old, old);
    }
    // A window in the tray paints nothing: the cycle ends here.
    if (screen_->windowShown()) {
        returnFreedMemorySoon();
    } else {
        returnFreedMemory();
    }
}

// --- Korvane's runs as root besides the refresh's own -------------------------------------

bool DriveRefresh::runAsRoot(const QString& reason,
                             const std::function<void(const QByteArray&)>& run) {
    switch (source_->runAsRoot(reason, run)) {
    case ReportSource::RootRun::Ran:
        return true;
    case ReportSource::RootRun::Refused:
        renewed({ReportSource::Renewal::Outcome::Refused, {}});
        return false;
    case ReportSource::RootRun::NotRun:
        return false;
    }
    return false;
}

std::chrono::milliseconds DriveRefresh::untilReadable(std::chrono::milliseconds after) const {
    return source_->untilReadable(after);
}

} // namespace korvanelight
