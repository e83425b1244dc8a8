// The window's life: set-up, the password prompt, the refresh timer and its tool runs, the exit
// question and the close request, and the guard that reports a handler's error.

#include "form1.h"

#include "apperror.h"
#include "formgeometry.h"
#include "pictures.h"
#include "ui_form1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFocusFrame>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QSystemTrayIcon>
#include <QTextStream>
#include <QTimer>

// The pictures are compiled into a static library, which the linker would drop unasked.
// (Q_INIT_RESOURCE declares a function, so this must stay outside any namespace.)
static void initResources() {
    Q_INIT_RESOURCE(resources);
}

namespace korvanelight {

namespace {
// Three tries, as sudo allows on a terminal. The retrying is ours: each try is one sudo -v run
// with the password as its only line of input, so sudo itself never asks twice.
constexpr int PasswordTries = 3;

// Counts one of the program's questions as open for as long as it is.
class OpenDialog {
public:
    explicit OpenDialog(int& count) : count_(count) { ++count_; }
    ~OpenDialog() { --count_; }
    OpenDialog(const OpenDialog&) = delete;
    OpenDialog& operator=(const OpenDialog&) = delete;

private:
    int& count_;
};
} // namespace

TForm1::TForm1(FormServices services, QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::TForm1>()), services_(std::move(services)) {
    initResources();
    setUpWindow();
    createTrayIcon();
    display_ =
        std::make_unique<StatusDisplay>(DisplayControls{*ui, *this, *statusPanel_, *TrayIcon1});
    FormCreate();
    centreOnScreen();
}

TForm1::~TForm1() {
    // The password lives in memory only as long as the program; leave no copy behind.
    wipeBytes(SudoPassword);
}

void TForm1::setUpWindow() {
    ui->setupUi(this);

    QFont windowFont(QStringLiteral("Sans"));
    windowFont.setPixelSize(11);
    setFont(windowFont);

    // Report values are shown as plain text, whatever markup a report holds.
    for (QLabel* label : findChildren<QLabel*>()) {
        label->setTextFormat(Qt::PlainText);
    }

    // The form leaves the window icon and the tab and menu pictures to code: the form's own
    // way of loading them would load every image-format plugin first (see pictures.h).
    setWindowIcon(pictureIcon(QStringLiteral(":/pictures/mainicon.png")));
    ImageList1 = {pictureIcon(QStringLiteral(":/pictures/eye.png")),
                  pictureIcon(QStringLiteral(":/pictures/arrow-down.png")),
                  pictureIcon(QStringLiteral(":/pictures/exit.png")),
                  pictureIcon(QStringLiteral(":/pictures/arrow-up.png"))};
    ui->PageControl1->setTabIcon(0, ImageList1[0]);
    ui->MenuItem2->setIcon(ImageList1[1]);
    ui->MenuItem3->setIcon(ImageList1[2]);
    ui->MenuItem4->setIcon(ImageList1[2]);
    ui->MenuItem5->setIcon(ImageList1[3]);

    statusPanel_ = new QLabel(ui->StatusBar1);
    statusPanel_->setObjectName(QStringLiteral("StatusPanel0"));
    statusPanel_->setTextFormat(Qt::PlainText);
    ui->StatusBar1->addWidget(statusPanel_, 1);
    ui->StatusBar1->setSizeGripEnabled(false);

    // Enabled, unlike the others, so that pointing at it shows which disk it stands for.
    ui->SSDImage->setEnabled(true);
    ui->SSDImage->installEventFilter(this);

    // The description and the SSD picture draw no focus of their own: a frame around them shows
    // a keyboard user where the focus is. The slot holds the two controls, not the form: the focus
    // still moves while the window closes in its base class's destructor, after the form's own
    // members are gone.
    auto* focusFrame = new QFocusFrame(this);
    focusFrame->setObjectName(QStringLiteral("FocusFrame"));
    connect(qApp, &QApplication::focusChanged, focusFrame,
            [focusFrame, memo = ui->Memo1, picture = ui->SSDImage](QWidget*, QWidget* now) {
                focusFrame->setWidget(now == memo || now == picture ? now : nullptr);
            });

    connect(ui->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(ui->Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    // Page Up and Page Down go through the drives as the buttons do, wherever the focus is.
    for (const auto& [key, button] :
         {std::pair{Qt::Key_PageUp, ui->Button1}, std::pair{Qt::Key_PageDown, ui->Button2}}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        connect(shortcut, &QShortcut::activated, button, [button = button] {
            if (button->isVisible() && button->isEnabled()) {
                button->click();
            }
        });
    }

    connect(ui->MenuItem2, &QAction::triggered, this, &TForm1::MenuItem2Click);
    connect(ui->MenuItem3, &QAction::triggered, this, &TForm1::MenuItem3Click);
    connect(ui->MenuItem4, &QAction::triggered, this, &TForm1::MenuItem4Click);
    connect(ui->MenuItem5, &QAction::triggered, this, &TForm1::MenuItem5Click);
    connect(ui->MenuItem6, &QAction::triggered, this, &TForm1::MenuItem6Click);
    connect(ui->MenuItem7, &QAction::triggered, this, &TForm1::MenuItem7Click);
    setUpSelfTest();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(services_.refreshInterval);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);

    // Fixed size, no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    menuBar()->setFixedHeight(FormGeometry::MenuBarHeight);
    setFixedSize(FormGeometry::Width, FormGeometry::Height);
}

// After the first display, which makes the window taller when it has drives to go through.
void TForm1::centreOnScreen() {
    if (const QScreen* screen = this->screen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

void TForm1::createTrayIcon() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(ui->MenuItem5);
    PopupMenu1->addAction(ui->MenuItem4);

    TrayIcon1 = new QSystemTrayIcon(windowIcon(), this);
    TrayIcon1->setObjectName(QStringLiteral("TrayIcon1"));
    TrayIcon1->setContextMenu(PopupMenu1);
    connect(TrayIcon1, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger) {
                    TrayIcon1Click();
                } else if (reason == QSystemTrayIcon::DoubleClick) {
                    TrayIcon1DblClick();
                }
            });
    TrayIcon1->show();
    connectNotifier();
}

void TForm1::FormCreate() {
    runHandler([this] { startUp(); });
}

void TForm1::startUp() {
    // The window is not on screen before the prompt has been answered, so the cleared state may
    // come first: a password check that cannot even start sudo then leaves no form captions.
    display_->setFixedCaptions();
    ClearValueDisplay();

    SudoPassword = askForAcceptedPassword();

    // Cancel, an empty password or three refused ones end the program once the window has been
    // shown. No tool runs then (sudo would only count one more failed attempt), but the
    // reports found on disk are still read and shown first.
    bool showReports = true;
    if (SudoPassword.isEmpty()) {
        requestTermination();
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
QByteArray TForm1::askForAcceptedPassword() {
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

void TForm1::Timer1Timer() {
    // One refresh at a time, and none while a question is open: the refresh's waits and the
    // questions let the event loop run, so a tick can come meanwhile. Such a tick is let go;
    // the next one comes on the timer's usual beat.
    if (cycleRunning_ || openDialogs_ > 0 || refreshStopped_ || terminationRequested_) {
        return;
    }
    cycleRunning_ = true;
    runHandler([this] {
        // The pause gives the tool's files a moment to settle before they are read.
        if (!runReportTool() || !pauseWhileEventsFlow(services_.toolSettlePause)) {
            return;
        }
        ClearValueDisplay();
        reports_.clearLists();
        runCycleBody(CycleKind::Refresh);
    });
    cycleRunning_ = false;
}

// Has Korvane renew the reports. When it did not, the readings on screen stay as they are and
// the status bar and the tray hint say why; the result tells whether to read the reports.
// A tool that cannot be started at all is an error report as well.
bool TForm1::runReportTool() {
    try {
        services_.reportTool->RunReportTool(SudoPassword);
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

// Returns false when the program is ending meanwhile.
bool TForm1::pauseWhileEventsFlow(std::chrono::milliseconds pause) {
    QEventLoop wait;
    QTimer::singleShot(pause, &wait, &QEventLoop::quit);
    wait.exec(); // ends at once, too, when the application is asked to exit
    return !terminationRequested_;
}

void TForm1::showRefreshFailure(const QString& reason) {
    const QString line = refreshFailedLine(reason);
    display_->showRefreshTrouble(line);
    tell(alerts_.refreshFailed(line));
}

// The password may have been changed since start-up. Trying it again would only count more
// failed attempts, which can lock the account, so no tool runs with it any more.
void TForm1::stopRefreshing() {
    refreshStopped_ = true;
    wipeBytes(SudoPassword);
    SudoPassword.clear();
    const QString line = refreshStoppedLine();
    display_->showRefreshTrouble(line);
    tell(alerts_.refreshStopped(line));
}

void TForm1::closeEvent(QCloseEvent* event) {
    // Once the program is ending, a close request asks nothing: QCoreApplication::quit() sends
    // one to every window, and the question has been answered already.
    if (terminationRequested_) {
        event->accept();
        return;
    }
    bool CanClose = true;
    FormCloseQuery(CanClose);
    if (!CanClose) {
        event->ignore();
        return;
    }
    event->accept();
    // The main window closing ends the program, whether or not the user answered Yes.
    requestTermination();
}

void TForm1::FormCloseQuery(bool& CanClose) {
    // No error can arise here, so it needs no guard.
    switch (askExitQuestion()) {
    case UserDialogs::ExitAnswer::Yes:
        requestTermination();
        break;
    case UserDialogs::ExitAnswer::No:
        CanClose = false;
        break;
    case UserDialogs::ExitAnswer::Other:
        break;
    }
}

UserDialogs::ExitAnswer TForm1::askExitQuestion() {
    const OpenDialog open(openDialogs_);
    return services_.dialogs->confirmExit(this);
}

void TForm1::requestTermination() {
    terminationRequested_ = true;
    // exit(), not quit(): quit() would send the window a close request first. exit() also ends
    // every wait of a refresh on its way, which then stops its tool run; the tool starts no
    // further run.
    services_.reportTool->programEnding();
    QCoreApplication::exit(0);
}

// Every handler runs through here, so that an error never escapes into Qt's event loop: it is
// shown, and the user decides whether the program goes on. Once the program is ending, no
// dialog is shown and the message goes to standard output.
void TForm1::runHandler(const std::function<void()>& handler) {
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

void TForm1::reportHandlerError(const QString& message) {
    if (terminationRequested_) {
        QTextStream(stdout) << message << Qt::endl;
        return;
    }
    const OpenDialog open(openDialogs_);
    if (services_.dialogs->reportError(this, message) == UserDialogs::ErrorChoice::EndProgram) {
        requestTermination();
    }
}

} // namespace korvanelight
