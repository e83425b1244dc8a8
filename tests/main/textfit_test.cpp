// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Nothing the window shows is cut out of reach: every text at the window's fixed size either
// fits its place, wraps within it, or is cut at its end with the whole text as its tooltip (and
// whole to screen readers, which read a label's text, not what it draws).

#include "acceptoffer.h"
#include "elidinglabel.h"
#include "formcontrols.h"
#include "formharness.h"
#include "selftestscheduler.h"
#include "statusdisplay.h"
#include "userdialogs.h"

#include "judge/healthmodel.h"
#include "write/drivereport.h"

#include <QDialog>
#include <QHelpEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolTip>
#include <functional>

using namespace korvanelight;

namespace {

// Korvane's own tips, as it writes them into the report: every advice, a drive without health,
// and the drives it could not read.
QStringList korvaneTips() {
    using korvane::Advice;
    QStringList tips;
    korvane::Assessment assessment;
    tips << assessment.tip(); // no health
    // From here on the assessment has a health, so the tips in the loop differ by their advice and
    // not by a missing value.
    assessment.health = 50;
    // The advices are written out by hand: a new value of Advice has to be added here, or its tip
    // is not measured.
    for (Advice advice : {Advice::None, Advice::CheckPower, Advice::CheckCable, Advice::Cooling,
                          Advice::PlanReplacement, Advice::Watch, Advice::ReplaceNow}) {
        assessment.advice = advice;
        tips << assessment.tip();
    }
    korvane::DriveReading stick;
    stick.target.device = QStringLiteral("/dev/sdb");
    stick.target.usb = true;
    stick.failure = QStringLiteral("it gave no SMART data");
    korvane::DriveReading silent;
    silent.target.device = QStringLiteral("/dev/sdc");
    silent.failure = QStringLiteral("it did not answer within 30 s");
    // Both readings carry a failure and come with empty SMART data and an empty assessment. They
    // differ in the USB flag and in the reason, which is the longer kind of text a tip may have to
    // hold.
    for (const korvane::DriveReading& reading : {stick, silent}) {
        tips << korvane::describeDrive(0, reading, korvane::SmartData{}, korvane::Assessment{}).tip;
    }
    // The tips become test rows, and two equal tips would show and measure the same window twice.
    tips.removeDuplicates();
    return tips;
}

// The label's place in its window (or dialog), and each of its parents' that would clip it.
QString whereCut(const QWidget& window, const QLabel& label) {
    // The walk ends at window, so label must sit somewhere inside it. Otherwise parentWidget()
    // would run out to null.
    for (const QWidget* w = &label; w != &window; w = w->parentWidget()) {
        const QRect inParent = w->geometry();
        // geometry() is in the parent's coordinates, so the parent's own area starts at 0, 0. In a
        // parent 100 px wide, a label at x 80 with a width of 20 still fits, and one at x 81 does
        // not.
        if (!QRect(QPoint(0, 0), w->parentWidget()->size()).contains(inParent)) {
            return QStringLiteral("reaches past %1").arg(w->parentWidget()->objectName());
        }
    }
    const QString text = label.text();
    if (label.wordWrap()) {
        // A wrapping label cuts from below: if its text needs 45 px at the present width and the
        // label is 30 px high, the last lines are lost.
        if (label.heightForWidth(label.width()) > label.height())
            return QStringLiteral("wraps to more lines than it has room for");
    } else if (label.fontMetrics().boundingRect(QRect(), 0, text).width() >
               label.contentsRect().width()) { // its longest line
        // Being too wide is allowed for an ElidingLabel, which can mark the cut. A plain label
        // would just stop drawing in mid-word.
        const auto* eliding = qobject_cast<const ElidingLabel*>(&label);
        if (!eliding)
            return QStringLiteral("is wider than its place");
        // U+2026 is the ellipsis, the mark that tells the reader there is more text than shown.
        if (!eliding->shownText().endsWith(QChar(0x2026)))
            return QStringLiteral("is cut without a mark");
    }
    return {};
}

// Two texts on one page that overlap hide each other.
QStringList cutTexts(const TForm1& form) {
    QStringList cut;
    QList<const QLabel*> texts;
    for (const QLabel* label : form.findChildren<QLabel*>()) {
        // isVisibleTo() leaves out labels on hidden pages, which have no text on the screen to
        // cut. Empty labels may lie over others, since they hide nothing.
        if (!label->isVisibleTo(&form) || label->text().isEmpty())
            continue;
        texts << label;
        const QString where = whereCut(form, *label);
        if (!where.isEmpty())
            cut << QStringLiteral("%1 \"%2\" %3").arg(label->objectName(), label->text(), where);
    }
    for (const QLabel* a : texts) {
        for (const QLabel* b : texts) {
            // Comparing the pointers takes each pair once and keeps a label from being paired with
            // itself. The parents must be the same because geometry() of two labels can be
            // compared only in one coordinate system.
            if (a < b && a->parentWidget() == b->parentWidget() &&
                a->geometry().intersects(b->geometry()))
                cut << QStringLiteral("%1 and %2 overlap").arg(a->objectName(), b->objectName());
        }
    }
    return cut;
}

// KORVANE_TEXTFIT_SCREENSHOT=<folder>: each case's window as a picture there, for the docs.
void savePicture(TForm1& form) {
    const QString folder = qEnvironmentVariable("KORVANE_TEXTFIT_SCREENSHOT");
    if (folder.isEmpty())
        return;
    QString name = QString::fromUtf8(QTest::currentDataTag()).toLower();
    // Each run of other characters becomes one dash: "a USB stick beside a hard disk" is saved as
    // a-usb-stick-beside-a-hard-disk.png.
    name.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("-"));
    // save() does not create the folder, so it has to exist already. A failing QVERIFY marks the
    // test as failed but returns from this helper alone.
    QVERIFY(form.grab().save(QDir(folder).filePath(name + QStringLiteral(".png"))));
}

// Sends the help event itself instead of hovering and waiting. sendEvent() returns after the
// widget has handled it, so the tooltip can be read straight away. An empty string means that no
// tooltip is showing.
QString tooltipOf(QWidget& widget) {
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), widget.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&widget, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

} // namespace

// The tests gather their misfits as texts and check the list at the end, so a failure names every
// cut label found and not just the first.
class TextFitTest : public QObject {
    Q_OBJECT
private slots:
    void reportTextsFit_data() {
        QTest::addColumn<QList<FixtureDrive>>("drives");
        FixtureDrive longest;
        longest.model = QStringLiteral("Fixture Extra Long Model Name SSD 2TB Pro Max Edition");
        longest.powerOn = QStringLiteral("7 years, 364 days and 23 hours");
        longest.estimated = QStringLiteral("more than 10 years");
        longest.lifetime = QStringLiteral("1234.5 TB");
        for (const QString& tip : korvaneTips()) {
            FixtureDrive drive = longest;
            drive.tip = tip;
            // The start of the tip names the row, and through savePicture() the picture too.
            QTest::newRow(qPrintable(tip.left(40))) << QList<FixtureDrive>{drive};
        }
        QTest::newRow("a USB stick beside a hard disk")
            << QList<FixtureDrive>{FixtureDrive::hardDisk(), FixtureDrive::usbStick()};
    }
    void reportTextsFit() {
        QFETCH(QList<FixtureDrive>, drives);
        // The numbers start at 3 so that they differ from the positions: the row with two drives
        // shows "3" and "4", while ShowDrive() is given 0 and 1.
        for (int i = 0; i < drives.size(); ++i)
            drives[i].number = QString::number(i + 3);
        // Declared before the form, so that the harness is destroyed after it.
        FormHarness harness;
        harness.tool->drives = drives;
        const auto form = harness.startShown();
        for (int drive = 0; drive < drives.size(); ++drive) {
            // cutTexts() sees just what is visible now, so each drive has to be shown and measured
            // in turn. The picture saved afterwards shows the last one.
            form->onScreen().ShowDrive(drive);
            const QStringList cut = cutTexts(*form);
            QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
        }
        savePicture(*form);
    }

    // Every line the status bar can hold, at its longest: cut with a mark where it must be, and
    // then whole in its tooltip.
    void statusLinesInReach_data() {
        // The lines come from the functions that build them and not from copies of their wording,
        // so a reworded line is measured as reworded.
        QTest::addColumn<QString>("line");
        QTest::newRow("scanned") << scannedStatusLine(FixtureDate, QStringLiteral("23"), 23, 24);
        QTest::newRow("refresh failed")
            << refreshFailedLine(QStringLiteral("Korvane ended with status 1: smartctl could not "
                                                "be started (No such file or directory)"));
        QTest::newRow("stopped") << refreshStoppedLine();
        QTest::newRow("self-test started") << selfTestStartedLine(QStringLiteral("23"));
        QTest::newRow("self-test queued") << selfTestQueuedLine(QStringLiteral("23"));
        QTest::newRow("old reports") << staleReportsLine(25 * 60 * 60);
        QTest::newRow("unusable reports") << systemReportsUnusable(
            QStringLiteral("/var/lib/korvane/reports may be written by other users"));
        QTest::newRow("accepted") << warningAcceptedLine(QStringLiteral("23"));
    }
    void statusLinesInReach() {
        QFETCH(QString, line);
        FormHarness harness;
        const auto form = harness.startShown();
        auto* panel = form->findChild<ElidingLabel*>(QStringLiteral("StatusPanel0"));
        QVERIFY(panel);
        // Setting the text directly spares the test from bringing about each event that would
        // write such a line.
        panel->setText(line);
        const QStringList cut = cutTexts(*form);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
        QCOMPARE(panel->text(), line); // what screen readers read
        savePicture(*form);
        // Whether a line is cut depends on the font at hand, so both outcomes are checked: a cut
        // line has itself as its tooltip, a whole one has none.
        if (panel->shownText() != line) {
            QCOMPARE(tooltipOf(*panel), line);
        } else {
            QCOMPARE(tooltipOf(*panel), QString());
        }
    }

    // The password prompts, their reasons at their longest: on the screen, each line whole.
    void passwordPromptsInReach_data() {
        // The rows wrap their lambdas in std::function because QFETCH needs the column's exact
        // type, and each lambda has a type of its own.
        QTest::addColumn<std::function<QString(UserDialogs&)>>("ask");
        QTest::newRow("at start-up")
            << std::function([](UserDialogs& d) { return d.askPassword(); });
        QTest::newRow("again") << std::function(
            [](UserDialogs& d) { return d.askPasswordAgain(); });
        QTest::newRow("a self-test") << std::function(
            [](UserDialogs& d) { return d.askPasswordFor(selfTestPasswordReason()); });
        QTest::newRow("an accept") << std::function(
            [](UserDialogs& d) { return d.askPasswordFor(acceptPasswordReason()); });
    }
    void passwordPromptsInReach() {
        QFETCH(std::function<QString(UserDialogs&)>, ask);
        QStringList cut;
        bool opened = false;
        // The prompt blocks inside ask() until it is closed, so the check is queued beforehand and
        // runs from the prompt's own event loop.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // Set once a dialog was found. Without this flag an empty list of misfits would also
            // pass when no prompt had been looked at.
            opened = true;
            const QRect screen = dialog->screen()->availableGeometry();
            if (dialog->width() > screen.width())
                cut << QStringLiteral("the prompt is %1 px wide, on a screen of %2")
                           .arg(dialog->width())
                           .arg(screen.width());
            for (const QLabel* label : dialog->findChildren<QLabel*>()) {
                if (const QString where = whereCut(*dialog, *label); !where.isEmpty())
                    cut << QStringLiteral("\"%1\" %2").arg(label->text(), where);
            }
            // Closes the prompt so that ask() returns; otherwise it would wait for a user.
            dialog->reject();
        });
        QtUserDialogs dialogs;
        QCOMPARE(ask(dialogs), QString()); // rejected
        QVERIFY(opened);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
    }
};

QTEST_MAIN(TextFitTest)
#include "textfit_test.moc"
