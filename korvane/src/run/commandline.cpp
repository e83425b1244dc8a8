// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "run/commandline.h"

#include "common/selftestcontract.h"

#include <optional>

namespace korvane {

namespace {

// Adds a drive named as "DEVICE" or "DEVICE=SERIAL"; the reason when it cannot be. A drive
// named twice alike is taken once; named with two serial numbers, which one was meant is not
// known. An empty serial would check nothing.
std::optional<QString> addDrive(QStringList& drives, const QString& argument) {
    const shared::DriveArgument drive = shared::parseDriveArgument(argument);
    if (drive.serial && drive.serial->isEmpty())
        return QStringLiteral("%1 names no serial number: give the one the report showed, or "
                              "leave out the \"=\"")
            .arg(printable(argument));
    for (const QString& named : drives) {
        if (named == argument)
            return std::nullopt;
        if (shared::parseDriveArgument(named).device == drive.device)
            return QStringLiteral("%1 is named twice, as %2 and %3: name it once")
                .arg(printable(drive.device), printable(named), printable(argument));
    }
    drives.append(argument);
    return std::nullopt;
}

QString chooseOne() {
    return QStringLiteral("choose one of -xml, -html and -prom");
}

// -accept [--undo] names exactly one drive, with its serial number: what is accepted belongs to
// that drive, and a drive swapped since the report must not inherit it.
CommandLine acceptOptions(Options options, bool formatGiven) {
    if (options.selfTest)
        return UsageError{QStringLiteral("choose one of -accept and -selftest")};
    if (formatGiven || options.toFile || !options.promFile.isEmpty() ||
        !options.reportFolder.isEmpty() || !options.metricsFolder.isEmpty())
        return UsageError{QStringLiteral("-accept writes no report: leave out -xml, -html, -prom, "
                                         "-r, --prom-file, --report-dir and --metrics-dir")};
    const shared::DriveArgument drive = shared::parseDriveArgument(options.selfTestDrives.value(0));
    if (options.selfTestDrives.size() != 1 || !drive.serial || drive.serial->isEmpty())
        return UsageError{QStringLiteral("-accept takes one drive as DEVICE=SERIAL (the serial "
                                         "number the report showed)")};
    options.acceptDevice = drive.device;
    options.acceptSerial = *drive.serial;
    options.selfTestDrives.clear();
    return options;
}

// What the arguments have said so far.
struct Parsed {
    Options options;
    bool formatGiven = false;
    bool undo = false;                // --undo, which goes with -accept
    std::optional<CommandLine> early; // --help or --version: the rest does not matter
    QString error;                    // why the last option cannot be taken
};

// How an option takes its value: none; the next argument, whatever it is; or "--name VALUE" or
// "--name=VALUE", never empty.
enum class Takes { Nothing, NextArgument, Value };

// One option: its name, how it takes its value, and what it does with it (or the error it
// gives).
struct OptionRow {
    QLatin1StringView name;
    Takes takes;
    void (*apply)(Parsed& parsed, const QString& value);
};

void takeFormat(Parsed& parsed, ReportFormat format) {
    if (parsed.formatGiven && format != parsed.options.format)
        parsed.error = chooseOne();
    parsed.options.format = format;
    parsed.formatGiven = true;
}

// A path option's value, kept as it is given: what it names is checked before the run starts.
template <QString Options::*path> void takePath(Parsed& parsed, const QString& value) {
    parsed.options.*path = value;
}

void takeSelfTest(Parsed& parsed, const QString& kind) {
    if (kind == QLatin1String("short"))
        parsed.options.selfTest = SelfTestKind::Short;
    else if (kind == QLatin1String("long"))
        parsed.options.selfTest = SelfTestKind::Long;
    else
        parsed.error = QStringLiteral("-selftest takes short or long");
}

void takeTimeLimit(Parsed& parsed, const QString& value) {
    bool ok = false;
    const int seconds = value.toInt(&ok);
    if (!ok || seconds < 1 || seconds > 3600)
        parsed.error = QStringLiteral("--time-limit takes whole seconds from 1 to 3600");
    parsed.options.timeLimit = std::chrono::seconds(seconds);
}

using namespace Qt::StringLiterals;
using Value = const QString&;
const OptionRow optionRows[] = {
    {"-h"_L1, Takes::Nothing, [](Parsed& p, Value) { p.early = ShowHelp{}; }},
    {"--help"_L1, Takes::Nothing, [](Parsed& p, Value) { p.early = ShowHelp{}; }},
    {"--version"_L1, Takes::Nothing, [](Parsed& p, Value) { p.early = ShowVersion{}; }},
    {"-xml"_L1, Takes::Nothing, [](Parsed& p, Value) { takeFormat(p, ReportFormat::Xml); }},
    {"-html"_L1, Takes::Nothing, [](Parsed& p, Value) { takeFormat(p, ReportFormat::Html); }},
    {"-prom"_L1, Takes::Nothing, [](Parsed& p, Value) { takeFormat(p, ReportFormat::Prometheus); }},
    {"-r"_L1, Takes::Nothing, [](Parsed& p, Value) { p.options.toFile = true; }},
    {"-selftest"_L1, Takes::NextArgument, takeSelfTest},
    {"-accept"_L1, Takes::Nothing,
     [](Parsed& p, Value) {
         p.options.accept = p.undo ? AcceptAction::Undo : AcceptAction::Accept;
     }},
    {"--undo"_L1, Takes::Nothing,
     [](Parsed& p, Value) {
         p.undo = true;
         if (p.options.accept)
             p.options.accept = AcceptAction::Undo;
     }},
    {"--smartctl"_L1, Takes::Value, takePath<&Options::smartctl>},
    {"--state-dir"_L1, Takes::Value, takePath<&Options::stateDirectory>},
    {"--sysfs"_L1, Takes::Value, takePath<&Options::sysfs>},
    {"--prom-file"_L1, Takes::Value, takePath<&Options::promFile>},
    {"--report-dir"_L1, Takes::Value, takePath<&Options::reportFolder>},
    {"--metrics-dir"_L1, Takes::Value, takePath<&Options::metricsFolder>},
    {"--mountinfo"_L1, Takes::Value, takePath<&Options::mountinfo>},
    {"--time-limit"_L1, Takes::Value, takeTimeLimit},
};

// The option an argument names: "--name", or "--name=VALUE" for one that takes a value.
const OptionRow* optionRow(const QString& argument) {
    for (const OptionRow& row : optionRows) {
        if (argument == row.name ||
            (row.takes == Takes::Value && argument.startsWith(row.name) &&
             argument.size() > row.name.size() && argument.at(row.name.size()) == u'='))
            return &row;
    }
    return nullptr;
}

} // namespace

CommandLine parseCommandLine(const QStringList& arguments) {
    Parsed parsed;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (const OptionRow* row = optionRow(argument)) {
            QString value;
            if (row->takes == Takes::NextArgument) {
                value = arguments.value(++i);
            } else if (row->takes == Takes::Value) {
                if (argument.size() > row->name.size())
                    value = argument.mid(row->name.size() + 1);
                else if (i + 1 < arguments.size())
                    value = arguments.at(++i);
                if (value.isEmpty())
                    return UsageError{QStringLiteral("option %1 needs a value").arg(row->name)};
            }
            row->apply(parsed, value);
            if (!parsed.error.isEmpty())
                return UsageError{parsed.error};
            if (parsed.early)
                return *parsed.early;
            continue;
        }
        // The drives a self-test or accept run names: device paths, never options. Each drive
        // once.
        if (argument.startsWith(QLatin1String("/dev/"))) {
            if (const std::optional<QString> error =
                    addDrive(parsed.options.selfTestDrives, argument))
                return UsageError{*error};
            continue;
        }
        if (argument.isEmpty())
            return UsageError{QStringLiteral("an empty argument is no option")};
        return UsageError{QStringLiteral("unknown option %1").arg(printable(argument))};
    }
    Options& options = parsed.options;
    bool& formatGiven = parsed.formatGiven;
    const bool undo = parsed.undo;
    const bool systemReports = !options.reportFolder.isEmpty() || !options.metricsFolder.isEmpty();
    if (undo && !options.accept)
        return UsageError{QStringLiteral("--undo goes with -accept only")};
    if (options.accept)
        return acceptOptions(options, formatGiven);
    if (options.selfTest) {
        if (systemReports)
            return UsageError{QStringLiteral(
                "-selftest writes no report: leave out --report-dir and --metrics-dir")};
        if (formatGiven || options.toFile || !options.promFile.isEmpty())
            return UsageError{QStringLiteral("-selftest writes no report: leave out -xml, -html, "
                                             "-prom, -r and --prom-file")};
        return options;
    }
    if (!options.selfTestDrives.isEmpty())
        return UsageError{QStringLiteral("drives are named with -selftest only")};
    if (systemReports) {
        if (options.reportFolder.isEmpty())
            return UsageError{QStringLiteral("--metrics-dir goes with --report-dir only")};
        if (formatGiven || options.toFile || !options.promFile.isEmpty())
            return UsageError{QStringLiteral("--report-dir writes both reports: leave out -xml, "
                                             "-html, -prom, -r and --prom-file")};
        return options;
    }
    // --prom-file says which output is meant; -r would name a second place for it.
    if (!options.promFile.isEmpty()) {
        if (formatGiven && options.format != ReportFormat::Prometheus)
            return UsageError{QStringLiteral("--prom-file goes with -prom only")};
        if (options.toFile)
            return UsageError{QStringLiteral("choose one of -r and --prom-file")};
        options.format = ReportFormat::Prometheus;
        formatGiven = true;
    }
    if (!formatGiven)
        return UsageError{chooseOne()};
    return options;
}

QString printable(const QString& argument) {
    QString shown;
    for (const QChar c : argument) {
        if (c == QLatin1Char('\\'))
            shown += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            shown += QLatin1String("\\n");
        else if (c == QLatin1Char('\t'))
            shown += QLatin1String("\\t");
        else if (c == QLatin1Char('\r'))
            shown += QLatin1String("\\r");
        else if (c.unicode() < 0x100 && !c.isPrint())
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else if (!c.isPrint() && !c.isSurrogate())
            shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

QString usageText() {
    return QStringLiteral(
        "Usage: Korvane (-xml | -html | -prom) [-r] [options]\n"
        "       Korvane --prom-file PATH [options]\n"
        "       Korvane --report-dir DIR [--metrics-dir DIR] [options]\n"
        "       Korvane -selftest (short | long) [DEVICE[=SERIAL]...] [options]\n"
        "       Korvane -accept [--undo] DEVICE=SERIAL [options]\n"
        "Reads the health of this machine's drives through smartctl and writes a report, or\n"
        "asks drives to test themselves.\n"
        "\n"
        "  -xml                  write the XML report\n"
        "  -html                 write the HTML report\n"
        "  -prom                 write the readings as Prometheus metrics (text format)\n"
        "  -r                    write report.xml, report.html or korvane.prom beside this\n"
        "                        program instead of standard output\n"
        "  --prom-file PATH      write the metrics to PATH (for node_exporter's textfile\n"
        "                        collector)\n"
        "  --report-dir DIR      write report.xml and report.html into DIR, root's and\n"
        "                        writable by no other user (made, mode 0755, if missing):\n"
        "                        the system-wide reports every user's window reads\n"
        "  --metrics-dir DIR     with --report-dir: also write korvane.prom into DIR when\n"
        "                        DIR exists (node_exporter's textfile collector folder)\n"
        "  -selftest short|long  ask each drive named (default: every drive) to start its\n"
        "                        own short or extended self-test, and end at once; a drive\n"
        "                        that sleeps is not woken; with =SERIAL a drive that now\n"
        "                        reports another serial number is refused\n"
        "  -accept DEVICE=SERIAL keep a yellow drive's warnings as they are now: they warn\n"
        "                        again only when a value rises; critical ones cannot be\n"
        "                        accepted; --undo forgets them\n"
        "  --smartctl PATH       the smartctl to run (default: smartctl on PATH)\n"
        "  --state-dir DIR       where earlier readings are kept (default: /var/lib/korvane)\n"
        "  --sysfs DIR           where to find block devices (default: /sys)\n"
        "  --mountinfo FILE      where to find the root file system (default:\n"
        "                        /proc/self/mountinfo)\n"
        "  --time-limit SECONDS  how long one drive may take to answer (default: 60)\n"
        "  -h, --help            show this help\n"
        "  --version             show Korvane's version\n"
        "\n"
        "Runs as root. Exit status: 0 the reports were written (a drive that could not be\n"
        "read is in them, and named on standard error); 2 nothing was written (with\n"
        "--report-dir: a file could not be written); 3 the reports were written, but the\n"
        "readings could not be kept in the state directory (full, or not writable), so the\n"
        "history does not grow. With -selftest:\n"
        "0 each drive named is testing itself; 1 some could not start a test; 2 none was\n"
        "started (usage, a drive not found or swapped, smartctl or the state unusable).\n"
        "With -accept: 0 accepted (or, with --undo, forgotten); 2 nothing changed.\n"
        "A run a signal ends: 128 + the signal's number (143 for SIGTERM).\n");
}

} // namespace korvane
