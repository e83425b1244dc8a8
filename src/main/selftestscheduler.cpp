// The self-test started from the window, top-down: the question, the wait for a refresh on its
// way, Korvane's start of the test through the refresh's runs, and the early refresh once the
// test should have ended.

#include "selftestscheduler.h"

#include "driverefresh.h"
#include "sharedfacts.h"
#include "statusdisplay.h"

#include <QTimer>

namespace korvanelight {

QString selfTestPasswordReason() {
    return QStringLiteral("A drive tests itself only when root asks it to: Korvane starts the "
                          "test through sudo, which needs an administrator's rights. ") +
           sudoPasswordWords();
}

QString selfTestRefusedMessage(const PasswordRefused& refused) {
    return QStringLiteral("The self-test was not started: %1.").arg(refused.message());
}

SelfTestScheduler::SelfTestScheduler(FormServices& services, RefreshDisplay& display,
                                     RefreshWindow& window, DriveRefresh& refresh, QObject* parent)
    : QObject(parent), services_(services), display_(display), window_(window), refresh_(refresh) {
    earlyRefresh_ = new QTimer(this);
    earlyRefresh_->setObjectName(QStringLiteral("selfTestRefresh"));
    earlyRefresh_->setSingleShot(true);
    // The early refresh is a refresh like the timer's: it waits its turn the same way.
    connect(earlyRefresh_, &QTimer::timeout, &refresh_, &DriveRefresh::Timer1Timer);
}

void SelfTestScheduler::start() {
    refresh_.runHandler([this] {
        const SelfTestOffer offer = selfTestOffer(refresh_.reports().values, refresh_.shownDrive());
        if (!whyNot(offer).isEmpty()) {
            return; // the item is off then; a click that came before it went off does nothing
        }
        bool yes = false;
        {
            const DriveRefresh::QuestionOpen open = refresh_.questionOpen();
            yes = services_.dialogs->confirm(window_.dialogParent(), offer.question());
        }
        if (!yes || refresh_.ending()) {
            return;
        }
        // A refresh on its way goes first (the question may even have been asked in its middle,
        // the refresh waiting under it): Korvane's two runs would take turns at its state lock
        // anyway, and the window would read reports half way. The test starts once it has ended.
        if (refresh_.korvaneRunning()) {
            queued_ = offer;
            updateItem();
            display_.showStatusLine(selfTestQueuedLine(offer.number), false);
            return;
        }
        begin(offer);
    });
}

void SelfTestScheduler::afterRefresh() {
    if (queued_) {
        // From the event loop rather than from the refresh's tick, which may itself run under a
        // wait.
        QTimer::singleShot(0, this, &SelfTestScheduler::startQueued);
    }
}

// The test asked for during a refresh, once that refresh has ended: for the same drive (known
// by the name and serial Korvane takes back), if the new report still offers it a test.
void SelfTestScheduler::startQueued() {
    if (!queued_ || refresh_.korvaneRunning()) {
        return; // a refresh that began meanwhile starts it when it ends
    }
    refresh_.runHandler([this] {
        const SelfTestOffer asked = *queued_;
        queued_.reset();
        if (refresh_.ending()) {
            return;
        }
        const DiskValueLists& values = refresh_.reports().values;
        const std::optional<int> drive = selfTestDriveIndex(values, asked.drive);
        const SelfTestOffer offer = drive ? selfTestOffer(values, *drive) : SelfTestOffer{};
        const QString reason =
            refresh_.refreshStopped() ? refreshStoppedLine()
            : !drive ? QStringLiteral("Disk %1 is no longer in the report.").arg(asked.number)
                     : whyNot(offer);
        if (reason.isEmpty()) {
            begin(offer);
            return;
        }
        updateItem();
        const DriveRefresh::QuestionOpen open = refresh_.questionOpen();
        services_.dialogs->tell(window_.dialogParent(),
                                QStringLiteral("The self-test of Disk %1 was not started: %2")
                                    .arg(asked.number, reason));
    });
}

// Has Korvane start the test, and reads the drives again a grace after they can tell its end:
// after the test's time, or with the system's reports once the system has read them past it.
void SelfTestScheduler::begin(const SelfTestOffer& offer) {
    if (!run(offer)) {
        return;
    }
    const std::chrono::milliseconds testTime =
        shared::expectedTestMinutes(offer.minutes, false) * services_.selfTestMinute;
    news_.startedHere(DriveIdentity{offer.number, offer.model});
    running_.insert(offer.drive, QDateTime::currentDateTimeUtc().addMSecs(testTime.count()));
    updateItem();
    earlyRefresh_->start(refresh_.untilReadable(testTime) + services_.selfTestGrace);
    display_.showStatusLine(selfTestStartedLine(offer.number), false);
}

// Runs Korvane's self-test through sudo as a refresh runs it (with the system's reports: with
// the password asked for now); the event loop goes on meanwhile, and no refresh starts. False
// when no test was started; the user is told why.
bool SelfTestScheduler::run(const SelfTestOffer& offer) {
    startingDisk_ = offer.number;
    updateItem();
    bool started = false;
    try {
        started = refresh_.runAsRoot(selfTestPasswordReason(),
                                     [this, &offer](const QByteArray& password) {
                                         services_.reportTool->StartSelfTest(password, offer.drive);
                                     });
    } catch (const PasswordRefused& refused) {
        // Only this test is refused: with the system's reports the refresh needs no password.
        services_.dialogs->tell(window_.dialogParent(), selfTestRefusedMessage(refused));
    } catch (const ToolRunAborted&) {
        startingDisk_.clear();
        return false;
    } catch (const ToolRunFailed& failure) {
        services_.dialogs->tell(
            window_.dialogParent(),
            QStringLiteral("The self-test was not started: %1").arg(failure.message()));
    }
    startingDisk_.clear();
    if (!started) {
        updateItem();
    }
    return started;
}

void SelfTestScheduler::updateItem() {
    const QString reason = whyNot(selfTestOffer(refresh_.reports().values, refresh_.shownDrive()));
    window_.enableSelfTest(reason.isEmpty(), reason);
}

// Why File > Start Self-Test cannot be chosen now: one of the window's own requests is on its
// way, or the report's reason for the drive; empty when it can.
QString SelfTestScheduler::whyNot(const SelfTestOffer& offer) const {
    if (queued_) {
        return selfTestQueuedLine(queued_->number);
    }
    if (starting()) {
        return QStringLiteral("Korvane is starting the self-test of Disk %1.").arg(startingDisk_);
    }
    if (!offer.available()) {
        return offer.whyNot();
    }
    const QDateTime end = running_.value(offer.drive);
    if (end > QDateTime::currentDateTimeUtc()) {
        return QStringLiteral("Disk %1 is testing itself; the drives are read again at about %2.")
            .arg(offer.number, end.toLocalTime().toString(QStringLiteral("HH:mm")));
    }
    return {};
}

QList<EndedSelfTest> SelfTestScheduler::afterScan(const DiskValueLists& values) {
    return news_.afterScan(values);
}

} // namespace korvanelight
