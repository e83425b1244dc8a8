// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>

class QTimer;
class QWidget;

namespace korvanelight {
class PasswordRefused;
}

namespace korvanelight {

struct FormServices;
class RefreshDisplay;
class RefreshWindow;
class Reentry;
class UserDialogs;

// The one way back from the refresh's subscribers to the refresh: Korvane run as root for one
// of the user's commands (a self-test's start, an accepted warning), and the drives read again
// afterwards. The refresh implements it over its report source.
class RootRuns {
public:
    // Runs Korvane as root once, with the password given at start-up; with the system's
    // reports, with one asked for now with this reason, handed to this one run and wiped however
    // it ends. False when nothing ran: Cancel or an empty answer, or sudo refused the password
    // held, which stops refreshing. sudo refusing a password asked for now comes out as
    // PasswordRefused.
    virtual bool runAsRoot(const QString& reason,
                           const std::function<void(const QByteArray&)>& run) = 0;
    // From now until a refresh can read what the drives know once this time has passed.
    virtual std::chrono::milliseconds untilReadable(std::chrono::milliseconds after) const = 0;
    // A refresh like the timer's: it waits its turn the same way.
    virtual void refreshNow() = 0;
    // What a command did, said now and again over the line of the read that follows it.
    virtual void sayUntilRead(const QString& line) = 0;

protected:
    ~RootRuns() = default;
};

// What the commands that run Korvane as root (a self-test's start, an accepted warning) work
// through; each must outlive the command.
struct CommandSeams {
    FormServices& services;
    RefreshDisplay& display;
    RefreshWindow& window;
    Reentry& rules;
    RootRuns& runs;
};

// One of the user's commands that Korvane runs as root.
struct RootCommand {
    // Why the password is asked for, where none is held.
    QString reason;
    // How the lines that say it did not happen begin: "The self-test was not started".
    QString notDone;
    std::function<void(const QByteArray& password)> run;
    // How long after the run the drives are read again, asked once it has run.
    std::function<std::chrono::milliseconds()> readAgainAfter;
};

// What the user is told when sudo refused the password for a command: "<notDone>: " and sudo's
// refusal in words (a wrong password, or a user who may not use sudo).
QString passwordRefusedLine(const QString& notDone, const PasswordRefused& refused);

// Runs Korvane as root once for the command (the event loop goes on meanwhile), then has the
// drives read again on `readAgain`, a single-shot timer whose timeout refreshes. False when
// nothing ran; the user is told why, over `parent`, unless the program is ending.
bool runAsRootThenRefresh(RootRuns& runs, UserDialogs& dialogs, QWidget* parent,
                          const RootCommand& command, QTimer& readAgain);

} // namespace korvanelight
