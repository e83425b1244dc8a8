// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "heldsecret.h"
#include "reportsource.h"

namespace korvanelight {

struct FormServices;

// Korvane's own runs beside the program, through sudo: the password the user gives at start-up,
// held in memory for the program's life (and wiped once sudo refuses it), one run per refresh.
class OwnRuns : public ReportSource {
public:
    // services must outlive it.
    explicit OwnRuns(FormServices& services);
    ~OwnRuns() override;

    // Asks for the password (three tries) and runs Korvane with it.
    Renewal start() override;
    Renewal renew() override;
    QString folder() const override;
    std::optional<std::chrono::milliseconds> settlePause() const override;
    QString oldReadingsLine() const override { return {}; }
    RootRun runAsRoot(const QString& reason, const RootWork& work) override;
    std::chrono::milliseconds untilReadable(std::chrono::milliseconds after) const override {
        return after;
    }
    bool holdsPassword() const override { return !SudoPassword.isEmpty(); }
    bool readsSystemReports() const override { return false; }

private:
    QByteArray askForAcceptedPassword();
    void forgetPassword();

    FormServices& services_;
    // In locked pages kept out of dumps and children (heldsecret.h).
    HeldSecret SudoPassword;
};

} // namespace korvanelight
