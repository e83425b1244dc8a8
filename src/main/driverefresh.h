#pragma once

#include "drivealerts.h"
#include "formservices.h"
#include "reportscanner.h"
#include "reportvalues.h"
#include "selftestnews.h"
#include "selftestoffer.h"
#include "statusdisplay.h"
#include "systemreports.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <chrono>
#include <functional>
#include <optional>

class QTimer;
class QWidget;

namespace korvanelight {

// What a refresh shows, and where: the window implements it; tests record it.
class RefreshView {
public:
    virtual ~RefreshView() = default;

    // Value captions, memo, pictures and lamps empty; what a drive's display starts from.
    virtual void ClearValueDisplay() = 0;
    // The drive at this index of the reports, over the cleared state.
    virtual void UpdateStatusDisplay(const ReportData& reports, int drive, CycleKind kind) = 0;
    // The tray picture: the first drive's current temperature.
    virtual void RenderTrayTemperatureIcon(const ReportData& reports) = 0;
    // A status bar line that is not a scan's: a refresh that gave no reports, refreshing that
    // stopped (both also as the tray hint: trayHintToo), a self-test that started.
    virtual void showStatusLine(const QString& line, bool trayHintToo) = 0;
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

// With the system's reports, File > Start Self-Test asks for the password with this reason, and
// says this in one line when sudo refuses it.
QString selfTestPasswordReason();
QString selfTestRefusedMessage();

// One refresh from start to end, without a widget: the password the user gives at start-up,
// Korvane's runs through sudo (or, where the system's timer writes the reports as root, those
// reports, with no password asked or held), the reports read, which drive is on screen, what the
// user is told when a drive gets worse or a refresh fails, the stop once sudo refuses the password,
// the five-minute timer and the early refresh after a self-test. It also owns the program's end,
// which stops any run on its way, and the guard that reports a handler's error.
//
// A refresh waits for Korvane with the event loop running, so the user's commands, a question
// and the next tick can all come in the middle of one; the flags below say what may start then.
class DriveRefresh : public QObject {
    Q_OBJECT
public:
    // services and view must outlive the refresh.
    DriveRefresh(FormServices& services, RefreshView& view, QObject* parent = nullptr);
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
    // File > Start Self-Test: asks, has the drive on screen test itself, and reads the drives
    // again once its test should have ended (with the system's reports: once the system's
    // timer has read them past that end). Asked during a refresh, the test starts once the
    // refresh has ended. With the system's reports the password is asked for then, used for
    // that one run and wiped.
    void startSelfTest();

    // File > Accept This Warning…: asks, naming what is accepted, has Korvane keep the yellow
    // drive's warnings as they are (through sudo as the self-test does), and reads the drives
    // again at once, so that the drive's new verdict closes its notification (acceptwarning.cpp).
    void acceptWarning();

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
    void updateSelfTestItem();
    void updateAcceptItem();
    bool runAccept(const QString& drive);
    QString selfTestWhyNot(const SelfTestOffer& offer) const;
    void startQueuedSelfTest();
    void beginSelfTest(const SelfTestOffer& offer);
    bool runSelfTest(const SelfTestOffer& offer);
    bool startSelfTestAskingNow(const QString& drive);
    bool runWithPasswordAskedNow(const QString& reason, const std::function<void()>& run);
    std::chrono::milliseconds untilReadAfterSelfTest(std::chrono::milliseconds testTime) const;
    void reportHandlerError(const QString& message);

    FormServices& services_;
    RefreshView& view_;

    QTimer* Timer1 = nullptr;
    QByteArray SudoPassword;
    ReportData reports_;
    DriveAlerts alerts_;
    SelfTestNews selfTestNews_;
    // The drive on screen, and what tells it apart when a refresh brings a new report.
    int shownDrive_ = 0;
    std::optional<DriveIdentity> shownIdentity_;
    // The tray hint's wording stays that of the last cycle when the user goes to another drive.
    CycleKind lastCycle_ = CycleKind::StartUp;

    bool ending_ = false;
    // A refresh or a self-test start is on its way.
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

    // Reads the drives again once a self-test started from the window should have ended.
    QTimer* selfTestRefresh_ = nullptr;
    // The drives asked to test themselves (as the report names them for that), with when
    // their test should end: the item stays off for them until then.
    QHash<QString, QDateTime> selfTestsRunning_;
    // The test the user asked for while a refresh ran, which starts once it has ended.
    std::optional<SelfTestOffer> queuedSelfTest_;
    // The disk number whose test Korvane is starting now; empty when none.
    QString startingSelfTest_;
};

} // namespace korvanelight
