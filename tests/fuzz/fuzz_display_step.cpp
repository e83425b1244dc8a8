// The window's display step over any value lists: it shows the first drive, or stops with one
// of its two errors (a list that is empty, a text that is no integer). Anything else, a crash,
// undefined behaviour or a hang, is a fault.
//
// Input: one entry per line. The entry's first byte picks the list (its value modulo 14; 13 is
// the date), the rest is the value as UTF-8, with the byte 0x1e standing for a line end inside it.

#include "apperror.h"
#include "form1.h"

#include <QApplication>
#include <QRegularExpression>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Reaches the display step directly, the way a refresh cycle calls it after a scan.
struct DisplayStepProbe {
    static void show(TForm1& form, const ReportData& reports, TForm1::CycleKind kind) {
        form.reports_ = reports;
        form.ClearValueDisplay();
        form.UpdateStatusDisplay(kind);
        form.RenderTrayTemperatureIcon();
    }
};

namespace {

class SilentDialogs : public UserDialogs {
public:
    QString askPassword() override { return QStringLiteral("fuzz"); }
    ExitAnswer confirmExit(QWidget*) override { return ExitAnswer::No; }
    ErrorChoice reportError(QWidget*, const QString&) override { return ErrorChoice::GoOn; }
    void tell(QWidget*, const QString&) override {}
};

// No tool runs: the display step is all this target is about.
class NoReportTool : public ReportTool {
public:
    void RunReportTool(const QByteArray&) override {}
};

TForm1* form = nullptr;

ReportData decode(const uint8_t* data, size_t size) {
    QStringList DiskValueLists::*const lists[] = {
        &DiskValueLists::ModelIDBox,     &DiskValueLists::DiskNumberBox,
        &DiskValueLists::DescriptionBox, &DiskValueLists::TipBox,
        &DiskValueLists::ColorBox,       &DiskValueLists::CurrentTempBox,
        &DiskValueLists::MaximumTempBox, &DiskValueLists::PerformanceBox,
        &DiskValueLists::DataSetBox,     &DiskValueLists::HealtBox,
        &DiskValueLists::PowerOnTimeBox, &DiskValueLists::EstimatedBox,
        &DiskValueLists::LifetimeBox};
    ReportData reports;
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const QByteArray& entry : input.split('\n')) {
        if (entry.isEmpty())
            continue;
        QByteArray bytes = entry.mid(1);
        bytes.replace('\x1e', '\n');
        const QString value = QString::fromUtf8(bytes);
        const int pick = static_cast<unsigned char>(entry[0]) % 14;
        if (pick == 13)
            reports.LastUpdateText = value;
        else
            (reports.values.*lists[pick]).append(value);
    }
    return reports;
}

bool documentedError(const QString& message) {
    static const QRegularExpression emptyList(
        QStringLiteral("^List index \\(0\\) out of bounds: [A-Za-z]+Box is empty$"));
    static const QRegularExpression notInteger(QStringLiteral("^\".*\" is an invalid integer$"),
                                               QRegularExpression::DotMatchesEverythingOption);
    return emptyList.match(message).hasMatch() || notInteger.match(message).hasMatch();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_display_step";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    FormServices services;
    services.dialogs = std::make_unique<SilentDialogs>();
    services.reportTool = std::make_unique<NoReportTool>();
    services.reportDirectory = [] { return QStringLiteral("/nonexistent/korvane-fuzz/"); };
    services.systemTrayAvailable = [] { return false; };
    form = new TForm1(std::move(services));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ReportData reports = decode(data, size);
    const auto kind = size % 2 ? TForm1::CycleKind::Refresh : TForm1::CycleKind::StartUp;
    try {
        DisplayStepProbe::show(*form, reports, kind);
    } catch (const AppError& error) {
        if (!documentedError(error.message())) {
            std::fprintf(stderr, "undocumented error: %s\n", qPrintable(error.message()));
            std::abort();
        }
        return 0;
    }
    // Shown in full: the title names the first drive.
    const QString title = QStringLiteral("Disk Information - Disk: ") +
                          reports.values.DiskNumberBox.first() + QStringLiteral(", ") +
                          reports.values.ModelIDBox.first();
    if (form->windowTitle() != title) {
        std::fprintf(stderr, "window title \"%s\" is not the first drive's\n",
                     qPrintable(form->windowTitle()));
        std::abort();
    }
    return 0;
}
