// The user's commands: to the tray and back, the full report, the self-test, tray Exit, Previous
// and Next, the SSD picture's hint (by pointer, and by keyboard for those who use no pointer).

#include "form1.h"

#include "ui_form1.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolTip>

namespace korvanelight {

void TForm1::MenuItem2Click() {
    runHandler([this] {
        TrayIcon1->show();
        setWindowState(windowState() | Qt::WindowMinimized);
        // Without a tray to bring it back from, a hidden window would be lost for good:
        // it stays minimised in the task bar instead.
        if (services_.systemTrayAvailable()) {
            hide();
        }
        ui->MenuItem5->setEnabled(true);
    });
}

void TForm1::MenuItem3Click() {
    // The close request asks the exit question itself, so the user is asked once.
    runHandler([this] { close(); });
}

void TForm1::MenuItem4Click() {
    runHandler([this] {
        if (askExitQuestion() == UserDialogs::ExitAnswer::Yes) {
            refresh_->rules().endProgram();
        }
    });
}

void TForm1::MenuItem5Click() {
    runHandler([this] {
        setWindowState(windowState() & ~Qt::WindowMinimized);
        show();
        raise();
        activateWindow();
        ui->MenuItem5->setEnabled(false);
    });
}

// Korvane's HTML report in the user's browser, from where the drives are read (the system's
// report when the window reads the system's). The browser runs as the user, like this program:
// the report is only read.
void TForm1::MenuItem6Click() {
    runHandler([this] {
        const QString report = refresh_->source().folder() + QStringLiteral("report.html");
        const QString shownPath = QDir::toNativeSeparators(report);
        if (!QFileInfo(report).isFile()) {
            services_.dialogs->tell(
                this, QStringLiteral("There is no full report yet: Korvane writes %1 when it "
                                     "reads the drives, at start-up and at every refresh.")
                          .arg(shownPath));
            return;
        }
        if (!services_.openInBrowser(QUrl::fromLocalFile(report))) {
            services_.dialogs->tell(
                this, QStringLiteral("No browser could be started to show %1.").arg(shownPath));
        }
    });
}

void TForm1::MenuItem7Click() {
    refresh_->selfTests().start();
}

void TForm1::AcceptWarningItemClick() {
    refresh_->acceptWarning().ask();
}

void TForm1::Button1Click() {
    ShowDrive(shownDrive() - 1);
}

void TForm1::Button2Click() {
    ShowDrive(shownDrive() + 1);
}

void TForm1::TrayIcon1Click() {
    // The tray menu opens by the tray's own gesture; a single click does nothing.
}

void TForm1::TrayIcon1DblClick() {
    runHandler([this] {
        if (windowState() & Qt::WindowMinimized) {
            setWindowState(windowState() & ~Qt::WindowMinimized);
            show();
        }
    });
}

void TForm1::SSDImageClick() {
    runHandler([this] { showSsdHint(); });
}

void TForm1::SSDImageMouseEnter() {
    runHandler([this] { showSsdHint(); });
}

void TForm1::showSsdHint() {
    display_->showSsdHint(reports(), shownDrive());
}

// The hint as a tooltip under the picture, for a user who reached it with the keyboard: no
// pointer rests on it to show one.
void TForm1::showSsdHintByKeyboard() {
    SSDImageClick();
    const QWidget* picture = ui->SSDImage;
    QToolTip::showText(picture->mapToGlobal(QPoint(0, picture->height())), picture->toolTip(),
                       ui->SSDImage);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->SSDImage) {
        if (event->type() == QEvent::Enter) {
            SSDImageMouseEnter();
        } else if (event->type() == QEvent::MouseButtonRelease &&
                   static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            SSDImageClick();
        } else if (event->type() == QEvent::FocusIn &&
                   static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason) {
            // Once the focus has moved: a tooltip closes at any focus event, and the move
            // from the control before is not over while this one is delivered.
            QTimer::singleShot(0, this, [this] {
                if (ui->SSDImage->hasFocus()) {
                    showSsdHintByKeyboard();
                }
            });
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
                showSsdHintByKeyboard();
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace korvanelight
