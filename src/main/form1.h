#pragma once

#include "drivealerts.h"
#include "driverefresh.h"
#include "formservices.h"
#include "reportscanner.h"
#include "reportvalues.h"
#include "statusdisplay.h"

#include <QIcon>
#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QSystemTrayIcon;

namespace Ui {
class TForm1;
}

namespace korvanelight {

// The one window: one drive's health on the Overview page (the first, or the one the user went
// to), the first drive's temperature in the tray. The refresh (DriveRefresh, which reads the
// drives every five minutes) shows them through the window's StatusDisplay, and uses the window
// itself for the menu items, the tray's message and its questions; the window takes the user's
// commands. Constructing it runs the whole start-up (FormCreate).
class TForm1 : public QMainWindow, private RefreshWindow {
    Q_OBJECT
public:
    explicit TForm1(FormServices services, QWidget* parent = nullptr);
    ~TForm1() override;

    // Set by an empty password, a yes to the exit question, a close of the window, or the
    // user ending the program from an error report. The program entry checks it before the
    // event loop too, since a request made during start-up comes before the loop runs.
    bool terminationRequested() const { return refresh_->ending(); }

    const ReportData& reports() const { return refresh_->reports(); }

    // Shows the report's drive at this drive index (0 is the first), as Previous and Next do;
    // an index the report does not hold changes nothing. A refresh keeps showing that drive.
    void ShowDrive(int index) { refresh_->ShowDrive(index); }
    int shownDrive() const { return refresh_->shownDrive(); }

public slots:
    void Timer1Timer() { refresh_->Timer1Timer(); }
    void MenuItem2Click();
    void MenuItem3Click();
    void MenuItem4Click();
    void MenuItem5Click();
    void MenuItem6Click();
    void MenuItem7Click();
    void AcceptWarningItemClick();
    void TrayIcon1Click();
    void TrayIcon1DblClick();
    void SSDImageClick();
    void SSDImageMouseEnter();
    void Button1Click();
    void Button2Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Start-up and lifetime (form1.cpp)
    void setUpWindow();
    void createTrayIcon();
    void centreOnScreen();
    void FormCreate();
    void FormCloseQuery(bool& CanClose);
    UserDialogs::ExitAnswer askExitQuestion();
    // Every command runs through the refresh's guard: an error is shown, never let into Qt's
    // event loop, and the user decides whether the program goes on.
    void runHandler(const std::function<void()>& handler) { refresh_->runHandler(handler); }

    // What the refresh does with the window beyond the display (form1view.cpp)
    void enableSelfTest(bool enabled, const QString& whyNot) override;
    void enableAcceptWarning(bool enabled, const QString& reason) override;
    void showAlertInTray(const Alert& alert) override;
    void bringToFront() override;
    QWidget* dialogParent() override { return this; }

    // The SSD picture's hint (form1commands.cpp)
    void showSsdHint();
    void showSsdHintByKeyboard();

    std::unique_ptr<Ui::TForm1> ui;
    FormServices services_;

    QLabel* statusPanel_ = nullptr; // an ElidingLabel
    QSystemTrayIcon* TrayIcon1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    // The tab, menu and tray menu pictures: eye, down, exit, up.
    std::array<QIcon, 4> ImageList1;
    // The slot of the last alert shown in the tray's own message, which a click on it shows.
    QString trayMessageSlot_;

    std::unique_ptr<StatusDisplay> display_;
    // Declared last: it goes first, while the services and the display it uses are still there.
    std::unique_ptr<DriveRefresh> refresh_;
};

} // namespace korvanelight
