// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fleetfiles.h"

#include <QTest>

// The alert rules admins copy into /etc/prometheus: valid for Prometheus, right in what they
// fire and when (the unit tests beside this file), and over metrics Korvane really writes.
class AlertRulesTest : public QObject {
    Q_OBJECT

private slots:
    void promtoolAcceptsTheRules() {
        const std::optional<ToolRun> check =
            promtool({QStringLiteral("check"), QStringLiteral("rules"), alertRulesPath()});
        if (!check)
            QSKIP("promtool is not installed (Debian package prometheus)");
        QVERIFY2(check->status == 0, qPrintable(check->output));
        QVERIFY2(check->output.contains(QLatin1String("SUCCESS")), qPrintable(check->output));
    }

    // Each alert fires and stays silent when it should, its for duration included, with the
    // labels and annotations an admin reads.
    void theUnitTestsPass() {
        const std::optional<ToolRun> test =
            promtool({QStringLiteral("test"), QStringLiteral("rules"), QStringLiteral(RULE_TESTS)});
        if (!test)
            QSKIP("promtool is not installed (Debian package prometheus)");
        QVERIFY2(test->status == 0, qPrintable(test->output));
    }

    // promtool accepts any name; a name Korvane does not write would never fire.
    void everyMetricIsOneKorvaneWrites() {
        const QSet<QString> written = korvaneMetricNames();
        QVERIFY(written.contains(QStringLiteral("korvane_drive_verdict")));
        const QSet<QString> used = korvaneNamesIn(QString::fromUtf8(fileBytes(alertRulesPath())));
        QVERIFY(used.size() >= 6);
        for (const QString& name : used)
            QVERIFY2(written.contains(name), qPrintable(name + " is not a metric Korvane writes"));
    }

    // Alertmanager routes by severity, and every alert says what is wrong and what to do.
    void everyAlertHasSeverityAndAnnotations() {
        const QString rules = QString::fromUtf8(fileBytes(alertRulesPath()));
        const QStringList alerts = rules.split(QStringLiteral("- alert: ")).mid(1);
        QVERIFY(alerts.size() >= 7);
        static const QRegularExpression severity(
            QStringLiteral("\\n\\s+severity: (critical|warning)\\n"));
        for (const QString& alert : alerts) {
            const QString name = alert.section(QLatin1Char('\n'), 0, 0);
            QVERIFY2(severity.match(alert).hasMatch(), qPrintable(name));
            QVERIFY2(alert.contains(QLatin1String("summary: ")), qPrintable(name));
            QVERIFY2(alert.contains(QLatin1String("description: ")), qPrintable(name));
            // A drive's alert names the drive and the machine.
            if (alert.contains(QLatin1String("korvane_drive_")))
                for (const char* label : {"$labels.model", "$labels.device", "$labels.instance"})
                    QVERIFY2(alert.contains(QLatin1String(label)),
                             qPrintable(name + " does not name " + label));
        }
    }
};

QTEST_GUILESS_MAIN(AlertRulesTest)
#include "alertrules_test.moc"
