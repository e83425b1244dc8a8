// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor for start-up: the least a tray program that asks for a password can start with, as
// Qt builds such a prompt by default. A tray icon, then QInputDialog's password prompt (a label,
// a password line, OK and Cancel) with the same title and text as ours, so that the two prompts
// are the same pixels. With --tray-only, the floor for waiting in the tray: the tray icon alone,
// and the event loop running until the program is ended.

#include <QApplication>
#include <QInputDialog>
#include <QPixmap>
#include <QSystemTrayIcon>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);

    QPixmap square(22, 22);
    square.fill(Qt::darkGreen);
    QSystemTrayIcon tray{QIcon(square)};
    tray.show();
    if (QCoreApplication::arguments().contains(QStringLiteral("--tray-only")))
        return QApplication::exec();

    bool confirmed = false;
    const QString password = QInputDialog::getText(
        nullptr, QStringLiteral("Korvane light"), QStringLiteral("Please enter the sudo password:"),
        QLineEdit::Password, QString(), &confirmed);
    return confirmed && !password.isEmpty() ? 0 : 1;
}
