// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The window tells the user what changed, through the running event loop: each drive's change
// once across refreshes whose reports change, a failed or stopped refresh once, nothing from a
// program that is ending; a picked notification brings the window back; and File > Full Report
// opens Korvane's HTML report, or says why it cannot.

#include "formcontrols.h"
#include "formharness.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

using namespace korvanelight;

using namespace std::chrono_literals;

// Runs a TForm1 built by FormHarness over scripted drives and checks what reaches the harness's
// desktop: alerts, and the report handed to a browser. A test sets up the harness, calls start(),
// which normally does the first tool run, then changes the script and calls Timer1Timer() for each
// further refresh. The cycle test instead leaves the refreshes to the timer inside a running event
// loop. Alerts pile up over a test, so a comparison covers the whole history since start(), not
// just the latest refresh.
Q_DECLARE_METATYPE(Alert::Urgency)

namespace {
// Writes the reports of one cycle after another, one per tool run; after the last it asks the
// event loop to end.
class CycleReportTool : public FixtureReportTool {
public:
    // The base class is initialised first and gets a copy of the pointer; only then does script_
    // take it over by move. The list of cycles must not be empty, since each run indexes into it.
    CycleReportTool(std::shared_ptr<ToolScript> script, QList<QList<FixtureDrive>> cycles)
        : FixtureReportTool(script), script_(std::move(script)), cycles_(std::move(cycles)) {}
    void RunReportTool(const QByteArray& password) override {
        // Counts from the old value of runs_: with six cycles the first run takes index 0 and the
        // sixth index 5. A seventh would get min(6, 5) = 5 and repeat the last cycle.
        const qsizetype cycle = std::min(runs_++, cycles_.size() - 1);
        // Has to come before the base class call, which writes the reports from this shared
        // script.
        script_->drives = cycles_[cycle];
        FixtureReportTool::RunReportTool(password);
        // Equality, not "at least", so that a run beyond the last cycle does not ask for the exit
        // a second time.
        if (runs_ == cycles_.size()) {
            // Once this cycle has been shown.
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        }
    }

private:
    std::shared_ptr<ToolScript> script_;
    QList<QList<FixtureDrive>> cycles_;
    // Runs begun so far, which is also the index of the next cycle.
    qsizetype runs_ = 0;
};

// The number is worked into the model, description and tip, so an alert's text shows which drive
// it came from: "1" gives "Fixture drive 1". Fields not set here keep the defaults of
// FixtureDrive.
FixtureDrive drive(const char* number, const char* colour, const char* current) {
    FixtureDrive d;
    d.number = QLatin1String(number);
    d.model = QStringLiteral("Fixture drive %1").arg(d.number);
    d.description = QStringLiteral("Description of drive %1.").arg(d.number);
    d.tip = QStringLiteral("Tip for drive %1.").arg(d.number);
    d.colour = QLatin1String(colour);
    d.current = QLatin1String(current);
    return d;
}

// In these tests Red brings a critical alert and Yellow a normal one. Green brings none for
// health, though a green drive can still be told as too hot.
constexpr const char* Green = "beffbe";
constexpr const char* Yellow = "faffbe";
constexpr const char* Red = "ffbebe";

// "show 0 critical", "withdraw 1", "show refresh normal"
QStringList described(const QList<Alert>& alerts) {
    QStringList lines;
    for (const Alert& alert : alerts) {
        // A drive's slot is its number, a line break and its model; only the number is kept, so
        // "0\nFixture drive 0" becomes "0". A slot without a line break, such as "refresh", stays
        // whole.
        const QString slot = alert.slot.section(QLatin1Char('\n'), 0, 0);
        if (alert.action == Alert::Action::Withdraw) {
            lines << QStringLiteral("withdraw ") + slot;
        } else {
            // Any urgency other than Critical reads as "normal" here.
            lines << QStringLiteral("show %1 %2")
                         .arg(slot,
                              alert.urgency == Alert::Urgency::Critical ? "critical" : "normal");
        }
    }
    return lines;
}

// Looks the action up by object name, not by its visible text, and gives null if the form has none
// of that name.
QAction* action(const TForm1& form, const char* name) {
    return form.findChild<QAction*>(QLatin1String(name));
}

// Compared whole with the alert's body, so it must match the window's wording to the letter.
const QString RefreshStopped =
    QStringLiteral("Refreshing stopped: sudo did not accept the password. Restart the program to "
                   "be asked for it again.");
} // namespace

class NotificationsTest : public QObject {
    Q_OBJECT

private slots:
    void eachChangeToldOnceAcrossRefreshes();
    void failedRefreshToldOncePerRun();
    void refusedPasswordStopToldOnce();
    void endingProgramTellsNothing();
    void escapedTextShownAsText();
    void pickedNotificationShowsTheWindow();
    void fullReportInTheFileMenu();
    void fullReportOpened_data();
    void fullReportOpened();
};

void NotificationsTest::eachChangeToldOnceAcrossRefreshes() {
    FormHarness harness;
    harness.refreshInterval = 20ms;
    const QList<QList<FixtureDrive>> cycles = {
        {drive("0", Red, "41"), drive("1", Green, "41")},    // start-up: the red drive told
        {drive("0", Red, "41"), drive("1", Green, "41")},    // nothing new
        {drive("0", Green, "41"), drive("1", Yellow, "41")}, // 0 is well again, 1 got worse
        {drive("0", Green, "41"), drive("1", Yellow, "41")}, // nothing new
        {drive("0", Green, "70"), drive("1", Yellow, "41")}, // 0 too hot: an SSD's limit
        {drive("0", Green, "69"), drive("1", Yellow, "41")}, // still hot: nothing new
    };
    // start() uses up the first cycle, which leaves five for the timer once exec() runs.
    const auto form = harness.start(std::make_unique<CycleReportTool>(harness.tool, cycles));
    QCOMPARE(described(harness.desktop->alerts), QStringList{"show 0 critical"});
    const int ended = QApplication::exec();

    QCOMPARE(ended, 0);
    // Six cycles give four alerts: one from the first, two from the third, where the withdrawal
    // comes before the new alert, and one from the fifth. The drop from 70 to 69 in the sixth
    // neither withdraws the heat alert nor repeats it.
    QCOMPARE(described(harness.desktop->alerts),
             (QStringList{"show 0 critical", "withdraw 0", "show 1 normal", "show 0 normal"}));
    const Alert& red = harness.desktop->alerts.first();
    QCOMPARE(red.slot, QStringLiteral("0\nFixture drive 0"));
    QCOMPARE(red.summary, QStringLiteral("Disk 0, Fixture drive 0: back it up, it may fail soon"));
    QCOMPARE(red.body, QStringLiteral("Description of drive 0.\nTip for drive 0."));
    QVERIFY(harness.desktop->alerts.last().summary.contains(QStringLiteral("70 \u00B0C")));
    QVERIFY(harness.dialogs->errors.isEmpty());
}

void NotificationsTest::failedRefreshToldOncePerRun() {
    FormHarness harness;
    const auto form = harness.start();
    harness.tool->failure = QStringLiteral("Korvane: no drive could be read");
    form->Timer1Timer();
    form->Timer1Timer();
    form->Timer1Timer();
    QCOMPARE(described(harness.desktop->alerts), QStringList{"show refresh normal"});
    QCOMPARE(harness.desktop->alerts[0].body,
             QStringLiteral("Refresh failed: Korvane: no drive could be read"));

    // The first good refresh withdraws the alert and the second adds nothing. That recovery also
    // ends the run of failures, so the next failure is told anew.
    harness.tool->failure.clear();
    form->Timer1Timer();
    form->Timer1Timer();
    harness.tool->failure = QStringLiteral("Korvane: again");
    form->Timer1Timer();
    QCOMPARE(described(harness.desktop->alerts),
             (QStringList{"show refresh normal", "withdraw refresh", "show refresh normal"}));
    QVERIFY(harness.dialogs->errors.isEmpty());
}

void NotificationsTest::refusedPasswordStopToldOnce() {
    FormHarness harness;
    const auto form = harness.start();
    // Changed only after start-up has had its password accepted, so it is a refresh that meets the
    // refusal.
    harness.tool->sudoPassword = "changed";
    form->Timer1Timer();
    form->Timer1Timer();
    QCOMPARE(described(harness.desktop->alerts), QStringList{"show refresh normal"});
    QCOMPARE(harness.desktop->alerts[0].body, RefreshStopped);
    QCOMPARE(harness.desktop->alerts[0].summary,
             QStringLiteral("Korvane light: refreshing stopped"));
}

void NotificationsTest::endingProgramTellsNothing() {
    FormHarness harness;
    // Red and hot at once: a drive that would give cause for alerts if the program were to run on.
    harness.tool->drives = {drive("0", Red, "70")};
    // Reports from an earlier run are there; with no password, no tool runs.
    FixtureReportTool(harness.tool).RunReportTool("secret");
    harness.tool->passwords.clear();
    harness.dialogs->password.clear();
    const auto form = harness.start();
    QVERIFY(form->terminationRequested());
    // The title shows that the old report was read and displayed, so the empty alert list below is
    // not just a lack of data.
    QCOMPARE(form->windowTitle(), QStringLiteral("Disk Information - Disk: 0, Fixture drive 0"));
    QVERIFY(harness.desktop->alerts.isEmpty());
}

void NotificationsTest::pickedNotificationShowsTheWindow() {
    FormHarness harness;
    harness.tool->drives = {drive("0", Green, "41"), drive("1", Red, "41")};
    const auto form = harness.start();
    form->show();
    QCOMPARE(form->onScreen().shownDrive(), 0);
    action(*form, "MenuItem2")->trigger();
    QVERIFY(!form->isVisible());

    QCOMPARE(harness.desktop->alerts.size(), 1);
    // Plays the user's click, passing back the slot just as the alert carried it. Drive 1 is the
    // red one while drive 0 was on screen, so the window has to reappear and also change drives.
    harness.notifier->choose(harness.desktop->alerts.first().slot);
    QVERIFY(form->isVisible());
    QVERIFY(!(form->windowState() & Qt::WindowMinimized));
    QVERIFY(!action(*form, "MenuItem5")->isEnabled());
    QCOMPARE(form->onScreen().shownDrive(), 1);
    QCOMPARE(form->windowTitle(), QStringLiteral("Disk Information - Disk: 1, Fixture drive 1"));

    // A drive the report no longer holds leaves the window where it is.
    harness.notifier->choose(QStringLiteral("7\nGone"));
    QCOMPARE(form->onScreen().shownDrive(), 1);
}

// Korvane escapes "&", "<" and ">" in what it writes; the window and its notification show
// the text, as the drive gave it.
void NotificationsTest::escapedTextShownAsText() {
    FormHarness harness;
    // Only the model and description are replaced. The tip was already built from the number,
    // hence "Tip for drive 0." in the body below.
    FixtureDrive failing = drive("0", Red, "41");
    failing.model = QStringLiteral("A&B <x>");
    failing.description = QStringLiteral("A&B <x> fails.");
    harness.tool->drives = {failing};
    const auto form = harness.start();
    QVERIFY(harness.dialogs->errors.isEmpty());

    QCOMPARE(form->windowTitle(), QStringLiteral("Disk Information - Disk: 0, A&B <x>"));
    QCOMPARE(control<QTabWidget>(*form, "PageControl1")->tabText(0),
             QStringLiteral("Overview - A&B <x>"));
    QVERIFY(control<QPlainTextEdit>(*form, "Memo1")
                ->toPlainText()
                .startsWith(QStringLiteral("A&B <x> fails.")));
    QCOMPARE(described(harness.desktop->alerts), QStringList{"show 0 critical"});
    const Alert& told = harness.desktop->alerts.first();
    QCOMPARE(told.slot, QStringLiteral("0\nA&B <x>"));
    QCOMPARE(told.summary, QStringLiteral("Disk 0, A&B <x>: back it up, it may fail soon"));
    QCOMPARE(told.body, QStringLiteral("A&B <x> fails.\nTip for drive 0."));
}

void NotificationsTest::fullReportInTheFileMenu() {
    FormHarness harness;
    const auto form = harness.start();
    const QMenu* file = form->findChild<QMenu*>(QStringLiteral("MenuItem1"));
    // Object name and text are joined, so the check pins the order, the names that other tests
    // trigger by, and the shortcut letters. A separator would count as an entry too.
    QStringList items;
    for (const QAction* item : file->actions()) {
        items << item->objectName() + QLatin1Char(' ') + item->text();
    }
    QCOMPARE(items, (QStringList{"MenuItem2 &Minimize System Tray", "MenuItem6 Full &Report",
                                 "MenuItem7 Start &Self-Test",
                                 "AcceptWarningItem &Accept This Warning…", "MenuItem3 &Exit"}));
}

// "opened" means that the report was handed over for showing, not that a browser came up: the "no
// browser" row expects both the hand-over and a message. The %1 in "told" is filled with the
// report's path in the test.
void NotificationsTest::fullReportOpened_data() {
    QTest::addColumn<bool>("reportThere");
    QTest::addColumn<bool>("browserStarts");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QString>("told");

    QTest::newRow("report there") << true << true << true << QString();
    QTest::newRow("no report yet") << false << true << false
                                   << QStringLiteral("There is no full report yet: Korvane writes "
                                                     "%1 when it reads the drives, at start-up "
                                                     "and at every refresh.");
    QTest::newRow("no browser") << true << false << true
                                << QStringLiteral("No browser could be started to show %1.");
}

void NotificationsTest::fullReportOpened() {
    QFETCH(bool, reportThere);
    QFETCH(bool, browserStarts);
    QFETCH(bool, opened);
    QFETCH(QString, told);

    FormHarness harness;
    harness.desktop->browserStarts = browserStarts;
    const auto form = harness.start();
    const QString report = harness.directory.filePath(QStringLiteral("report.html"));
    // Must follow start(), whose tool run writes the report; the check on remove() also proves
    // that it was there.
    if (!reportThere) {
        QVERIFY(QFile::remove(report));
    }
    form->show();
    action(*form, "MenuItem6")->trigger();

    QCOMPARE(harness.desktop->opened,
             opened ? QList<QUrl>{QUrl::fromLocalFile(report)} : QList<QUrl>{});
    QCOMPARE(harness.dialogs->told, told.isEmpty() ? QStringList{} : QStringList{told.arg(report)});
    QVERIFY(harness.dialogs->errors.isEmpty());
}

// Supplies main() with a QApplication. The class with Q_OBJECT is defined in this .cpp, so moc's
// output is included after it.
QTEST_MAIN(NotificationsTest)
#include "notifications_test.moc"
