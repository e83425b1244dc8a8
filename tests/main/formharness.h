#pragma once

// Drives the window without real dialogs: scripted answers, a report tool that puts fixture
// reports in place, and a temporary report directory.

#include "form1.h"
#include "reportfixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

// What the user answers, and what the window asked.
struct DialogScript {
    QString password = QStringLiteral("secret");
    QList<UserDialogs::ExitAnswer> exitAnswers;
    UserDialogs::ErrorChoice errorChoice = UserDialogs::ErrorChoice::GoOn;
    int exitQuestions = 0;
    QStringList errors;
};

class ScriptedDialogs : public UserDialogs {
public:
    explicit ScriptedDialogs(std::shared_ptr<DialogScript> script) : script_(std::move(script)) {}
    QString askPassword() override { return script_->password; }
    ExitAnswer confirmExit(QWidget*) override {
        ++script_->exitQuestions;
        return script_->exitAnswers.isEmpty() ? ExitAnswer::No : script_->exitAnswers.takeFirst();
    }
    ErrorChoice reportError(QWidget*, const QString& message) override {
        script_->errors << message;
        return script_->errorChoice;
    }

private:
    std::shared_ptr<DialogScript> script_;
};

// Stands where Korvane's run would be: each run writes the reports queued for it (or leaves
// the directory as it is), and records the password it was handed.
struct ToolScript {
    QString directory;
    QList<QByteArray> passwords;
    bool writeReports = true;
    QList<FixtureDrive> drives{FixtureDrive()};
};

class FixtureReportTool : public ReportTool {
public:
    explicit FixtureReportTool(std::shared_ptr<ToolScript> script) : script_(std::move(script)) {}
    void RunReportTool(const QByteArray& password) override {
        script_->passwords << password;
        if (script_->writeReports) {
            writeFile(QStringLiteral("report.xml"), fixtureXml(script_->drives));
            writeFile(QStringLiteral("report.html"), fixtureHtml(script_->drives));
        }
    }
    void writeFile(const QString& name, const QByteArray& content) {
        QFile file(QDir(script_->directory).filePath(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) < 0) {
            qFatal("cannot write fixture %s", qPrintable(file.fileName()));
        }
    }

private:
    std::shared_ptr<ToolScript> script_;
};

struct FormHarness {
    QTemporaryDir directory;
    std::shared_ptr<DialogScript> dialogs = std::make_shared<DialogScript>();
    std::shared_ptr<ToolScript> tool = std::make_shared<ToolScript>();
    bool trayAvailable = true;

    FormHarness() { tool->directory = directory.path(); }

    // Starts the window with the fixture tool, or with the tool given.
    std::unique_ptr<TForm1> start(std::unique_ptr<ReportTool> reportTool = nullptr) {
        FormServices services;
        services.dialogs = std::make_unique<ScriptedDialogs>(dialogs);
        services.reportTool =
            reportTool ? std::move(reportTool) : std::make_unique<FixtureReportTool>(tool);
        const QString reportDirectory = directory.path() + QLatin1Char('/');
        services.reportDirectory = [reportDirectory] { return reportDirectory; };
        services.systemTrayAvailable = [tray = trayAvailable] { return tray; };
        return std::make_unique<TForm1>(std::move(services));
    }
};
