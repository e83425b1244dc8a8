// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "systemreportsource.h"

#include "formservices.h"
#include "reentry.h"
#include "statusdisplay.h"

#include <QDir>
#include <QScopeGuard>
#include <cstdio>
#include <QTextStream>

namespace korvanelight {

SystemReportSource::SystemReportSource(FormServices& services, const Reentry& rules,
                                       const QString& folder, const SystemReports& reports)
    : services_(services), rules_(rules), folder_(folder), reports_(reports) {}

std::unique_ptr<SystemReportSource> SystemReportSource::found(FormServices& services,
                                                              const Reentry& rules) {
    const QString folder =
        services.systemReportsFolder ? services.systemReportsFolder() : QString();
    if (folder.isEmpty()) {
        return nullptr;
    }
    const SystemReports found = checkSystemReports(folder, QDateTime::currentDateTimeUtc());
    if (found.state == SystemReports::State::Untrusted) {
        // Said where whoever set the folder up looks, since the window then asks for the
        // password as if there were none.
        QTextStream(stderr) << "korvane-light: the system's reports are not read: " << found.reason
                            << Qt::endl;
    }
    if (!found.usable()) {
        return nullptr;
    }
    return std::unique_ptr<SystemReportSource>(
        new SystemReportSource(services, rules, QDir::cleanPath(folder) + QLatin1Char('/'), found));
}

ReportSource::Renewal SystemReportSource::renew() {
    const SystemReports found = checkSystemReports(folder_, QDateTime::currentDateTimeUtc());
    if (!found.usable()) {
        return {Renewal::Outcome::Failed, systemReportsUnusable(found.reason)};
    }
    reports_ = found;
    return current();
}

// Reports the system has stopped renewing are still the drives' latest readings, shown as old.
ReportSource::Renewal SystemReportSource::current() const {
    return {reports_.state == SystemReports::State::Fresh ? Renewal::Outcome::Renewed
                                                          : Renewal::Outcome::Old,
            {}};
}

QString SystemReportSource::oldReadingsLine() const {
    return reports_.state == SystemReports::State::Stale ? staleReportsLine(reports_.ageSeconds)
                                                         : QString();
}

ReportSource::RootRun SystemReportSource::runAsRoot(const QString& reason, const RootWork& work) {
    // No password is held: one is asked for now, for this run alone.
    QString answer = services_.dialogs->askPasswordFor(reason);
    QByteArray given = answer.toUtf8();
    answer.fill(QChar(u'\0'));
    password_.hold(given);
    const auto forget = qScopeGuard([this] { password_.wipe(); });
    if (password_.isEmpty() || rules_.ending()) {
        return RootRun::NotRun;
    }
    work(password_.bytes());
    // The system's reports written anew with the same password, as the system's timer writes
    // them, so that what was done shows at the window's next read rather than at the timer's
    // next run, up to five minutes later. Should that fail, the timer's next run shows it.
    try {
        services_.reportTool->WriteSystemReports(password_.bytes(), QDir::cleanPath(folder_));
    } catch (const ToolRunFailed& failure) {
        std::fprintf(stderr, "korvane-light: the system's reports were not written anew (%s): the "
                             "system's next run shows the change.\n",
                     qPrintable(failure.message()));
    }
    return RootRun::Ran;
}

std::chrono::milliseconds SystemReportSource::untilReadable(std::chrono::milliseconds after) const {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDateTime readable = systemRunAfter(reports_.written, now.addMSecs(after.count()),
                                              services_.systemRefreshPeriod);
    return std::chrono::milliseconds(now.msecsTo(readable));
}

} // namespace korvanelight
