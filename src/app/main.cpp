#include "form1.h"
#include "singleinstance.h"
#include "standardiconstyle.h"

#include <QApplication>
#include <QTextStream>

using namespace korvanelight;

int main(int argc, char* argv[]) {
    // The menu bar is part of the window's fixed layout, never a desktop's global menu; nor does
    // the start-up then ask the session bus whether such a menu is there.
    QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    QApplication app(argc, argv);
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
    Form1.show();
    if (Form1.terminationRequested()) {
        // Ending was asked for during start-up, before the event loop could see it:
        // show the window, handle what is pending once, and stop.
        QApplication::processEvents();
        return 0;
    }
    return QApplication::exec();
}
