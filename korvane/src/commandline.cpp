#include "commandline.h"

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

} // namespace

CommandLine parseCommandLine(const QStringList& arguments) {
    Options options;
    bool formatGiven = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("-h") || argument == QLatin1String("--help"))
            return ShowHelp{};
        if (argument == QLatin1String("--version"))
            return ShowVersion{};
        if (argument == QLatin1String("-xml") || argument == QLatin1String("-html")) {
            const ReportFormat format =
                argument == QLatin1String("-xml") ? ReportFormat::Xml : ReportFormat::Html;
            if (formatGiven && format != options.format)
                return UsageError{QStringLiteral("choose one of -xml and -html")};
            options.format = format;
            formatGiven = true;
            continue;
        }
        if (argument == QLatin1String("-r")) {
            options.toFile = true;
            continue;
        }
        QString value;
        QString error;
        if (takeValue(arguments, i, QStringLiteral("--smartctl"), value, error)) {
            options.smartctl = value;
        } else if (takeValue(arguments, i, QStringLiteral("--state-dir"), value, error)) {
            options.stateDirectory = value;
        } else if (takeValue(arguments, i, QStringLiteral("--sysfs"), value, error)) {
            options.sysfs = value;
        } else if (takeValue(arguments, i, QStringLiteral("--mountinfo"), value, error)) {
            options.mountinfo = value;
        } else if (takeValue(arguments, i, QStringLiteral("--time-limit"), value, error)) {
            bool ok = false;
            const int seconds = value.toInt(&ok);
            if (error.isEmpty() && (!ok || seconds < 1 || seconds > 3600))
                error = QStringLiteral("--time-limit takes whole seconds from 1 to 3600");
            options.timeLimit = std::chrono::seconds(seconds);
        } else {
            return UsageError{QStringLiteral("unknown option %1").arg(argument)};
        }
        if (!error.isEmpty())
            return UsageError{error};
    }
    if (!formatGiven)
        return UsageError{QStringLiteral("choose one of -xml and -html")};
    return options;
}

QString usageText() {
    return QStringLiteral(
        "Usage: Korvane (-xml | -html) [-r] [options]\n"
        "Reads the health of this machine's drives through smartctl and writes a report.\n"
        "\n"
        "  -xml                  write the XML report\n"
        "  -html                 write the HTML report\n"
        "  -r                    write report.xml or report.html beside this program instead\n"
        "                        of standard output\n"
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
        "drive could not be read or no drive was found; 2 nothing was written.\n");
}
