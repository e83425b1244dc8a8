#pragma once

#include "drivealerts.h"
#include "formservices.h"
#include "heldsecret.h"
#include "reportscanner.h"
#include "reportvalues.h"
#include "selftestscheduler.h"
#include "statusdisplay.h"
#include "systemreports.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <chrono>
#include <functional>
#include <optional>

class QTimer;
class QWidget;

namespace korvanelight {

// The window around the drive's display, as the refresh and the self-tests use it: the menu
// items they turn on and off, the tray's own message, the window to the front, and what their
// questions open over. The window implements it; tests record it.
class RefreshWindow {
public:
    virtual ~RefreshWindow() = default;

    // Whether File > Start Self-Test can be chosen, and why not when it cannot.
    virtual void enableSelfTest(bool enabled, const QString& whyNot) = 0;
    // Whether File > Accept This Warning… can be chosen, and why (or why not).
    virtual void enableAcceptWarning(bool enabled, const QString& reason) {
        Q_UNUSED(enabled);
        Q_UNUSED(reason);
    }
    // An alert the desktop has no notification service for.
    virtual void showAlertInTray(const Alert& alert) = 0;
    // The window to the front, as the tray's Show does.
    virtual void bringToFront() = 0;
    // What the refresh's questions and error reports open over.
    virtual QWidget* dialogParent() = 0;
};

// One refresh from start to end, without a widget: the password the user gives at start-up,
// Korvane's runs through sudo (or, where the system's timer writes the reports as root, those
// reports, with no password asked or held), the reports read, which drive is on screen, what the
// user is told when a drive gets worse or a refresh fails, the stop once sudo refuses the password
// and the five-minute timer. The self-tests started from the window have a class of their own
// (SelfTestScheduler), which runs Korvane through this one. It also owns the program's end, which
// stops any run on its way, and the guard that reports a handler's error.
//
// A refresh waits for Korvane with the event loop running, so the user's commands, a question
// and the next tick can all come in the middle of one; the flags below say what may start then.
class DriveRefresh : public QObject {
    Q_OBJECT
public:
    // services, display and window must outlive the refresh.
    DriveRefresh(FormServices& services, RefreshDisplay& display, RefreshWindow& window,
                 QObject* parent = nullptr);
    ~DriveRefresh() override;

    // Start-up: the password prompt, Korvane's first run, the first drive, the timer. Cancel,
    // an empty password or three refused ones end the program, after the reports found on disk
    // have been shown. Where the system's reports can be trusted, they are read instead, and
    // nothing is asked.
    void FormCreate();
    // One tick of the timer: Korvane runs and the drives are read again.
    void Timer1Timer();

    // Shows the report's drive at this index (0 is the first); an index the report does not
    // hold changes nothing. Refreshes keep showing that drive.
    void ShowDrive(int index);
    // The user picked the alert of this slot: the window comes to the front, on that drive
    // when the report still holds it.
    void showChosen(const QString& slot);
    // File > Start Self-Test (selftestscheduler.h).
    void startSelfTest() { selfTests_->start(); }

    // File > Accept This Warning…: asks, naming what is accepted, has Korvane keep the yellow
    // drive's warnings as they are (through sudo as the self-test does), and reads the drives
    // again at once, so that the drive's new verdict closes its notification (acceptwarning.cpp).
    void acceptWarning();

    // Runs Korvane as root for something other than a refresh (a self-test's start, an accepted
    // warning) with the password given at start-up; with the system's reports, with one asked
    // for now with this reason, handed to this one run and wiped however it ends. False when
    // nothing ran: Cancel or an empty answer, or sudo refused the password held, which stops
    // refreshing. sudo refusing a password asked for now comes out as PasswordRefused.
    bool runAsRoot(const QString& reason, const std::function<void(const QByteArray&)>& run);
    // From now until a refresh can read what the drives know once this time has passed: that
    // time with Korvane's own runs; with the system's reports, until the system's first run that
    // ends past it, since the system's timer goes on its own beat. The last report tells that
    // beat: the runs come a whole number of periods after it.
    std::chrono::milliseconds untilReadable(std::chrono::milliseconds after) const;

    // Whether Korvane runs for the window now: a refresh, a self-test's start or an accepted
    // warning. One at a time: they would take turns at Korvane's state lock anyway, and the
    // window would read reports half way.
    bool korvaneRunning() const;
    bool refreshStopped() const { return refreshStopped_; }

    // Ends the program: no tool run starts any more, a run on its way stops at its wait, the
    // event loop is asked to exit.
    void endProgram();
    bool ending() const { return ending_; }

    // Runs one of the user's commands so that an error never escapes into Qt's event loop: it
    // is shown, and the user decides whether the program goes on.
    void runHandler(const std::function<void()>& handler);

    // Held while one of the program's own questions is open (the exit question, an error
    // report): a tick that comes meanwhile is let go.
    class QuestionOpen {
    public:
        explicit QuestionOpen(int& count) : count_(count) { ++count_; }
        ~QuestionOpen() { --count_; }
        QuestionOpen(const QuestionOpen&) = delete;
        QuestionOpen& operator=(const QuestionOpen&) = delete;

    private:
        int& count_;
    };
    QuestionOpen questionOpen() { return QuestionOpen(openQuestions_); }

    const ReportData& reports() const { return reports_; }
    int shownDrive() const { return shownDrive_; }
    // Where the reports shown are read from, with its trailing "/": the system's folder when
    // its reports are read, else the program's own.
    QString reportDirectory() const;
    // Whether the system's reports are read instead of Korvane's runs of our own.
    bool readsSystemReports() const { return systemMode_; }
    // Whether a sudo password is in memory.
    bool holdsPassword() const { return !SudoPassword.isEmpty(); }

private:
    void startUp();
    QByteArray askForAcceptedPassword();
    void refresh();
    bool runReportTool();
    bool useSystemReports();
    bool systemReportsReadable();
    bool readingsOld() const;
    bool pauseWhileEventsFlow(std::chrono::milliseconds pause);
    void runCycleBody(CycleKind kind);
    void displayDrive(CycleKind kind);
    void showRefreshFailure(const QString& reason);
    void stopRefreshing();
    void tell(const QList<Alert>& alerts);
    void updateAcceptItem();
    bool runAccept(const QString& drive);
    void reportHandlerError(const QString& message);

    FormServices& services_;
    RefreshDisplay& display_;
    RefreshWindow& window_;

    QTimer* Timer1 = nullptr;
    HeldSecret SudoPassword;
    ReportData reports_;
    DriveAlerts alerts_;
    SelfTestScheduler* selfTests_ = nullptr;
    // The drive on screen, and what tells it apart when a refresh brings a new report.
    int shownDrive_ = 0;
    std::optional<DriveIdentity> shownIdentity_;
    // The tray hint's wording stays that of the last cycle when the user goes to another drive.
    CycleKind lastCycle_ = CycleKind::StartUp;

    bool ending_ = false;
    // A refresh or an accepted warning's run is on its way (a self-test's start: see
    // korvaneRunning).
    bool cycleRunning_ = false;
    int openQuestions_ = 0;
    // sudo refused the password during a refresh: no tool run is made with it any more.
    bool refreshStopped_ = false;
    // Why the last refresh failed or refreshing stopped: the status bar and the tray hint keep
    // saying it until a refresh works again.
    QString standingLine_;

    // The system's reports are read instead of running Korvane: decided once at start-up.
    bool systemMode_ = false;
    // Their folder, with its trailing "/", and what the last look at them found usable.
    QString systemFolder_;
    SystemReports systemReports_;
};

} // namespace korvanelight
