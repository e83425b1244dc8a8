#pragma once

#include <QByteArray>
#include <QString>

// Has Korvane write "report.xml" and then "report.html". A seam, so that the window's tests
// can put fixture reports in place instead of running the real tool.
class ReportTool {
public:
    virtual ~ReportTool() = default;
    // Returns once both runs have ended. Throws AppError when a run cannot be started.
    virtual void RunReportTool(const QByteArray& password) = 0;
};

// Runs "./Korvane -xml -r" and then "./Korvane -html -r" through sudo in the working
// directory, handing sudo the password on its standard input.
class SudoReportTool : public ReportTool {
public:
    // sudoProgram is "sudo" in the program; tests name a missing program to make starting fail.
    explicit SudoReportTool(QString sudoProgram = QStringLiteral("sudo"));
    void RunReportTool(const QByteArray& password) override;

private:
    void runOnce(const QString& reportOption, const QByteArray& password) const;

    QString sudoProgram_;
};

// Overwrites the bytes with zeros in a way the compiler may not drop, for the password once it
// is no longer needed. A copy that still shares the bytes is detached from first and keeps them.
void wipeBytes(QByteArray& bytes);
