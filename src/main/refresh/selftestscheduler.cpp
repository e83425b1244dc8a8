// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The self-test started from the window, top-down: the question, the wait for a refresh on its
// way, Korvane's start of the test as root, a read at once, and the early refresh once the test
// should have ended.

#include "selftestscheduler.h"

#include "common/sharedfacts.h"
#include "formservices.h"
#include "refreshwindow.h"
#include "reporttool.h"
#include "rootruns.h"
#include "statusdisplay.h"
#include "userdialogs.h"

#include <QTimer>

namespace korvanelight {

QString selfTestPasswordReason() {
    return QStringLiteral("A drive tests itself only when root asks it to: Korvane starts the "
                          "test through sudo, which needs an administrator's rights. ") +
           sudoPasswordWords();
}

namespace {
const QString NotStarted = QStringLiteral("The self-test was not started");
} // namespace

QString selfTestRefusedMessage(const PasswordRefused& refused) {
    return passwordRefusedLine(NotStarted, refused);
}

SelfTestScheduler::SelfTestScheduler(const CommandSeams& seams, QObject* parent)
    : QObject(parent), seams_(seams) {
    earlyRefresh_ = new QTimer(this);
    earlyRefresh_->setObjectName(QStringLiteral("selfTestRefresh"));
    earlyRefresh_->setSingleShot(true);
    connect(earlyRefresh_, &QTimer::timeout, this, [this] { seams_.runs.refreshNow(); });
    connect(&seams_.rules, &Reentry::started, this, [this](Reentry::Run run) {
        if (run == Reentry::Run::AcceptWarning) {
            updateItem();
        }
    });
    connect(&seams_.rules, &Reentry::ended, this, &SelfTestScheduler::runEnded);
}

void SelfTestScheduler::start() {
    seams_.rules.runHandler([this] {
        const SelfTestOffer offer = shown_;
        if (!whyNot(offer).isEmpty()) {
            return; // the item is off then; a click that came before it went off does nothing
        }
        bool yes = false;
        {
            const Reentry::QuestionOpen open = seams_.rules.questionOpen();
            yes = seams_.services.dialogs->confirm(seams_.window.dialogParent(), offer.question());
        }
        if (!yes || seams_.rules.ending()) {
            return;
        }
        // A refresh on its way goes first (the question may even have been asked in its middle,
        // the refresh waiting under it). The test starts once it has ended.
        if (seams_.rules.korvaneRunning()) {
            queued_ = offer;
            updateItem();
            seams_.display.showStatusLine(selfTestQueuedLine(offer.drive().identity.number), false);
            return;
        }
        begin(offer);
    });
}

void SelfTestScheduler::runEnded(Reentry::Run run) {
    if (run == Reentry::Run::AcceptWarning) {
        updateItem();
    } else if (run == Reentry::Run::Refresh && queued_) {
        // From the event loop rather than from the refresh's tick, which may itself run under a
        // wait.
        QTimer::singleShot(0, this, &SelfTestScheduler::startQueued);
    }
}

// The test asked for during a refresh, once that refresh has ended: for the same drive (known
// by the name and serial Korvane takes back), if the new report still offers it a test.
void SelfTestScheduler::startQueued() {
    if (!queued_ || seams_.rules.korvaneRunning()) {
        return; // a refresh that began meanwhile starts it when it ends
    }
    seams_.rules.runHandler([this] {
        const SelfTestOffer asked = *queued_;
        queued_.reset();
        if (seams_.rules.ending()) {
            return;
        }
        const QString& number = asked.drive().identity.number;
        const std::optional<int> drive = drives_.findNamed(asked.drive().name);
        const SelfTestOffer offer = drive ? SelfTestOffer(drives_.drive(*drive)) : SelfTestOffer{};
        const QString reason =
            seams_.rules.refreshStopped() ? refreshStoppedLine()
            : !drive ? QStringLiteral("Disk %1 is no longer in the report.").arg(number)
                     : whyNot(offer);
        if (reason.isEmpty()) {
            begin(offer);
            return;
        }
        updateItem();
        const Reentry::QuestionOpen open = seams_.rules.questionOpen();
        seams_.services.dialogs->tell(
            seams_.window.dialogParent(),
            QStringLiteral("The self-test of Disk %1 was not started: %2").arg(number, reason));
    });
}

// Has Korvane start the test, and reads the drives again a grace after they can tell its end:
// after the test's time, or with the system's reports once the system has read them past it.
// Korvane runs as a refresh runs it; the event loop goes on meanwhile, and no refresh starts.
void SelfTestScheduler::begin(const SelfTestOffer& offer) {
    const ScannedDrive& drive = offer.drive();
    const std::chrono::milliseconds testTime =
        shared::expectedTestMinutes(offer.minutes(), false) * seams_.services.selfTestMinute;
    const RootCommand command{selfTestPasswordReason(), NotStarted,
                              [this, &drive](const QByteArray& password) {
                                  seams_.services.reportTool->StartSelfTest(password, drive.name);
                              },
                              [this, testTime] {
                                  return seams_.runs.untilReadable(testTime) +
                                         seams_.services.selfTestGrace;
                              }};
    bool started = false;
    {
        const Reentry::Turn turn(seams_.rules, Reentry::Run::SelfTestStart);
        startingDisk_ = drive.identity.number;
        updateItem();
        started = runAsRootThenRefresh(seams_.runs, *seams_.services.dialogs,
                                       seams_.window.dialogParent(), command, *earlyRefresh_);
        startingDisk_.clear();
    }
    if (!started) {
        updateItem();
        return;
    }
    news_.startedHere(drive.identity);
    running_.insert(drive.name, QDateTime::currentDateTimeUtc().addMSecs(testTime.count()));
    updateItem();
    seams_.runs.sayUntilRead(selfTestStartedLine(drive.identity.number));
    // The drive testing itself is shown at once, as the drive tells it: with the system's
    // reports the run that started the test wrote them anew. The early refresh's time above
    // was taken before this read, on the timer's beat from the reports the system wrote.
    QTimer::singleShot(0, this, [this] { seams_.runs.refreshNow(); });
}

void SelfTestScheduler::updateItem() {
    const QString reason = whyNot(shown_);
    seams_.window.enableSelfTest(reason.isEmpty(), reason);
}

// Why File > Start Self-Test cannot be chosen now: one of the window's own requests is on its
// way, or the report's reason for the drive; empty when it can.
QString SelfTestScheduler::whyNot(const SelfTestOffer& offer) const {
    if (queued_) {
        return selfTestQueuedLine(queued_->drive().identity.number);
    }
    if (!startingDisk_.isEmpty()) {
        return QStringLiteral("Korvane is starting the self-test of Disk %1.").arg(startingDisk_);
    }
    if (seams_.rules.running() == Reentry::Run::AcceptWarning) {
        return QStringLiteral("Korvane is accepting a warning.");
    }
    if (!offer.available()) {
        return offer.whyNot();
    }
    const QDateTime end = running_.value(offer.drive().name);
    if (end > QDateTime::currentDateTimeUtc()) {
        return QStringLiteral("Disk %1 is testing itself; the drives are read again at about %2.")
            .arg(offer.drive().identity.number,
                 end.toLocalTime().toString(QStringLiteral("HH:mm")));
    }
    return {};
}

void SelfTestScheduler::scanned(const DriveModel& drives) {
    drives_ = drives;
    const QList<EndedSelfTest> ended = news_.afterScan(drives);
    QList<Alert> alerts;
    for (const EndedSelfTest& test : ended) {
        if (test.startedHere) {
            alerts << endedSelfTestAlert(test);
        }
    }
    if (!alerts.isEmpty()) {
        emit told(alerts);
    }
    endedLine_ = ended.isEmpty() ? QString() : endedSelfTestsLine(ended);
}

// Said once, over the line of the scan; the next drive shown or refresh has its own.
void SelfTestScheduler::scanShown() {
    if (!endedLine_.isEmpty()) {
        seams_.display.showStatusLine(endedLine_, false);
        endedLine_.clear();
    }
}

void SelfTestScheduler::driveShown(const ScannedDrive& drive) {
    shown_ = SelfTestOffer(drive);
    updateItem();
}

} // namespace korvanelight
