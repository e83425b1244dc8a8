// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <functional>

namespace korvanelight {

struct FormServices;
class RefreshWindow;

// What may start while something else is on its way. A refresh, a self-test's start and an
// accepted warning all wait for Korvane with the event loop running, and so do the program's
// questions; the user's commands, a question and the timer's next tick can therefore all come in
// the middle of one. The rules, in one place:
//
// - Korvane runs for the window once at a time (a refresh, a self-test's start, an accepted
//   warning): they would take turns at Korvane's state lock anyway, and the window would read
//   reports half way. A tick that comes while Korvane runs is let go; the next one comes on the
//   timer's usual beat. A self-test asked for during a refresh waits for it to end and then
//   starts from the event loop; an accepted warning asked for then is refused with a word why.
// - No refresh starts while one of the program's own questions is open (the exit question, an
//   error report, a command's question): a tick that comes meanwhile is let go.
// - Once sudo has refused the password a refresh held, no refresh runs any more: trying again
//   would only count more failed attempts, which can lock the account.
// - Once the program is ending nothing new starts: no tool run, no dialog (an error goes to
//   standard output), no notification; a run on its way stops at its wait.
//
// Their tests run through the real event loop: tests/main/lifetime_test.cpp (the end),
// driverefresh_test.cpp (a tick under a question), selftest_test.cpp and acceptwarning_test.cpp
// (a command during a refresh).
class Reentry : public QObject {
    Q_OBJECT
public:
    // What Korvane runs for the window now.
    enum class Run { None, Refresh, SelfTestStart, AcceptWarning };

    // services and window must outlive it.
    Reentry(FormServices& services, RefreshWindow& window, QObject* parent = nullptr);

    // Held while Korvane runs for the window: `started` and `ended` go out around it.
    class Turn {
    public:
        Turn(Reentry& rules, Run run);
        ~Turn();
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;

    private:
        Reentry& rules_;
        Run run_;
    };
    Run running() const { return running_; }
    bool korvaneRunning() const { return running_ != Run::None; }
    // Whether a tick of the timer may start a refresh now.
    bool mayRefresh() const;

    // Held while one of the program's own questions is open.
    class QuestionOpen {
    public:
        explicit QuestionOpen(int& count) : count_(count) { ++count_; }
        ~QuestionOpen() { --count_; }
        QuestionOpen(const QuestionOpen&) = delete;
        QuestionOpen& operator=(const QuestionOpen&) = delete;

    private:
        int& count_;
    };
    QuestionOpen questionOpen() { return QuestionOpen(openQuestions_); }

    // sudo refused the password a refresh held: no refresh runs any more.
    void stopRefreshing() { refreshStopped_ = true; }
    bool refreshStopped() const { return refreshStopped_; }

    // Ends the program: no tool run starts any more, a run on its way stops at its wait, the
    // event loop is asked to exit.
    void endProgram();
    bool ending() const { return ending_; }

    // Runs one of the user's commands so that an error never escapes into Qt's event loop: it
    // is shown, and the user decides whether the program goes on.
    void runHandler(const std::function<void()>& handler);

signals:
    void started(Reentry::Run run);
    void ended(Reentry::Run run);

private:
    void reportHandlerError(const QString& message);

    FormServices& services_;
    RefreshWindow& window_;
    Run running_ = Run::None;
    int openQuestions_ = 0;
    bool refreshStopped_ = false;
    bool ending_ = false;
};

} // namespace korvanelight
