// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "reentry.h"

#include "apperror.h"
#include "formservices.h"
#include "refreshwindow.h"

#include <QCoreApplication>
#include <QTextStream>

namespace korvanelight {

Reentry::Reentry(FormServices& services, RefreshWindow& window, QObject* parent)
    : QObject(parent), services_(services), window_(window) {
    // Asked by the session or a `kill`, the program ends as File > Exit answered Yes ends it.
    if (services_.endSignals) {
        connect(services_.endSignals.get(), &EndSignals::endRequested, this,
                [this] { endProgram(); });
    }
}

Reentry::Turn::Turn(Reentry& rules, Run run) : rules_(rules), run_(run) {
    rules_.running_ = run_;
    emit rules_.started(run_);
}

Reentry::Turn::~Turn() {
    rules_.running_ = Run::None;
    emit rules_.ended(run_);
}

bool Reentry::mayRefresh() const {
    return !korvaneRunning() && openQuestions_ == 0 && !refreshStopped_ && !ending_;
}

void Reentry::endProgram() {
    ending_ = true;
    // exit(), not quit(): quit() would send the window a close request first. exit() also ends
    // every wait of a refresh on its way, which then stops its tool run; the tool starts no
    // further run.
    services_.reportTool->programEnding();
    QCoreApplication::exit(0);
}

// Once the program is ending, no dialog is shown and the message goes to standard output.
void Reentry::runHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const ToolRunAborted&) {
        // The program is ending; the run was stopped on purpose.
    } catch (const AppError& error) {
        reportHandlerError(error.message());
    } catch (const std::exception& error) {
        reportHandlerError(QString::fromLocal8Bit(error.what()));
    }
}

void Reentry::reportHandlerError(const QString& message) {
    if (ending_) {
        QTextStream(stdout) << message << Qt::endl;
        return;
    }
    const QuestionOpen open = questionOpen();
    if (services_.dialogs->reportError(window_.dialogParent(), message) ==
        UserDialogs::ErrorChoice::EndProgram) {
        endProgram();
    }
}

} // namespace korvanelight
