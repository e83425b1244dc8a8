// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The user's commands: to the tray and back, the full report, tray Exit, the tray icon's clicks.

#include "form1.h"

#include "ui_form1.h"

#include <QDir>
#include <QFileInfo>
#include <QSystemTrayIcon>

namespace korvanelight {

void TForm1::MenuItem2Click() {
    refresh_->rules().runHandler([this] {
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
    refresh_->rules().runHandler([this] { close(); });
}

void TForm1::MenuItem4Click() {
    refresh_->rules().runHandler([this] {
        if (askExitQuestion() == UserDialogs::ExitAnswer::Yes) {
            refresh_->rules().endProgram();
        }
    });
}

void TForm1::MenuItem5Click() {
    refresh_->rules().runHandler([this] {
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
    refresh_->rules().runHandler([this] {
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

void TForm1::TrayIcon1Click() {
    // The tray menu opens by the tray's own gesture; a single click does nothing.
}

void TForm1::TrayIcon1DblClick() {
    refresh_->rules().runHandler([this] {
        if (windowState() & Qt::WindowMinimized) {
            setWindowState(windowState() & ~Qt::WindowMinimized);
            show();
        }
    });
}

} // namespace korvanelight
