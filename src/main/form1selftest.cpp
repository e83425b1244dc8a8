// File > Start Self-Test: the drive on screen tests itself, and the drives are read again once
// its test should have ended.

#include "form1.h"

#include "selftestoffer.h"
#include "ui_form1.h"

#include <QLabel>
#include <QTimer>

namespace korvanelight {

void TForm1::setUpSelfTest() {
    selfTestRefresh_ = new QTimer(this);
    selfTestRefresh_->setSingleShot(true);
    // The early refresh is a refresh like the timer's: it waits its turn the same way.
    connect(selfTestRefresh_, &QTimer::timeout, this, &TForm1::Timer1Timer);
}

void TForm1::updateSelfTestItem() {
    const SelfTestOffer offer = selfTestOffer(reports_.values, shownDrive_);
    const bool startedHere =
        offer.available() && selfTestsRunning_.value(offer.drive) > QDateTime::currentDateTimeUtc();
    ui->MenuItem7->setEnabled(offer.available() && !startedHere);
}

void TForm1::MenuItem7Click() {
    runHandler([this] {
        const SelfTestOffer offer = selfTestOffer(reports_.values, shownDrive_);
        if (!offer.available() || cycleRunning_) {
            return; // the item is off then; a click that came before it went off does nothing
        }
        ++openDialogs_;
        const bool yes = services_.dialogs->confirm(this, offer.question());
        --openDialogs_;
        if (!yes || terminationRequested_ || !startSelfTest(offer.drive)) {
            return;
        }
        const std::chrono::milliseconds testTime =
            offer.minutes.value_or(unknownTestMinutes) * services_.selfTestMinute;
        selfTestsRunning_.insert(offer.drive,
                                 QDateTime::currentDateTimeUtc().addMSecs(testTime.count()));
        updateSelfTestItem();
        selfTestRefresh_->start(testTime + services_.selfTestGrace);
        statusPanel_->setText(
            QStringLiteral("A short self-test of Disk %1 started; the drives are read again "
                           "when it should have ended.")
                .arg(offer.number));
    });
}

// Runs Korvane's self-test through sudo with the password already given, as a refresh runs it;
// the event loop goes on meanwhile. False when no test was started; the user is told why.
bool TForm1::startSelfTest(const QString& drive) {
    // No refresh starts while Korvane starts the test: the two would take turns at Korvane's
    // state lock anyway, and the window would read reports half way.
    cycleRunning_ = true;
    ui->MenuItem7->setEnabled(false);
    bool started = false;
    try {
        services_.reportTool->StartSelfTest(SudoPassword, drive);
        started = true;
    } catch (const PasswordRefused&) {
        cycleRunning_ = false;
        stopRefreshing();
        return false;
    } catch (const ToolRunAborted&) {
        cycleRunning_ = false;
        return false;
    } catch (const ToolRunFailed& failure) {
        services_.dialogs->tell(
            this, QStringLiteral("The self-test was not started: %1").arg(failure.message()));
    }
    cycleRunning_ = false;
    updateSelfTestItem();
    return started;
}

} // namespace korvanelight
