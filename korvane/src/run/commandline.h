// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "state/selftestkind.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>
#include <variant>

namespace korvane {

// The window's two reports, and metrics in the Prometheus text format.
enum class ReportFormat { Xml, Html, Prometheus };

// -accept: keep a yellow drive's warnings as they are now, so that only a rise warns again;
// -accept --undo: forget them.
enum class AcceptAction { Accept, Undo };

// What one run of Korvane was asked to do. The paths beyond the report choice exist for tests
// and packagers; their defaults are the machine's own.
struct Options {
    ReportFormat format = ReportFormat::Xml;
    bool toFile = false; // -r: report.xml / report.html / korvane.prom beside the executable
    QString promFile;    // --prom-file: the metrics to this path instead
    // --report-dir: report.xml and report.html, both from one reading of the drives, into this
    // folder (the system-wide reports every user's window reads); the format is not asked for.
    QString reportFolder;
    // --metrics-dir, with --report-dir: korvane.prom into this folder too, when it exists
    // (node_exporter's textfile collector folder, there only when node_exporter is installed).
    QString metricsFolder;
    QString smartctl; // empty: "smartctl" found on PATH
    QString stateDirectory = QStringLiteral("/var/lib/korvane");
    QString sysfs = QStringLiteral("/sys");
    QString mountinfo = QStringLiteral("/proc/self/mountinfo");
    std::chrono::seconds timeLimit{60};
    // How long to wait for another run on the same state directory; empty: stateLockWait().
    std::optional<std::chrono::milliseconds> lockWait;
    // -selftest: start the drives' own tests instead of writing a report.
    std::optional<SelfTestKind> selfTest;
    // The drives to test, each "DEVICE" or "DEVICE=SERIAL" (the serial the report showed, so
    // that a drive swapped since is refused); empty: every drive.
    QStringList selfTestDrives;
    // -accept [--undo] DEVICE=SERIAL: the one drive, with the serial the report showed.
    std::optional<AcceptAction> accept;
    QString acceptDevice;
    QString acceptSerial;
};

struct ShowHelp {};
struct ShowVersion {};
struct UsageError {
    QString message;
};

using CommandLine = std::variant<Options, ShowHelp, ShowVersion, UsageError>;

// Reads the arguments after the program name.
CommandLine parseCommandLine(const QStringList& arguments);

QString usageText();

// An argument as messages show it: control characters, line breaks and other unprintable
// characters as escapes ("\x01", "\n"), so that a name is never shown as another one, and a
// backslash doubled so that the escapes stay unambiguous.
QString printable(const QString& argument);

} // namespace korvane
