// One refresh, top-down: start-up and its password, the timer's tick, Korvane's run and its
// failures (or the system's reports, read without a password), the reports read and the drive
// shown, what the user is told, the runs as root besides the refresh's own, and the program's
// end.

#include "driverefresh.h"

#include "apperror.h"
#include "freedmemory.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QScopeGuard>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

namespace korvanelight {

namespace {
// Three tries, as sudo allows on a terminal. The retrying is ours: each try is one sudo -v run
// with the password as its only line of input, so sudo itself never asks twice.
constexpr int PasswordTries = 3;
} // namespace

DriveRefresh::DriveRefresh(FormServices& services, RefreshDisplay& display, RefreshWindow& window,
                           QObject* parent)
    : QObject(parent), services_(services), display_(display), window_(window) {
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(services_.refreshInterval);
    connect(Timer1, &QTimer::timeout, this, &DriveRefresh::Timer1Timer);

    selfTests_ = new SelfTestScheduler(services_, display_, window_, *this, this);

    if (services_.notifier) {
        services_.notifier->setChosenHandler([this](const QString& slot) { showChosen(slot); });
        services_.notifier->setFallbackHandler(
            [this](const Alert& alert) { window_.showAlertInTray(alert); });
    }
}

DriveRefresh::~DriveRefresh() {
    if (services_.notifier) {
        services_.notifier->setChosenHandler({});
        services_.notifier->setFallbackHandler({});
    }
    // The password lives in memory only as long as the program; leave no copy behind.
    wipeBytes(SudoPassword);
}

// --- Start-up ----------------------------------------------------------------------------

void DriveRefresh::FormCreate() {
    runHandler([this] { startUp(); });
}

void DriveRefresh::startUp() {
    // The window is not on screen before the prompt has been answered, so the cleared state may
    // come first: a password check that cannot even start sudo then leaves no readings.
    display_.ClearValueDisplay();

    // The system's timer has Korvane read the drives as root: nothing to ask, nothing to hold.
    // Reports it has stopped renewing are still the drives' latest readings, shown as old.
    if (useSystemReports()) {
        Timer1->start();
        runCycleBody(CycleKind::StartUp);
        return;
    }

    SudoPassword = askForAcceptedPassword();

    // Cancel, an empty password or three refused ones end the program once the window has been
    // shown. No tool runs then (sudo would only count one more failed attempt), but the
    // reports found on disk are still read and shown first.
    bool showReports = true;
    if (SudoPassword.isEmpty()) {
        endProgram();
    } else {
        showReports = runReportTool();
    }
    Timer1->start();
    if (showReports) {
        runCycleBody(CycleKind::StartUp);
    }
}

// Asks until sudo takes the password, at most three times; three refusals give the empty
// password, as Cancel does.
QByteArray DriveRefresh::askForAcceptedPassword() {
    for (int tries = 0; tries < PasswordTries; ++tries) {
        QString answer =
            tries == 0 ? services_.dialogs->askPassword() : services_.dialogs->askPasswordAgain();
        QByteArray password = answer.toUtf8();
        answer.fill(QChar(u'\0'));
        try {
            if (password.isEmpty() || services_.reportTool->passwordAccepted(password)) {
                return password;
            }
        } catch (...) {
            // sudo could not be started, or the program is ending: no copy is left behind.
            wipeBytes(password);
            throw;
        }
        wipeBytes(password);
    }
    return {};
}

// --- The timer's tick --------------------------------------------------------------------

void DriveRefresh::Timer1Timer() {
    // One refresh at a time, and none while a question is open: the refresh's waits and the
    // questions let the event loop run, so a tick can come meanwhile. Such a tick is let go;
    // the next one comes on the timer's usual beat.
    if (korvaneRunning() || openQuestions_ > 0 || refreshStopped_ || ending_) {
        return;
    }
    cycleRunning_ = true;
    runHandler([this] { refresh(); });
    cycleRunning_ = false;
    selfTests_->afterRefresh();
}

bool DriveRefresh::korvaneRunning() const {
    return cycleRunning_ || selfTests_->starting();
}

void DriveRefresh::refresh() {
    // The pause gives the tool's files a moment to settle before they are read. The system's
    // reports need none: each is replaced whole, by a rename.
    if (systemMode_) {
        if (!systemReportsReadable()) {
            return;
        }
    } else if (!runReportTool() || !pauseWhileEventsFlow(services_.toolSettlePause)) {
        return;
    }
    display_.ClearValueDisplay();
    reports_.clearLists();
    runCycleBody(CycleKind::Refresh);
}

// Has Korvane renew the reports. When it did not, the readings on screen stay as they are and
// the status bar and the tray hint say why; the result tells whether to read the reports.
// A tool that cannot be started at all is an error report as well.
bool DriveRefresh::runReportTool() {
    try {
        services_.reportTool->RunReportTool(SudoPassword);
        standingLine_.clear();
        tell(alerts_.refreshWorked());
        return true;
    } catch (const PasswordRefused&) {
        stopRefreshing();
    } catch (const ToolNotStarted& failure) {
        showRefreshFailure(failure.message());
        throw;
    } catch (const ToolRunFailed& failure) {
        showRefreshFailure(failure.message());
    }
    return false;
}

// Decides at start-up whether the system's reports stand in for our own runs: when they are
// there and only root can have written them, fresh or not.
bool DriveRefresh::useSystemReports() {
    const QString folder =
        services_.systemReportsFolder ? services_.systemReportsFolder() : QString();
    if (folder.isEmpty()) {
        return false;
    }
    const SystemReports found = checkSystemReports(folder, QDateTime::currentDateTimeUtc());
    if (found.state == SystemReports::State::Untrusted) {
        // Said where whoever set the folder up looks, since the window then asks for the
        // password as if there were none.
        QTextStream(stderr) << "korvane-light: the system's reports are not read: " << found.reason
                            << Qt::endl;
    }
    if (!found.usable()) {
        return false;
    }
    systemMode_ = true;
    systemFolder_ = QDir::cleanPath(folder) + QLatin1Char('/');
    systemReports_ = found;
    return true;
}

// Looks at the system's reports again before a refresh reads them: reports that are gone, or
// that another user could have written meanwhile, are not read; the readings on screen stay
// and the status bar and the tray hint say why.
bool DriveRefresh::systemReportsReadable() {
    const SystemReports found = checkSystemReports(systemFolder_, QDateTime::currentDateTimeUtc());
    if (!found.usable()) {
        showRefreshFailure(systemReportsUnusable(found.reason));
        return false;
    }
    systemReports_ = found;
    standingLine_.clear();
    if (found.state == SystemReports::State::Fresh) {
        tell(alerts_.refreshWorked());
    }
    return true;
}

bool DriveRefresh::readingsOld() const {
    return systemMode_ && systemReports_.state == SystemReports::State::Stale;
}

QString DriveRefresh::reportDirectory() const {
    return systemMode_ ? systemFolder_ : services_.reportDirectory();
}

// Returns false when the program is ending meanwhile.
bool DriveRefresh::pauseWhileEventsFlow(std::chrono::milliseconds pause) {
    QEventLoop wait;
    QTimer::singleShot(pause, &wait, &QEventLoop::quit);
    wait.exec(); // ends at once, too, when the application is asked to exit
    return !ending_;
}

void DriveRefresh::showRefreshFailure(const QString& reason) {
    const QString line = refreshFailedLine(reason);
    standingLine_ = line;
    display_.showStatusLine(line, true);
    tell(alerts_.refreshFailed(line));
}

// The password may have been changed since start-up. Trying it again would only count more
// failed attempts, which can lock the account, so no tool runs with it any more.
void DriveRefresh::stopRefreshing() {
    refreshStopped_ = true;
    wipeBytes(SudoPassword);
    SudoPassword.clear();
    const QString line = refreshStoppedLine();
    standingLine_ = line;
    display_.showStatusLine(line, true);
    tell(alerts_.refreshStopped(line));
}

// --- The reports read, and the drive shown -----------------------------------------------

// A refresh keeps the drive on screen when the new report still holds it, and otherwise
// shows the first.
void DriveRefresh::runCycleBody(CycleKind kind) {
    ScanReports(reports_, reportDirectory());
    // Told before the display, whose errors concern the drive on screen only.
    tell(alerts_.afterScan(driveReadings(reports_.values)));
    const QList<EndedSelfTest> endedTests = selfTests_->afterScan(reports_.values);
    for (const EndedSelfTest& ended : endedTests) {
        if (ended.startedHere) {
            tell({endedSelfTestAlert(ended)});
        }
    }
    const std::optional<int> kept = kind == CycleKind::Refresh && shownIdentity_
                                        ? findDrive(reports_.values, *shownIdentity_)
                                        : std::nullopt;
    shownDrive_ = kept.value_or(0);
    lastCycle_ = kind;
    displayDrive(kind);
    // Said once, over the line of the scan; the next drive shown or refresh has its own.
    if (!endedTests.isEmpty()) {
        display_.showStatusLine(endedSelfTestsLine(endedTests), false);
    }
    display_.RenderTrayTemperatureIcon(reports_);
    if (readingsOld()) {
        tell(alerts_.reportsStale(staleReportsLine(systemReports_.ageSeconds)));
    }
    // A window in the tray paints nothing: the cycle ends here.
    const QWidget* window = window_.dialogParent();
    if (window && window->isVisible()) {
        returnFreedMemorySoon();
    } else {
        returnFreedMemory();
    }
}

void DriveRefresh::displayDrive(CycleKind kind) {
    selfTests_->updateItem();
    updateAcceptItem();
    if (const std::optional<DriveIdentity> identity = driveIdentity(reports_.values, shownDrive_)) {
        shownIdentity_ = identity;
    }
    display_.UpdateStatusDisplay(reports_, shownDrive_, kind);
    // Why a refresh failed stays in sight, whichever drive the user goes to, as the readings of
    // every drive are as old as the failed refresh left them; reports the system has stopped
    // renewing stay marked as old the same way.
    if (!standingLine_.isEmpty()) {
        display_.showStatusLine(standingLine_, true);
    } else if (readingsOld()) {
        display_.showStatusLine(staleReportsLine(systemReports_.ageSeconds), true);
    }
}

void DriveRefresh::ShowDrive(int index) {
    runHandler([this, index] {
        if (index < 0 || index >= reportDriveCount(reports_.values) || index == shownDrive_) {
            return;
        }
        shownDrive_ = index;
        display_.ClearValueDisplay();
        displayDrive(lastCycle_);
    });
}

// --- What the user is told ---------------------------------------------------------------

void DriveRefresh::tell(const QList<Alert>& alerts) {
    // A program that is ending could not answer a click on what it told.
    if (!services_.notifier || ending_) {
        return;
    }
    for (const Alert& alert : alerts) {
        services_.notifier->send(alert);
    }
}

void DriveRefresh::showChosen(const QString& slot) {
    window_.bringToFront();
    for (int drive = 0; drive < reportDriveCount(reports_.values); ++drive) {
        const std::optional<DriveIdentity> identity = driveIdentity(reports_.values, drive);
        if (identity && (alertSlot(*identity) == slot || selfTestSlot(*identity) == slot)) {
            ShowDrive(drive);
            return;
        }
    }
}

// --- Korvane's runs as root besides the refresh's own -------------------------------------

bool DriveRefresh::runAsRoot(const QString& reason,
                             const std::function<void(const QByteArray&)>& run) {
    if (!systemMode_) {
        try {
            run(SudoPassword);
            return true;
        } catch (const PasswordRefused&) {
            stopRefreshing();
            return false;
        }
    }
    // With the system's reports no password is held: one is asked for now, for this run alone.
    QString answer = services_.dialogs->askPasswordFor(reason);
    SudoPassword = answer.toUtf8();
    answer.fill(QChar(u'\0'));
    const auto forget = qScopeGuard([this] {
        wipeBytes(SudoPassword);
        SudoPassword.clear();
    });
    if (SudoPassword.isEmpty() || ending_) {
        return false;
    }
    run(SudoPassword);
    return true;
}

std::chrono::milliseconds DriveRefresh::untilReadable(std::chrono::milliseconds after) const {
    if (!systemMode_) {
        return after;
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDateTime readable = systemRunAfter(systemReports_.written, now.addMSecs(after.count()),
                                              services_.systemRefreshPeriod);
    return std::chrono::milliseconds(now.msecsTo(readable));
}

// --- The program's end, and errors -------------------------------------------------------

void DriveRefresh::endProgram() {
    ending_ = true;
    // exit(), not quit(): quit() would send the window a close request first. exit() also ends
    // every wait of a refresh on its way, which then stops its tool run; the tool starts no
    // further run.
    services_.reportTool->programEnding();
    QCoreApplication::exit(0);
}

// Once the program is ending, no dialog is shown and the message goes to standard output.
void DriveRefresh::runHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const ToolRunAborted&) {
        // The program is ending; the run was stopped on purpose.
    } catch (const AppError& error) {
        reportHandlerError(error.message());
    } catch (const std::exception& error) {
        reportHandlerError(QString::fromLocal8Bit(error.what()));
    }
}

void DriveRefresh::reportHandlerError(const QString& message) {
    if (ending_) {
        QTextStream(stdout) << message << Qt::endl;
        return;
    }
    const QuestionOpen open = questionOpen();
    if (services_.dialogs->reportError(window_.dialogParent(), message) ==
        UserDialogs::ErrorChoice::EndProgram) {
        endProgram();
    }
}

} // namespace korvanelight
