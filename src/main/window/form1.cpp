// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's life: its set-up, the start-up handed to the refresh, the exit question and the
// close request.

#include "form1.h"

#include "alldrivesview.h"
#include "apperror.h"
#include "elidinglabel.h"
#include "formgeometry.h"
#include "paintingthread.h"
#include "pictures.h"
#include "ui_form1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusFrame>
#include <QIcon>
#include <QMenu>
#include <QProxyStyle>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QSystemTrayIcon>
#include <array>

// The pictures are compiled into a static library, which the linker would drop unasked.
// (Q_INIT_RESOURCE declares a function, so this must stay outside any namespace.)
static void initResources() {
    Q_INIT_RESOURCE(resources);
}

namespace korvanelight {

namespace {
// Greyed menu items that can be highlighted. Without a base of its own, a proxy style draws as
// the desktop's own style, which the application's style wraps as well.
class GreyedItemsReachableStyle : public QProxyStyle {
public:
    explicit GreyedItemsReachableStyle(QObject* owner) { setParent(owner); }
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_Menu_AllowActiveAndDisabled) {
            return 1;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};
// Ctrl+Tab and Ctrl+Page Down go to the next page, Ctrl+Shift+Tab and Ctrl+Page Up back, wherever
// the focus is: the page control's own keys work only while the focus is on it.
void addPageKeys(QWidget& window, QTabWidget& pages) {
    const auto turn = [&pages](int by) {
        pages.setCurrentIndex((pages.currentIndex() + by + pages.count()) % pages.count());
    };
    for (const auto& [keys, by] :
         {std::pair{QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
          std::pair{QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
          std::pair{QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1},
          std::pair{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1}}) {
        QObject::connect(new QShortcut(keys, &window), &QShortcut::activated, &pages,
                         [turn, by = by] { turn(by); });
    }
}

// The All Drives page lists every drive of each scan; the drive chosen there is shown on the
// Overview, as Previous and Next show one.
void listAllDrives(Ui::TForm1& ui, DriveRefresh& refresh, QObject* owner) {
    auto* page = new AllDrivesView(*ui.TabSheet2, *ui.PageControl1, owner);
    DriveOnScreen& screen = refresh.screen();
    QObject::connect(
        &refresh, &DriveRefresh::scanned, page,
        [page, &screen](const DriveModel& drives) { page->show(drives, screen.shownDrive()); });
    QObject::connect(&screen, &DriveOnScreen::driveShown, page,
                     [page](const ScannedDrive& drive) { page->setShownDrive(drive.index); });
    QObject::connect(page, &AllDrivesView::driveChosen, page, [&ui, &refresh](int index) {
        refresh.rules().runHandler([&ui, &refresh, index] {
            refresh.screen().ShowDrive(index);
            ui.PageControl1->setCurrentWidget(ui.TabSheet1);
        });
    });
}
} // namespace

TForm1::TForm1(FormServices services, QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::TForm1>()), services_(std::move(services)) {
    initResources();
    QLabel& statusPanel = setUpWindow();
    createTrayIcon();
    view_ =
        std::make_unique<FormView>(*ui, *TrayIcon1, *this, services_, [this] { MenuItem5Click(); });
    display_ =
        std::make_unique<StatusDisplay>(DisplayControls{*ui, *this, statusPanel, *TrayIcon1});
    refresh_ = std::make_unique<DriveRefresh>(services_, *display_, *view_, this);
    addPageKeys(*this, *ui->PageControl1);
    listAllDrives(*ui, *refresh_, this);
    connect(TrayIcon1, &QSystemTrayIcon::messageClicked, this,
            [this] { refresh_->screen().showChosen(view_->trayMessageSlot()); });
    ssdHint_ = new SsdPictureHint(
        *ui->SSDImage,
        [this] {
            refresh_->rules().runHandler([this] {
                display_->showSsdHint(refresh_->screen().reports(),
                                      refresh_->screen().shownDrive());
            });
        },
        this);
    FormCreate();
    // After the first display, which makes the window taller when it has drives to go through.
    if (const QScreen* screen = this->screen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

TForm1::~TForm1() {
    // The picture's events would reach handlers whose members are gone while the base class
    // destroys the controls.
    ui->SSDImage->removeEventFilter(ssdHint_);
}

QLabel& TForm1::setUpWindow() {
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
    // The tab, menu and tray menu pictures: eye, down, exit, up.
    const std::array<QIcon, 4> ImageList1 = {
        pictureIcon(QStringLiteral(":/pictures/eye.png")),
        pictureIcon(QStringLiteral(":/pictures/arrow-down.png")),
        pictureIcon(QStringLiteral(":/pictures/exit.png")),
        pictureIcon(QStringLiteral(":/pictures/arrow-up.png"))};
    ui->PageControl1->setTabIcon(0, ImageList1[0]);
    ui->MenuItem2->setIcon(ImageList1[1]);
    ui->MenuItem3->setIcon(ImageList1[2]);
    ui->MenuItem4->setIcon(ImageList1[2]);
    ui->MenuItem5->setIcon(ImageList1[3]);

    // A long status line is cut to the window's width, and whole in its tooltip.
    auto* statusPanel = new ElidingLabel(ui->StatusBar1);
    statusPanel->setObjectName(QStringLiteral("StatusPanel0"));
    ui->StatusBar1->addWidget(statusPanel, 1);
    ui->StatusBar1->setSizeGripEnabled(false);

    // Enabled, unlike the others, so that pointing at it shows which disk it stands for.
    ui->SSDImage->setEnabled(true);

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

    // Previous and Next.
    connect(ui->Button1, &QPushButton::clicked, this,
            [this] { onScreen().ShowDrive(onScreen().shownDrive() - 1); });
    connect(ui->Button2, &QPushButton::clicked, this,
            [this] { onScreen().ShowDrive(onScreen().shownDrive() + 1); });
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

    // A greyed item says why it is off (Start Self-Test does): as its tooltip, and in the status
    // bar while it is highlighted. So that the keyboard reaches it too, the File menu lets the
    // arrow keys stop on greyed items, as some desktops' menus do anyway.
    ui->MenuItem1->setToolTipsVisible(true);
    ui->MenuItem1->setStyle(new GreyedItemsReachableStyle(ui->MenuItem1));
    connect(ui->MenuItem1, &QMenu::aboutToHide, ui->StatusBar1, &QStatusBar::clearMessage);

    connect(ui->MenuItem2, &QAction::triggered, this, &TForm1::MenuItem2Click);
    connect(ui->MenuItem3, &QAction::triggered, this, &TForm1::MenuItem3Click);
    connect(ui->MenuItem4, &QAction::triggered, this, &TForm1::MenuItem4Click);
    connect(ui->MenuItem5, &QAction::triggered, this, &TForm1::MenuItem5Click);
    connect(ui->MenuItem6, &QAction::triggered, this, &TForm1::MenuItem6Click);
    connect(ui->MenuItem7, &QAction::triggered, this, [this] { refresh_->selfTests().start(); });
    connect(ui->AcceptWarningItem, &QAction::triggered, this,
            [this] { refresh_->acceptWarning().ask(); });

    // Fixed size, no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    menuBar()->setFixedHeight(FormGeometry::MenuBarHeight);
    setFixedSize(FormGeometry::Width, FormGeometry::Height);
    return *statusPanel;
}

void TForm1::createTrayIcon() {
    auto* PopupMenu1 = new QMenu(this);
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
}

void TForm1::FormCreate() {
    display_->setFixedCaptions();
    refresh_->FormCreate();
}

// The status bar is the form's own, not the main window's: a highlighted menu item's status tip
// is shown there by hand, over the status line, until the menu closes. Painting's threads are
// settled as the window is first shown.
bool TForm1::event(QEvent* event) {
    if (event->type() == QEvent::Show) {
        settlePaintingThreads();
    }
    if (event->type() == QEvent::StatusTip) {
        // Cut to the bar's width like the status line: the whole of it is the item's tooltip.
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        QStatusBar& bar = *ui->StatusBar1;
        bar.showMessage(
            bar.fontMetrics().elidedText(tip, Qt::ElideRight, bar.contentsRect().width()));
        return true;
    }
    return QMainWindow::event(event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    // Once the program is ending, a close request asks nothing: QCoreApplication::quit() sends
    // one to every window, and the question has been answered already.
    if (refresh_->rules().ending()) {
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
    refresh_->rules().endProgram();
}

void TForm1::FormCloseQuery(bool& CanClose) {
    // No error can arise here, so it needs no guard.
    switch (askExitQuestion()) {
    case UserDialogs::ExitAnswer::Yes:
        refresh_->rules().endProgram();
        break;
    case UserDialogs::ExitAnswer::No:
        CanClose = false;
        break;
    case UserDialogs::ExitAnswer::Other:
        break;
    }
}

UserDialogs::ExitAnswer TForm1::askExitQuestion() {
    const Reentry::QuestionOpen open = refresh_->rules().questionOpen();
    return services_.dialogs->confirmExit(this);
}

} // namespace korvanelight
