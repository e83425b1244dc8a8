// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

class QWidget;

namespace korvanelight {

// What a password prompt for one command says of the password itself, after its reason.
QString sudoPasswordWords();

// The questions the window asks the user. A seam: tests answer them without a real dialog.
class UserDialogs {
public:
    enum class ExitAnswer { Yes, No, Other };
    enum class ErrorChoice { GoOn, EndProgram };

    virtual ~UserDialogs() = default;

    // The masked sudo password prompt; Cancel or closing it gives the empty text.
    virtual QString askPassword() = 0;
    // The same prompt once sudo refused the last answer, with a line that says so. Dialogs
    // that have no such line ask as the first time.
    virtual QString askPasswordAgain() { return askPassword(); }
    // The same prompt for one command that needs root, with a line that says why first.
    // Dialogs that have no such line ask as the first time.
    virtual QString askPasswordFor(const QString& reason) {
        Q_UNUSED(reason);
        return askPassword();
    }
    // "Are you sure you want to close the application?", with No as the default.
    virtual ExitAnswer confirmExit(QWidget* parent) = 0;
    // A handler failed: show the message and let the user go on or end the program.
    virtual ErrorChoice reportError(QWidget* parent, const QString& message) = 0;
    // A yes-or-no question before a command acts, with No as the default; true for Yes.
    // Dialogs that cannot ask it answer No, so that nothing is done unasked.
    virtual bool confirm(QWidget* parent, const QString& question) {
        Q_UNUSED(parent);
        Q_UNUSED(question);
        return false;
    }
    // A message the user only reads, such as why a command cannot do what it offers.
    virtual void tell(QWidget* parent, const QString& message) = 0;
};

// The real dialogs.
class QtUserDialogs : public UserDialogs {
public:
    QString askPassword() override;
    QString askPasswordAgain() override;
    QString askPasswordFor(const QString& reason) override;
    ExitAnswer confirmExit(QWidget* parent) override;
    ErrorChoice reportError(QWidget* parent, const QString& message) override;
    bool confirm(QWidget* parent, const QString& question) override;
    void tell(QWidget* parent, const QString& message) override;
};

} // namespace korvanelight
