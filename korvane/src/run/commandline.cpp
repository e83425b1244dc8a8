#include "run/commandline.h"

#include "selftestcontract.h"

#include <optional>

namespace korvane {

namespace {

// Accepts "--name VALUE" and "--name=VALUE"; advances i past what it used.
bool takeValue(const QStringList& arguments, qsizetype& i, const QString& name, QString& value,
               QString& error) {
    const QString& argument = arguments.at(i);
    if (argument.startsWith(name + QLatin1Char('='))) {
        value = argument.mid(name.size() + 1);
    } else if (argument == name) {
        if (i + 1 >= arguments.size()) {
            error = QStringLiteral("option %1 needs a value").arg(name);
            return true;
        }
        value = arguments.at(++i);
    } else {
        return false;
    }
    if (value.isEmpty())
        error = QStringLiteral("option %1 needs a value").arg(name);
    return true;
}

std::optional<ReportFormat> formatOption(const QString& argument) {
    if (argument == QLatin1String("-xml"))
        return ReportFormat::Xml;
    if (argument == QLatin1String("-html"))
        return ReportFormat::Html;
    if (argument == QLatin1String("-prom"))
        return ReportFormat::Prometheus;
    return std::nullopt;
}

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

} // namespace

CommandLine parseCommandLine(const QStringList& arguments) {
    Options options;
    bool formatGiven = false;
    bool undo = false; // --undo, which goes with -accept
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("-h") || argument == QLatin1String("--help"))
            return ShowHelp{};
        if (argument == QLatin1String("--version"))
            return ShowVersion{};
        if (const std::optional<ReportFormat> format = formatOption(argument)) {
            if (formatGiven && *format != options.format)
                return UsageError{chooseOne()};
            options.format = *format;
            formatGiven = true;
            continue;
        }
        if (argument == QLatin1String("-r")) {
            options.toFile = true;
            continue;
        }
        if (argument == QLatin1String("-selftest")) {
            const QString kind = arguments.value(++i);
            if (kind == QLatin1String("short"))
                options.selfTest = SelfTestKind::Short;
            else if (kind == QLatin1String("long"))
                options.selfTest = SelfTestKind::Long;
            else
                return UsageError{QStringLiteral("-selftest takes short or long")};
            continue;
        }
        if (argument == QLatin1String("-accept")) {
            options.accept = undo ? AcceptAction::Undo : AcceptAction::Accept;
            continue;
        }
        if (argument == QLatin1String("--undo")) {
            undo = true;
            if (options.accept)
                options.accept = AcceptAction::Undo;
            continue;
        }
        // The drives a self-test or accept run names: device paths, never options. Each drive
        // once.
        if (argument.startsWith(QLatin1String("/dev/"))) {
            if (const std::optional<QString> error = addDrive(options.selfTestDrives, argument))
                return UsageError{*error};
            continue;
        }
        if (argument.isEmpty())
            return UsageError{QStringLiteral("an empty argument is no option")};
        QString value;
        QString error;
        if (takeValue(arguments, i, QStringLiteral("--smartctl"), value, error)) {
            options.smartctl = value;
        } else if (takeValue(arguments, i, QStringLiteral("--state-dir"), value, error)) {
            options.stateDirectory = value;
        } else if (takeValue(arguments, i, QStringLiteral("--sysfs"), value, error)) {
            options.sysfs = value;
        } else if (takeValue(arguments, i, QStringLiteral("--prom-file"), value, error)) {
            options.promFile = value;
        } else if (takeValue(arguments, i, QStringLiteral("--report-dir"), value, error)) {
            options.reportFolder = value;
        } else if (takeValue(arguments, i, QStringLiteral("--metrics-dir"), value, error)) {
            options.metricsFolder = value;
        } else if (takeValue(arguments, i, QStringLiteral("--mountinfo"), value, error)) {
            options.mountinfo = value;
        } else if (takeValue(arguments, i, QStringLiteral("--time-limit"), value, error)) {
            bool ok = false;
            const int seconds = value.toInt(&ok);
            if (error.isEmpty() && (!ok || seconds < 1 || seconds > 3600))
                error = QStringLiteral("--time-limit takes whole seconds from 1 to 3600");
            options.timeLimit = std::chrono::seconds(seconds);
        } else {
            return UsageError{QStringLiteral("unknown option %1").arg(printable(argument))};
        }
        if (!error.isEmpty())
            return UsageError{error};
    }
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
        "Runs as root. Exit status: 0 every drive was read; 1 the report was written, but some\n"
        "drive could not be read or no drive was found; 2 nothing was written (with\n"
        "--report-dir: a file could not be written); 3 the report was written, but the\n"
        "readings could not be kept in the state directory (full, or not writable), so the\n"
        "history does not grow. With -selftest:\n"
        "0 each drive named is testing itself; 1 some could not start a test; 2 none was\n"
        "started (usage, a drive not found or swapped, smartctl or the state unusable).\n"
        "With -accept: 0 accepted (or, with --undo, forgotten); 2 nothing changed.\n");
}

} // namespace korvane
