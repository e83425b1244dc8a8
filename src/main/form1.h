#pragma once

#include "drivealerts.h"
#include "formservices.h"
#include "reportscanner.h"
#include "reportvalues.h"
#include "statusdisplay.h"

#include <QDateTime>
#include <QHash>
#include <QIcon>
#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QMenu;
class QSystemTrayIcon;
class QTimer;

namespace Ui {
class TForm1;
}

namespace korvanelight {

// The one window: one drive's health on the Overview page (the first, or the one the user went
// to), the first drive's temperature in the tray, refreshed every five minutes. Constructing it
// runs the whole start-up (FormCreate).
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    using CycleKind = korvanelight::CycleKind;

    explicit TForm1(FormServices services, QWidget* parent = nullptr);
    ~TForm1() override;

    // Set by an empty password, a yes to the exit question, a close of the window, or the
    // user ending the program from an error report. The program entry checks it before the
    // event loop too, since a request made during start-up comes before the loop runs.
    bool terminationRequested() const { return terminationRequested_; }

    const ReportData& reports() const { return reports_; }

    // Shows the report's drive at this drive index (0 is the first), as Previous and Next do;
    // an index the report does not hold changes nothing. A refresh keeps showing that drive.
    void ShowDrive(int index);
    // The drive index on screen.
    int shownDrive() const { return shownDrive_; }

public slots:
    void Timer1Timer();
    void MenuItem2Click();
    void MenuItem3Click();
    void MenuItem4Click();
    void MenuItem5Click();
    void MenuItem6Click();
    void MenuItem7Click();
    void TrayIcon1Click();
    void TrayIcon1DblClick();
    void SSDImageClick();
    void SSDImageMouseEnter();
    void Button1Click();
    void Button2Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Start-up and lifetime (form1.cpp)
    void setUpWindow();
    void createTrayIcon();
    void centreOnScreen();
    void FormCreate();
    void startUp();
    QByteArray askForAcceptedPassword();
    bool runReportTool();
    bool pauseWhileEventsFlow(std::chrono::milliseconds pause);
    void showRefreshFailure(const QString& reason);
    void stopRefreshing();
    void FormCloseQuery(bool& CanClose);
    UserDialogs::ExitAnswer askExitQuestion();
    void requestTermination();
    void runHandler(const std::function<void()>& handler);
    void reportHandlerError(const QString& message);

    // The display (form1display.cpp)
    void ClearValueDisplay();
    void runCycleBody(CycleKind kind);
    void UpdateStatusDisplay(CycleKind kind);
    void RenderTrayTemperatureIcon();

    // The SSD picture's hint (form1commands.cpp)
    void showSsdHint();
    void showSsdHintByKeyboard();

    // The drive's own test (form1selftest.cpp)
    void setUpSelfTest();
    void updateSelfTestItem();
    bool startSelfTest(const QString& drive);

    // Telling the user what changed (form1alerts.cpp)
    void connectNotifier();
    void tell(const QList<Alert>& alerts);
    void showInTray(const Alert& alert);
    void showChosen(const QString& slot);

    std::unique_ptr<Ui::TForm1> ui;
    FormServices services_;

    QLabel* statusPanel_ = nullptr;
    QTimer* Timer1 = nullptr;
    QSystemTrayIcon* TrayIcon1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    // The tab, menu and tray menu pictures: eye, down, exit, up.
    std::array<QIcon, 4> ImageList1;

    QByteArray SudoPassword;
    std::unique_ptr<StatusDisplay> display_;
    ReportData reports_;
    // The drive on screen, and what tells it apart when a refresh brings a new report.
    int shownDrive_ = 0;
    std::optional<DriveIdentity> shownIdentity_;
    // The tray hint's wording stays that of the last cycle when the user goes to another drive.
    CycleKind lastCycle_ = CycleKind::StartUp;
    bool terminationRequested_ = false;
    // A refresh is on its way (its waits let the event loop run, so a tick can come meanwhile).
    bool cycleRunning_ = false;
    // How many of the program's own questions are open: the exit question, the error report.
    int openDialogs_ = 0;
    // sudo refused the password during a refresh: no tool run is made with it any more.
    bool refreshStopped_ = false;
    DriveAlerts alerts_;
    // The slot of the last alert shown in the tray's own message, which a click on it shows.
    QString trayMessageSlot_;
    // Reads the drives again once a self-test started from the window should have ended.
    QTimer* selfTestRefresh_ = nullptr;
    // The drives asked to test themselves (as the report names them for that), with when
    // their test should end: the item stays off for them until then.
    QHash<QString, QDateTime> selfTestsRunning_;
};

} // namespace korvanelight
