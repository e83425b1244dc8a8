#include "userdialogs.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

QString QtUserDialogs::askPassword() {
    bool confirmed = false;
    const QString answer = QInputDialog::getText(nullptr, QStringLiteral("Korvane light"),
                                                 QStringLiteral("Please enter the sudo password:"),
                                                 QLineEdit::Password, QString(), &confirmed);
    return confirmed ? answer : QString();
}

UserDialogs::ExitAnswer QtUserDialogs::confirmExit(QWidget* parent) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Exit the application!"),
                    QStringLiteral("Are you soure want to close the application?"),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return ExitAnswer::Yes;
    case QMessageBox::No:
        return ExitAnswer::No;
    default:
        return ExitAnswer::Other;
    }
}

UserDialogs::ErrorChoice QtUserDialogs::reportError(QWidget* parent, const QString& message) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), message,
                    QMessageBox::Ok | QMessageBox::Abort, parent);
    box.setInformativeText(QStringLiteral("Press OK to go on, or Abort to end the program."));
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Abort ? ErrorChoice::EndProgram : ErrorChoice::GoOn;
}
