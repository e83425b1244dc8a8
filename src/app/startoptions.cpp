// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startoptions.h"

#include <QCommandLineParser>

namespace korvanelight {

namespace {

// Qt's own options for a GUI application that take a value (QGuiApplication and QApplication
// read them from the command line); a session manager restarts a program with -session.
const char* const kQtOptionsWithValue[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin",   "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "display",       "geometry", "session",
    "style",       "stylesheet",
};
// …and those that take none.
const char* const kQtFlags[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

} // namespace

// Uses parse(), which only reports: nothing is printed and the program is not ended here, so the
// caller must act on the returned action. Errors are checked first, so "--help foo" is refused
// rather than answered.
StartOptions readStartOptions(const QStringList& arguments) {
    QCommandLineParser parser;
    // Qt's options are words after a single dash ("-platform"), not bundled letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // The descriptions stay empty because the parser's generated help is not used;
    // startOptionsHelp() holds the text, and an option added here needs its line there too.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
    const QCommandLineOption tray(QStringLiteral("tray"), QString());
    parser.addOptions({help, version, tray});
    for (const char* name : kQtOptionsWithValue) {
        // The value name is what makes the option take a value. Without it, the "offscreen" of
        // "-platform offscreen" would count as a positional argument and be refused below.
        parser.addOption(
            QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
    }
    for (const char* name : kQtFlags) {
        parser.addOption(QCommandLineOption(QString::fromLatin1(name), QString()));
    }

    StartOptions options;
    // Fails on an unknown option, on "-vh" (read as one long name), or on a missing value, as when
    // "-platform" comes last.
    if (!parser.parse(arguments)) {
        options.action = StartOptions::Action::Refuse;
        options.error = parser.errorText();
        return options;
    }
    // The parser skips the program's name, so anything left is a stray word; only the first is
    // reported.
    if (!parser.positionalArguments().isEmpty()) {
        options.action = StartOptions::Action::Refuse;
        options.error = QStringLiteral("Unexpected argument '%1'.")
                            .arg(parser.positionalArguments().constFirst());
        return options;
    }
    // Help wins when both are given; with neither, the action keeps its default, Run.
    if (parser.isSet(help)) {
        options.action = StartOptions::Action::ShowHelp;
    } else if (parser.isSet(version)) {
        options.action = StartOptions::Action::ShowVersion;
    }
    options.inTray = parser.isSet(tray);
    return options;
}

// The status 2 in this text is written by hand and must change together with kUsageStatus.
QString startOptionsHelp() {
    return QStringLiteral(
        "Usage: korvane-light [--tray]\n"
        "Shows the health and temperature of this computer's drives in a window, and the first\n"
        "drive's temperature in the system tray.\n"
        "\n"
        "Options:\n"
        "  --tray         start hidden in the system tray (the window is shown where no tray\n"
        "                 has come within ten seconds)\n"
        "  -h, --help     print this help and exit\n"
        "  -v, --version  print the version and exit\n"
        "\n"
        "Exit status: 0 when the program ended normally, 1 when it could not start (no display,\n"
        "or a running copy that does not answer), 2 for an unknown option.\n");
}

} // namespace korvanelight
