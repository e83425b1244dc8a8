// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "form1.h"
#include "singleinstance.h"
#include "standardiconstyle.h"
#include "startoptions.h"
#include "traywait.h"

#include <QApplication>
#include <QSystemTrayIcon>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>

using namespace korvanelight;

namespace {

void printLine(FILE* stream, const QString& line) {
    QTextStream(stream) << line << Qt::endl;
}

// Qt ends a program it cannot give a display with an abort, which leaves a core dump and a page of
// plugin advice. Before the application object: say it in one line and end with status 1.
bool displayNamed(int argc, char* argv[]) {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
        !qEnvironmentVariableIsEmpty("DISPLAY") ||
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        return true;
    }
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "-platform") == 0 || qstrcmp(argv[i], "-display") == 0) {
            return true;
        }
    }
    return false;
}

// While the application object opens the display: a display that is named but cannot be
// reached (the X server gone, no right to it) is Qt's fatal message; what Qt says before it is
// kept back, and passed on once the display is open.
QtMessageHandler previousHandler = nullptr;
QList<std::tuple<QtMsgType, QString, QString>> heldMessages;

void holdWhileOpening(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        printLine(stderr, QStringLiteral("korvane-light: cannot open the display \"%1\"; it "
                                         "needs a desktop session to show its window.")
                              .arg(qEnvironmentVariable("DISPLAY")));
        std::_Exit(1);
    }
    heldMessages.append({type, QString::fromUtf8(context.category), text});
}

void passHeldMessages() {
    qInstallMessageHandler(previousHandler);
    for (const auto& [type, category, text] : std::as_const(heldMessages)) {
        const QByteArray categoryName = category.toUtf8();
        const QMessageLogContext context(nullptr, 0, nullptr, categoryName.constData());
        qt_message_output(type, context, text);
    }
    heldMessages.clear();
}

} // namespace

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    const StartOptions options = readStartOptions(arguments);
    switch (options.action) {
    case StartOptions::Action::ShowHelp:
        QTextStream(stdout) << startOptionsHelp();
        return 0;
    case StartOptions::Action::ShowVersion:
        printLine(stdout, QStringLiteral("korvane-light " KORVANE_LIGHT_VERSION));
        return 0;
    case StartOptions::Action::Refuse:
        printLine(stderr,
                  QStringLiteral("korvane-light: %1 See korvane-light --help.").arg(options.error));
        return kUsageStatus;
    case StartOptions::Action::Run:
        break;
    }
    if (!displayNamed(argc, argv)) {
        printLine(stderr, QStringLiteral("korvane-light: no display (neither DISPLAY nor "
                                         "WAYLAND_DISPLAY is set); it needs a desktop session "
                                         "to show its window."));
        return 1;
    }

    // The menu bar is part of the window's fixed layout, never a desktop's global menu; nor does
    // the start-up then ask the session bus whether such a menu is there.
    QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    previousHandler = qInstallMessageHandler(holdWhileOpening);
    QApplication app(argc, argv);
    passHeldMessages();
    QApplication::setApplicationName(QStringLiteral("korvane-light"));
    QApplication::setApplicationVersion(QStringLiteral(KORVANE_LIGHT_VERSION));
    // Desktops match the window and the tray entry to the installed menu entry by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("korvane-light"));
    QApplication::setStyle(new StandardIconStyle(QApplication::style()));
    // The window ends the program itself; the password prompt closing before it is shown,
    // or the window hiding into the tray, must not.
    QApplication::setQuitOnLastWindowClosed(false);

    // Checked before anything is asked: a second start in this session shows the first one's
    // window and ends.
    SingleInstance instance(QStringLiteral(KORVANE_LIGHT_BUS_NAME));
    if (!instance.claim()) {
        QString error;
        if (instance.activateRunning(&error)) {
            return 0;
        }
        QTextStream(stderr) << "korvane-light already runs in this session, but did not answer: "
                            << error << Qt::endl;
        return 1;
    }
    // While the first start still asks for the password, its prompt is what comes forward.
    instance.setActivationHandler([] {
        if (QWidget* prompt = QApplication::activeModalWidget()) {
            prompt->raise();
            prompt->activateWindow();
        }
    });

    TForm1 Form1(FormServices::real());
    instance.setActivationHandler([&Form1] { Form1.MenuItem5Click(); });
    // Started at login (--tray), the window waits in the tray as File > Minimize System Tray
    // leaves it; with no tray to wait in, it is shown, or nothing of the program could be reached.
    if (options.inTray) {
        waitForTray(Form1, {&QSystemTrayIcon::isSystemTrayAvailable,
                            [&Form1] { return Form1.isVisible(); },
                            [&Form1] { Form1.MenuItem2Click(); }, [&Form1] { Form1.show(); }});
    } else {
        Form1.show();
    }
    if (Form1.terminationRequested()) {
        // Ending was asked for during start-up, before the event loop could see it:
        // show the window, handle what is pending once, and stop.
        QApplication::processEvents();
        return 0;
    }
    return QApplication::exec();
}
