// DriveRefresh's File > Accept This Warning…: kept apart from the refresh itself.

#include "acceptoffer.h"
#include "driverefresh.h"

#include <QScopeGuard>
#include <QTimer>

namespace korvanelight {

void DriveRefresh::updateAcceptItem() {
    const AcceptOffer offer = acceptOffer(reports_.values, shownDrive_);
    window_.enableAcceptWarning(offer.available(), offer.reason());
}

void DriveRefresh::acceptWarning() {
    runHandler([this] {
        const AcceptOffer offer = acceptOffer(reports_.values, shownDrive_);
        if (!offer.available()) {
            return; // the item is off then; a click that came before it went off does nothing
        }
        if (korvaneRunning()) {
            // Korvane reads the drives, or starts a test: the two runs would take turns at its
            // state lock, and the window would read reports half way.
            const QuestionOpen open = questionOpen();
            services_.dialogs->tell(window_.dialogParent(),
                                    QStringLiteral("Korvane is reading the drives: accept the "
                                                   "warning once the refresh has ended."));
            return;
        }
        bool yes = false;
        {
            const QuestionOpen open = questionOpen();
            yes = services_.dialogs->confirm(window_.dialogParent(), offer.question());
        }
        if (!yes || ending_ || !runAccept(offer.drive)) {
            return;
        }
        display_.showStatusLine(warningAcceptedLine(offer.number), false);
        // Read at once, after this handler: the drive's green verdict withdraws its notification
        // and leaves the tray hint (with the system's reports, which the run wrote anew).
        QTimer::singleShot(0, this, &DriveRefresh::Timer1Timer);
    });
}

// Runs Korvane -accept through sudo with the password given at start-up (with the system's
// reports: asked for now, for this one run, and wiped); the event loop goes on meanwhile. False
// when nothing was accepted; the user is told why.
bool DriveRefresh::runAccept(const QString& drive) {
    // No refresh starts meanwhile: the two would take turns at Korvane's state lock anyway.
    cycleRunning_ = true;
    window_.enableAcceptWarning(false, QStringLiteral("Korvane is accepting the warning."));
    window_.enableSelfTest(false, QStringLiteral("Korvane is accepting a warning."));
    const auto done = qScopeGuard([this] {
        cycleRunning_ = false;
        updateAcceptItem();
        selfTests_->updateItem();
    });
    try {
        return runAsRoot(acceptPasswordReason(), [this, &drive](const QByteArray& password) {
            services_.reportTool->AcceptWarning(password, drive);
        });
    } catch (const PasswordRefused& refused) {
        services_.dialogs->tell(
            window_.dialogParent(),
            QStringLiteral("The warning was not accepted: %1.").arg(refused.message()));
    } catch (const ToolRunAborted&) {
    } catch (const ToolRunFailed& failure) {
        services_.dialogs->tell(
            window_.dialogParent(),
            QStringLiteral("The warning was not accepted: %1").arg(failure.message()));
    }
    return false;
}

} // namespace korvanelight
