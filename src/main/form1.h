#pragma once

#include "drivealerts.h"
#include "formservices.h"
#include "levelcolour.h"
#include "reportscanner.h"

#include <QIcon>
#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QProgressBar;
class QSystemTrayIcon;
class QTimer;
class LampShape;

namespace Ui {
class TForm1;
}

// The one window: the first drive's health on the Overview page, its temperature in the tray,
// refreshed every five minutes. Constructing it runs the whole start-up (FormCreate).
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    enum class CycleKind { StartUp, Refresh };

    explicit TForm1(FormServices services, QWidget* parent = nullptr);
    ~TForm1() override;

    // Set by an empty password, a yes to the exit question, a close of the window, or the
    // user ending the program from an error report. The program entry checks it before the
    // event loop too, since a request made during start-up comes before the loop runs.
    bool terminationRequested() const { return terminationRequested_; }

    const ReportData& reports() const { return reports_; }

    // The display fuzzer feeds value lists to the display step without a scan.
    friend struct DisplayStepProbe;

public slots:
    void Timer1Timer();
    void MenuItem2Click();
    void MenuItem3Click();
    void MenuItem4Click();
    void MenuItem5Click();
    void MenuItem6Click();
    void TrayIcon1Click();
    void TrayIcon1DblClick();
    void SSDImageClick();
    void SSDImageMouseEnter();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Start-up and lifetime (form1.cpp)
    void setUpWindow();
    void createTrayIcon();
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
    void setFixedCaptions();
    void ClearValueDisplay();
    void runCycleBody(CycleKind kind);
    void UpdateStatusDisplay(CycleKind kind);
    void showUnknownDrive();
    void showReading(QProgressBar* bar, QLabel* caption, LampShape* lamp, const QString& text,
                     const QString& unit, LevelSense sense);
    void setMemoColour(const QColor& colour);
    void RenderTrayTemperatureIcon();

    // The SSD picture's hint (form1commands.cpp)
    void showSsdHint();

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
    ReportData reports_;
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
};
