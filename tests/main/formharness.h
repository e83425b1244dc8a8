// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "common/sharedfacts.h"

// Drives the window without real dialogs: scripted answers, a report tool that puts fixture
// reports in place, and a temporary report directory.

#include "form1.h"
#include "reportfixtures.h"
#include "testfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

namespace korvanelight {

// A drive of this number, model and temperature, which Korvane takes back as "/dev/sdX=SERIALn"
// (sda for Disk 0).
inline FixtureDrive drive(const QString& number, const QString& model, const QString& temperature) {
    FixtureDrive fixture;
    fixture.number = number;
    fixture.model = model;
    fixture.current = temperature;
    fixture.selfTestDrive =
        QStringLiteral("/dev/sd%1=SERIAL%2").arg(QChar(u'a' + number.toInt()), number);
    return fixture;
}

// What the user answers, and what the window asked.
struct DialogScript {
    QString password = QStringLiteral("secret");
    // The answers when the prompt comes back after a refused password.
    QStringList laterPasswords;
    QList<UserDialogs::ExitAnswer> exitAnswers;
    UserDialogs::ErrorChoice errorChoice = UserDialogs::ErrorChoice::GoOn;
    int passwordRepeats = 0;
    // Every password prompt, the first included; and the reasons given by prompts for one command.
    int passwordPrompts = 0;
    QStringList passwordReasons;
    int exitQuestions = 0;
    QStringList errors;
    // The messages the user was told.
    QStringList told;
    // The yes-or-no questions asked, and the answers (No once they run out).
    QStringList questions;
    QList<bool> confirmAnswers;
    // Runs while the exit question or the error report is open, as the user reads it: a real
    // dialog runs the event loop meanwhile, which a test does with spinEventLoop.
    std::function<void()> whileOpen;
};

// Lets the event loop run for a while, as a modal dialog or a slow tool run does. Returns
// false when the wait was cut short because the application was asked to exit.
inline bool spinEventLoop(std::chrono::milliseconds time) {
    QEventLoop loop;
    bool done = false;
    QTimer::singleShot(time, &loop, [&] {
        done = true;
        loop.quit();
    });
    loop.exec();
    return done;
}

class ScriptedDialogs : public UserDialogs {
public:
    explicit ScriptedDialogs(std::shared_ptr<DialogScript> script) : script_(std::move(script)) {}
    QString askPassword() override {
        ++script_->passwordPrompts;
        return script_->password;
    }
    QString askPasswordAgain() override {
        ++script_->passwordPrompts;
        ++script_->passwordRepeats;
        return script_->laterPasswords.isEmpty() ? QString() : script_->laterPasswords.takeFirst();
    }
    ExitAnswer confirmExit(QWidget*) override {
        ++script_->exitQuestions;
        if (script_->whileOpen)
            script_->whileOpen();
        return script_->exitAnswers.isEmpty() ? ExitAnswer::No : script_->exitAnswers.takeFirst();
    }
    ErrorChoice reportError(QWidget*, const QString& message) override {
        script_->errors << message;
        if (script_->whileOpen)
            script_->whileOpen();
        return script_->errorChoice;
    }
    QString askPasswordFor(const QString& reason) override {
        script_->passwordReasons << reason;
        return askPassword();
    }
    bool confirm(QWidget*, const QString& question) override {
        script_->questions << question;
        if (script_->whileOpen)
            script_->whileOpen();
        return !script_->confirmAnswers.isEmpty() && script_->confirmAnswers.takeFirst();
    }
    void tell(QWidget*, const QString& message) override { script_->told << message; }

private:
    std::shared_ptr<DialogScript> script_;
};

// Stands where Korvane's run would be: each run writes the reports queued for it (or leaves
// the directory as it is), and records the password it was handed (a copy of its own: the
// window's bytes are a view of its held secret, wiped when no longer needed). Like sudo, it
// refuses every password but one; like a slow drive, it can take its time.
struct ToolScript {
    QString directory;
    QByteArray sudoPassword = "secret";
    QList<QByteArray> passwordChecks;
    QList<QByteArray> passwords;
    bool writeReports = true;
    QList<FixtureDrive> drives{FixtureDrive()};
    // A run that fails with this reason, or that cannot be started at all.
    QString failure;
    bool notStarted = false;
    std::chrono::milliseconds runTime{0};
    int running = 0;
    int mostRunningAtOnce = 0;
    // The drives asked to test themselves, in order; a request that fails with this reason.
    QStringList selfTests;
    QString selfTestFailure;
    // Report runs made, self-test runs included.
    int runs = 0;
    // The drives whose warnings Korvane was asked to accept, in order; a request that fails with
    // this reason; the drives the reports hold once one is accepted (none: as they were).
    QStringList accepts;
    QString acceptFailure;
    QList<FixtureDrive> drivesAfterAccept;
    // The drives the reports hold once a self-test has started (none: as they were).
    QList<FixtureDrive> drivesWhileTesting;
    // Why Korvane did not keep its readings, as its report says (its state folder full).
    QString readingsNotKept;
    // The folders the system's reports were written anew into.
    QStringList systemWrites;
    // sudo lets this user run nothing, whatever the password.
    bool mayUseSudo = true;
};

// The system's reports as its timer leaves them in the folder: files of mode 0644, just written.
inline void writeSystemReportFiles(const QString& folder, const QList<FixtureDrive>& drives) {
    for (const auto& [name, content] :
         {std::pair{QStringLiteral("report.xml"), fixtureXml(drives)},
          std::pair{QStringLiteral("report.html"), fixtureHtml(drives)}}) {
        QFile file(QDir(folder).filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(content) < 0 ||
            !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                 QFileDevice::ReadGroup | QFileDevice::ReadOther))
            qFatal("cannot write the system's reports");
    }
}

// The system's reports as its timer leaves them, under `root`: root's folder (0755) and files
// (0644), just written; what the window trusts and reads without a password.
inline QString systemReports(const QTemporaryDir& root, const QList<FixtureDrive>& drives) {
    const QString folder = root.path() + QStringLiteral("/reports");
    if (!QDir().mkpath(folder) ||
        !QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                           QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                           QFileDevice::ExeOther))
        qFatal("cannot make the system's folder");
    writeSystemReportFiles(folder, drives);
    return folder;
}

class FixtureReportTool : public ReportTool {
    static QByteArray recorded(const QByteArray& password) {
        return QByteArray(password.constData(), password.size());
    }

public:
    explicit FixtureReportTool(std::shared_ptr<ToolScript> script) : script_(std::move(script)) {}
    PasswordRefused::Why lastRefusal() const override {
        return script_->mayUseSudo ? PasswordRefused::Why::WrongPassword
                                   : PasswordRefused::Why::NotAllowed;
    }
    bool passwordAccepted(const QByteArray& password) override {
        script_->passwordChecks << recorded(password);
        return script_->mayUseSudo && password == script_->sudoPassword;
    }
    PasswordRefused refusal() const {
        return PasswordRefused(script_->mayUseSudo ? PasswordRefused::Why::WrongPassword
                                                   : PasswordRefused::Why::NotAllowed);
    }
    void checkRunnable() override {
        if (script_->notStarted)
            throw ToolNotStarted(script_->failure);
    }
    void RunReportTool(const QByteArray& password) override {
        if (!passwordAccepted(password))
            throw refusal();
        script_->passwords << recorded(password);
        ++script_->runs;
        if (script_->notStarted)
            throw ToolNotStarted(script_->failure);
        ++script_->running;
        script_->mostRunningAtOnce = std::max(script_->mostRunningAtOnce, script_->running);
        const bool ended = spinEventLoop(script_->runTime);
        --script_->running;
        if (!ended)
            throw ToolRunAborted();
        if (!script_->failure.isEmpty())
            throw ToolRunFailed(script_->failure);
        if (script_->writeReports) {
            QByteArray xml = fixtureXml(script_->drives);
            if (!script_->readingsNotKept.isEmpty())
                xml.insert(xml.indexOf('\n') + 1, QByteArray(shared::readingsNotKeptTag.data()) +
                                                      script_->readingsNotKept.toUtf8() +
                                                      "</Readings_Not_Kept>\n");
            writeFile(QStringLiteral("report.xml"), xml);
            writeFile(QStringLiteral("report.html"), fixtureHtml(script_->drives));
        }
    }
    void StartSelfTest(const QByteArray& password, const QString& drive) override {
        if (!passwordAccepted(password))
            throw refusal();
        script_->passwords << recorded(password);
        script_->selfTests << drive;
        if (!spinEventLoop(script_->runTime))
            throw ToolRunAborted();
        if (!script_->selfTestFailure.isEmpty())
            throw ToolRunFailed(script_->selfTestFailure);
        if (!script_->drivesWhileTesting.isEmpty())
            script_->drives = script_->drivesWhileTesting;
    }
    void AcceptWarning(const QByteArray& password, const QString& drive) override {
        if (!passwordAccepted(password))
            throw refusal();
        script_->passwords << recorded(password);
        script_->accepts << drive;
        if (!spinEventLoop(script_->runTime))
            throw ToolRunAborted();
        if (!script_->acceptFailure.isEmpty())
            throw ToolRunFailed(script_->acceptFailure);
        if (!script_->drivesAfterAccept.isEmpty())
            script_->drives = script_->drivesAfterAccept;
    }
    // As Korvane --report-dir: the drives as they are now, into the system's folder.
    void WriteSystemReports(const QByteArray& password, const QString& folder) override {
        if (!passwordAccepted(password))
            throw refusal();
        script_->systemWrites << folder;
        writeSystemReportFiles(folder, script_->drives);
    }
    void writeFile(const QString& name, const QByteArray& content) {
        testfiles::writeFile(QDir(script_->directory).filePath(name), content);
    }

private:
    std::shared_ptr<ToolScript> script_;
};

// What the desktop was asked to show: the alerts sent, and the files opened in the browser.
struct DesktopScript {
    QList<Alert> alerts;
    QList<QUrl> opened;
    bool browserStarts = true;
};

// Stands where the desktop's notification service would be, and records what is sent.
class RecordingNotifier : public Notifier {
public:
    explicit RecordingNotifier(std::shared_ptr<DesktopScript> script)
        : script_(std::move(script)) {}
    void send(const Alert& alert) override { script_->alerts << alert; }
    // As the desktop does when the user clicks a notification, or when it has no service.
    void choose(const QString& slot) const { chosen(slot); }
    void noService(const Alert& alert) const { fallBack(alert); }

private:
    std::shared_ptr<DesktopScript> script_;
};

struct FormHarness {
    QTemporaryDir directory;
    std::shared_ptr<DialogScript> dialogs = std::make_shared<DialogScript>();
    std::shared_ptr<ToolScript> tool = std::make_shared<ToolScript>();
    std::shared_ptr<DesktopScript> desktop = std::make_shared<DesktopScript>();
    // The notifier of the last window started, to act as the desktop does.
    RecordingNotifier* notifier = nullptr;
    bool trayAvailable = true;
    // SIGTERM, SIGINT and SIGHUP handled as the program handles them.
    bool endSignals = false;
    // The system's report folder the window looks at; none when empty.
    QString systemReportsFolder;
    // Short, so that the tests need not wait; the program keeps a second and five minutes.
    std::chrono::milliseconds toolSettlePause{10};
    std::chrono::milliseconds refreshInterval{300000};
    std::chrono::milliseconds selfTestMinute{60000};
    std::chrono::milliseconds selfTestGrace{30000};
    std::chrono::milliseconds systemRefreshPeriod{300000};

    FormHarness() {
        tool->directory = directory.path();
        forgetEarlierExit();
    }

    // A window that ends the program asks the application to exit, and that request holds
    // until the event loop next runs: without one in between, every wait of the next test
    // would end at once.
    static void forgetEarlierExit() {
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }

    // The window's services over this harness's scripts: the fixture tool, or the tool given.
    FormServices services(std::unique_ptr<ReportTool> reportTool = nullptr) {
        FormServices services;
        services.dialogs = std::make_unique<ScriptedDialogs>(dialogs);
        if (endSignals)
            services.endSignals = std::make_unique<EndSignals>();
        services.reportTool =
            reportTool ? std::move(reportTool) : std::make_unique<FixtureReportTool>(tool);
        const QString reportDirectory = directory.path() + QLatin1Char('/');
        services.reportDirectory = [reportDirectory] { return reportDirectory; };
        services.systemTrayAvailable = [tray = trayAvailable] { return tray; };
        services.systemReportsFolder = [folder = systemReportsFolder] { return folder; };
        auto recording = std::make_unique<RecordingNotifier>(desktop);
        notifier = recording.get();
        services.notifier = std::move(recording);
        services.openInBrowser = [desktop = desktop](const QUrl& url) {
            desktop->opened << url;
            return desktop->browserStarts;
        };
        services.toolSettlePause = toolSettlePause;
        services.refreshInterval = refreshInterval;
        services.selfTestMinute = selfTestMinute;
        services.selfTestGrace = selfTestGrace;
        services.systemRefreshPeriod = systemRefreshPeriod;
        return services;
    }

    // Starts the window with the fixture tool, or with the tool given.
    std::unique_ptr<TForm1> start(std::unique_ptr<ReportTool> reportTool = nullptr) {
        return std::make_unique<TForm1>(services(std::move(reportTool)));
    }

    // The window on screen and active, so that keys reach it as they reach the user's window.
    std::unique_ptr<TForm1> startShown() {
        auto form = start();
        form->show();
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get())) {
            qFatal("the window did not become active");
        }
        return form;
    }
};

} // namespace korvanelight
