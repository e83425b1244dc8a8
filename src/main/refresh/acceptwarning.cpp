// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "acceptwarning.h"

#include "formservices.h"
#include "reentry.h"
#include "refreshwindow.h"
#include "rootruns.h"
#include "statusdisplay.h"

#include <QScopeGuard>
#include <QTimer>

namespace korvanelight {

AcceptWarning::AcceptWarning(const CommandSeams& seams, QObject* parent)
    : QObject(parent), seams_(seams) {
    readAgain_ = new QTimer(this);
    readAgain_->setSingleShot(true);
    connect(readAgain_, &QTimer::timeout, this, [this] { seams_.runs.refreshNow(); });
}

void AcceptWarning::driveShown(const ScannedDrive& drive) {
    shown_ = AcceptOffer(drive);
    updateItem();
}

void AcceptWarning::updateItem() {
    seams_.window.enableAcceptWarning(shown_.available(), shown_.reason());
}

void AcceptWarning::ask() {
    seams_.rules.runHandler([this] {
        const AcceptOffer offer = shown_;
        if (!offer.available()) {
            return; // the item is off then; a click that came before it went off does nothing
        }
        if (seams_.rules.korvaneRunning()) {
            // Korvane reads the drives, or starts a test (reentry.h).
            const Reentry::QuestionOpen open = seams_.rules.questionOpen();
            seams_.services.dialogs->tell(
                seams_.window.dialogParent(),
                QStringLiteral("Korvane is reading the drives: accept the "
                               "warning once the refresh has ended."));
            return;
        }
        bool yes = false;
        {
            const Reentry::QuestionOpen open = seams_.rules.questionOpen();
            yes = seams_.services.dialogs->confirm(seams_.window.dialogParent(), offer.question());
        }
        if (!yes || seams_.rules.ending() || !run(offer)) {
            return;
        }
        seams_.runs.sayUntilRead(warningAcceptedLine(offer.drive().identity.number));
    });
}

// Runs Korvane -accept as root (with the system's reports: with a password asked for now, for
// this one run, and wiped); the event loop goes on meanwhile, and no refresh starts. Read again
// at once afterwards: the drive's green verdict withdraws its notification and leaves the tray
// hint (with the system's reports, which the run wrote anew). False when nothing was
// accepted; the user is told why.
bool AcceptWarning::run(const AcceptOffer& offer) {
    seams_.window.enableAcceptWarning(false, QStringLiteral("Korvane is accepting the warning."));
    const auto done = qScopeGuard([this] { updateItem(); });
    const Reentry::Turn turn(seams_.rules, Reentry::Run::AcceptWarning);
    const QString drive = offer.drive().name;
    const RootCommand command{acceptPasswordReason(),
                              QStringLiteral("The warning was not accepted"),
                              [this, &drive](const QByteArray& password) {
                                  seams_.services.reportTool->AcceptWarning(password, drive);
                              },
                              [] { return std::chrono::milliseconds(0); }};
    return runAsRootThenRefresh(seams_.runs, *seams_.services.dialogs, seams_.window.dialogParent(),
                                command, *readAgain_);
}

} // namespace korvanelight
