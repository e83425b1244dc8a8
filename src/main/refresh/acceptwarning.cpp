#include "acceptwarning.h"

#include "formservices.h"
#include "reentry.h"
#include "refreshwindow.h"
#include "rootruns.h"
#include "statusdisplay.h"

#include <QScopeGuard>
#include <QTimer>

namespace korvanelight {

AcceptWarning::AcceptWarning(FormServices& services, RefreshDisplay& display, RefreshWindow& window,
                             Reentry& rules, RootRuns& runs, QObject* parent)
    : QObject(parent), services_(services), display_(display), window_(window), rules_(rules),
      runs_(runs) {
    readAgain_ = new QTimer(this);
    readAgain_->setSingleShot(true);
    connect(readAgain_, &QTimer::timeout, this, [this] { runs_.refreshNow(); });
}

void AcceptWarning::driveShown(const ScannedDrive& drive) {
    shown_ = AcceptOffer(drive);
    updateItem();
}

void AcceptWarning::updateItem() {
    window_.enableAcceptWarning(shown_.available(), shown_.reason());
}

void AcceptWarning::ask() {
    rules_.runHandler([this] {
        const AcceptOffer offer = shown_;
        if (!offer.available()) {
            return; // the item is off then; a click that came before it went off does nothing
        }
        if (rules_.korvaneRunning()) {
            // Korvane reads the drives, or starts a test (reentry.h).
            const Reentry::QuestionOpen open = rules_.questionOpen();
            services_.dialogs->tell(window_.dialogParent(),
                                    QStringLiteral("Korvane is reading the drives: accept the "
                                                   "warning once the refresh has ended."));
            return;
        }
        bool yes = false;
        {
            const Reentry::QuestionOpen open = rules_.questionOpen();
            yes = services_.dialogs->confirm(window_.dialogParent(), offer.question());
        }
        if (!yes || rules_.ending() || !run(offer)) {
            return;
        }
        display_.showStatusLine(warningAcceptedLine(offer.drive().identity.number), false);
    });
}

// Runs Korvane -accept as root (with the system's reports: with a password asked for now, for
// this one run, and wiped); the event loop goes on meanwhile, and no refresh starts. Read again
// at once afterwards: the drive's green verdict withdraws its notification and leaves the tray
// hint (with the system's reports, the system's next run shows it). False when nothing was
// accepted; the user is told why.
bool AcceptWarning::run(const AcceptOffer& offer) {
    window_.enableAcceptWarning(false, QStringLiteral("Korvane is accepting the warning."));
    const auto done = qScopeGuard([this] { updateItem(); });
    const Reentry::Turn turn(rules_, Reentry::Run::AcceptWarning);
    const QString drive = offer.drive().name;
    const RootCommand command{acceptPasswordReason(),
                              QStringLiteral("The warning was not accepted"),
                              [this, &drive](const QByteArray& password) {
                                  services_.reportTool->AcceptWarning(password, drive);
                              },
                              [] { return std::chrono::milliseconds(0); }};
    return runAsRootThenRefresh(runs_, *services_.dialogs, window_.dialogParent(), command,
                                *readAgain_);
}

} // namespace korvanelight
