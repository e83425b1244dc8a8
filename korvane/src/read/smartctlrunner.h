// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>

namespace korvane {

struct SmartctlResult {
    enum class Outcome { Finished, FailedToStart, TimedOut, Crashed, Stopped };
    Outcome outcome = Outcome::FailedToStart;
    int exitStatus = -1;
    QByteArray output; // standard output only: the JSON
    QString error;     // why it did not finish, for the user
};

// One smartctl call. Abstract so that the reading logic does not care how smartctl is started.
// Drives are read side by side: run() may be called from several threads at once.
class SmartctlRunner {
public:
    virtual ~SmartctlRunner() = default;
    virtual SmartctlResult run(const QStringList& arguments) const = 0;
};

// Starts smartctl as a child process with an explicit argument list (no shell), standard input
// and error on the null device, each call with its own time limit and in its own process group,
// so that it can be ended together with any child of its own. A call under way when Korvane is
// asked to end (see termination.h) is killed and returns Stopped; none starts after that.
class ProcessSmartctlRunner : public SmartctlRunner {
public:
    ProcessSmartctlRunner(QString program, std::chrono::milliseconds timeLimit);
    SmartctlResult run(const QStringList& arguments) const override;

private:
    QString program_;
    std::chrono::milliseconds timeLimit_;
};

} // namespace korvane
