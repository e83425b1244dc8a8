// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "drivealerts.h"
#include "driverefresh.h"
#include "form1view.h"
#include "formservices.h"
#include "reportscanner.h"
#include "reportvalues.h"
#include "ssdpicturehint.h"
#include "statusdisplay.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class QLabel;
class QSystemTrayIcon;

namespace Ui {
class TForm1;
}

namespace korvanelight {

// The one window: one drive's health on the Overview page (the first, or the one the user went
// to), the first drive's temperature in the tray. The refresh (DriveRefresh, which reads the
// drives every five minutes) shows them through the window's StatusDisplay, and uses the window
// through FormView for the menu items, the tray's message and its questions; the window takes
// the user's commands. Constructing it runs the whole start-up (FormCreate).
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(FormServices services, QWidget* parent = nullptr);
    ~TForm1() override;

    // Set by an empty password, a yes to the exit question, a close of the window, or the
    // user ending the program from an error report. The program entry checks it before the
    // event loop too, since a request made during start-up comes before the loop runs.
    bool terminationRequested() const { return refresh_->rules().ending(); }

    // The drive on screen, as Previous and Next go through the drives.
    DriveOnScreen& onScreen() { return refresh_->screen(); }
    const DriveOnScreen& onScreen() const { return refresh_->screen(); }

public slots:
    void Timer1Timer() { refresh_->Timer1Timer(); }
    void MenuItem2Click();
    void MenuItem3Click();
    void MenuItem4Click();
    void MenuItem5Click();
    void MenuItem6Click();
    void TrayIcon1Click();
    void TrayIcon1DblClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Start-up and lifetime (form1.cpp)
    QLabel& setUpWindow();
    void createTrayIcon();
    void FormCreate();
    void FormCloseQuery(bool& CanClose);
    UserDialogs::ExitAnswer askExitQuestion();

    std::unique_ptr<Ui::TForm1> ui;
    FormServices services_;
    QSystemTrayIcon* TrayIcon1 = nullptr;
    std::unique_ptr<FormView> view_;
    SsdPictureHint* ssdHint_ = nullptr;

    std::unique_ptr<StatusDisplay> display_;
    // Declared last: it goes first, while the services and the display it uses are still there.
    std::unique_ptr<DriveRefresh> refresh_;
};

} // namespace korvanelight
