// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "heldsecret.h"
#include "reportsource.h"
#include "systemreports.h"

#include <memory>

namespace korvanelight {

struct FormServices;
class Reentry;

// The reports the system's timer has Korvane write as root: read only while no other user can
// have written them (systemreports.h), marked when the timer has stopped renewing them. No
// password is asked for or held, except one for a single run as root, asked for then.
class SystemReportSource : public ReportSource {
public:
    // The system's reports when they are there and only root can have written them, fresh or
    // not; none otherwise (said on standard error when they are there but not trusted).
    static std::unique_ptr<SystemReportSource> found(FormServices& services, const Reentry& rules);

    Renewal start() override { return current(); }
    // Looks at the reports again: ones that are gone, or that another user could have written
    // meanwhile, are not read.
    Renewal renew() override;
    QString folder() const override { return folder_; }
    // Each report is replaced whole, by a rename: nothing to wait for.
    std::optional<std::chrono::milliseconds> settlePause() const override { return std::nullopt; }
    QString oldReadingsLine() const override;
    RootRun runAsRoot(const QString& reason, const RootWork& work) override;
    // Until the system's first run that ends past `after`, since the system's timer goes on its
    // own beat. The last report tells that beat: the runs come a whole number of periods after
    // it.
    std::chrono::milliseconds untilReadable(std::chrono::milliseconds after) const override;
    bool holdsPassword() const override { return !password_.isEmpty(); }
    bool readsSystemReports() const override { return true; }

private:
    SystemReportSource(FormServices& services, const Reentry& rules, const QString& folder,
                       const SystemReports& reports);
    Renewal current() const;

    FormServices& services_;
    const Reentry& rules_;
    // With its trailing "/".
    QString folder_;
    // What the last look at them found usable.
    SystemReports reports_;
    // Only during a run as root.
    // In locked pages kept out of dumps and children (heldsecret.h).
    HeldSecret password_;
};

} // namespace korvanelight
