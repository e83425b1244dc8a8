#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>

struct SmartctlResult {
    enum class Outcome { Finished, FailedToStart, TimedOut, Crashed };
    Outcome outcome = Outcome::FailedToStart;
    int exitStatus = -1;
    QByteArray output; // standard output only: the JSON
    QString error;     // why it did not finish, for the user
};

// One smartctl call. Abstract so that the reading logic does not care how smartctl is started.
class SmartctlRunner {
public:
    virtual ~SmartctlRunner() = default;
    virtual SmartctlResult run(const QStringList& arguments) = 0;
};

// Starts smartctl as a child process with an explicit argument list.
class ProcessSmartctlRunner : public SmartctlRunner {
public:
    ProcessSmartctlRunner(QString program, std::chrono::milliseconds timeLimit);
    SmartctlResult run(const QStringList& arguments) override;

private:
    QString program_;
    std::chrono::milliseconds timeLimit_;
};
