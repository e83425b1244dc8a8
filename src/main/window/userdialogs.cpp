// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "userdialogs.h"

#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

namespace korvanelight {

namespace {
// Asks the user for the sudo password and for decisions through modal Qt dialogs, and turns each
// outcome into a plain value for the caller. The three password methods differ only in the text
// they build and share promptForPassword, which masks the input. The message boxes are built
// afresh on each call and block until answered; where a question offers No, it is the default, so
// a stray Enter does not confirm.
const QString PasswordPrompt = QStringLiteral("Please enter the sudo password:");

QString promptForPassword(const QString& prompt) {
    QInputDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Korvane light"));
    dialog.setLabelText(prompt);
    dialog.setTextEchoMode(QLineEdit::Password);
    // A command's reason runs to a few lines: wrapped, rather than a prompt wider than the
    // screen with the end of its words out of sight.
    if (auto* label = dialog.findChild<QLabel*>()) {
        label->setWordWrap(true);
    }
    // Cancel gives a null QString and OK on an empty field gives an empty one; isEmpty() is true
    // for both, so callers cannot tell them apart by it.
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}
} // namespace

// The words promise a single use, so they fit only a prompt whose answer is not kept for later
// runs.
QString sudoPasswordWords() {
    return QStringLiteral("sudo asks for your own password, the one you log in with; it is "
                          "used for this once and then forgotten.");
}

QString QtUserDialogs::askPassword() {
    return promptForPassword(PasswordPrompt);
}

QString QtUserDialogs::askPasswordAgain() {
    return promptForPassword(QStringLiteral("sudo did not accept the password.\n") +
                             PasswordPrompt);
}

QString QtUserDialogs::askPasswordFor(const QString& reason) {
    // A reason "Why" gives "Why", a line break and then the usual prompt.
    return promptForPassword(reason + QLatin1Char('\n') + PasswordPrompt);
}

UserDialogs::ExitAnswer QtUserDialogs::confirmExit(QWidget* parent) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Exit the application!"),
                    QStringLiteral("Are you sure you want to close the application?"),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return ExitAnswer::Yes;
    case QMessageBox::No:
        return ExitAnswer::No;
    // A result that is neither button is passed on as Other, not taken for a Yes or a No.
    default:
        return ExitAnswer::Other;
    }
}

UserDialogs::ErrorChoice QtUserDialogs::reportError(QWidget* parent, const QString& message) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), message,
                    QMessageBox::Ok | QMessageBox::Abort, parent);
    box.setInformativeText(QStringLiteral("Press OK to go on, or Abort to end the program."));
    box.setDefaultButton(QMessageBox::Ok);
    // Only Abort ends the program; any other result counts as going on.
    return box.exec() == QMessageBox::Abort ? ErrorChoice::EndProgram : ErrorChoice::GoOn;
}

bool QtUserDialogs::confirm(QWidget* parent, const QString& question) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Korvane light"), question,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void QtUserDialogs::tell(QWidget* parent, const QString& message) {
    QMessageBox box(QMessageBox::Information, QStringLiteral("Korvane light"), message,
                    QMessageBox::Ok, parent);
    box.exec();
}

} // namespace korvanelight
