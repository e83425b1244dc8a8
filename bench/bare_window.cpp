// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The yardstick for start-up: a bare Qt window with a tray icon and one line of text, the least
// a tray program of this kind can start with.

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QSystemTrayIcon>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);

    QPixmap square(22, 22);
    square.fill(Qt::darkGreen);
    const QIcon icon(square);
    QSystemTrayIcon tray(icon);
    tray.show();

    QLabel window(QStringLiteral("One line of text in a bare window."));
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.resize(400, 120);
    window.show();
    return QApplication::exec();
}
