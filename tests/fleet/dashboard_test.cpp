// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fleetfiles.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

QJsonObject variableNamed(const QJsonObject& dashboard, const QString& name) {
    for (const QJsonValue& variable : dashboard["templating"]["list"].toArray())
        if (variable["name"].toString() == name)
            return variable.toObject();
    return {};
}

} // namespace

// The Grafana dashboard admins import: what Grafana needs to import it, panels that all read
// from the chosen data source and machines, and queries that Prometheus parses, over metrics
// Korvane really writes.
class DashboardTest : public QObject {
    Q_OBJECT

private slots:
    void grafanaCanImportIt() {
        QJsonParseError error;
        const QJsonObject dashboard = dashboardJson(&error);
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
        QVERIFY(!dashboard["uid"].toString().isEmpty());
        QVERIFY(dashboard["uid"].toString().size() <= 40); // Grafana's limit
        QVERIFY(!dashboard["title"].toString().isEmpty());
        QVERIFY(dashboard["schemaVersion"].toInt() >= 36);
        QVERIFY(!dashboard["panels"].toArray().isEmpty());
        // An id belongs to one Grafana's database; an import brings none.
        QVERIFY(dashboard["id"].isNull());

        const QJsonObject source = variableNamed(dashboard, "datasource");
        QCOMPARE(source["type"].toString(), QStringLiteral("datasource"));
        QCOMPARE(source["query"].toString(), QStringLiteral("prometheus"));
        const QJsonObject instance = variableNamed(dashboard, "instance");
        QCOMPARE(instance["type"].toString(), QStringLiteral("query"));
        QCOMPARE(instance["datasource"]["uid"].toString(), QStringLiteral("${datasource}"));
        QVERIFY(instance["query"]["query"].toString().startsWith("label_values("));
    }

    // Every panel reads from the data source variable, every query only the machines chosen.
    void everyPanelFollowsTheVariables() {
        const QJsonObject dashboard = dashboardJson();
        QSet<int> ids;
        for (const QJsonValue& value : dashboard["panels"].toArray()) {
            const QJsonObject panel = value.toObject();
            const QString title = panel["title"].toString();
            QVERIFY2(!title.isEmpty(), "a panel without a title");
            const int id = panel["id"].toInt();
            QVERIFY2(id > 0 && !ids.contains(id), qPrintable(title + ": its id is not unique"));
            ids.insert(id);
            QVERIFY2(panel["gridPos"]["w"].toInt() > 0 && panel["gridPos"]["h"].toInt() > 0,
                     qPrintable(title));
            QCOMPARE(panel["datasource"]["uid"].toString(), QStringLiteral("${datasource}"));
            const QJsonArray targets = panel["targets"].toArray();
            QVERIFY2(!targets.isEmpty(), qPrintable(title + ": no query"));
            QSet<QString> refIds;
            for (const QJsonValue& target : targets) {
                const QString refId = target["refId"].toString();
                QVERIFY2(!refId.isEmpty() && !refIds.contains(refId), qPrintable(title));
                refIds.insert(refId);
                QCOMPARE(target["datasource"]["uid"].toString(), QStringLiteral("${datasource}"));
                QVERIFY2(target["expr"].toString().contains("{instance=~\"$instance\"}"),
                         qPrintable(title + ": " + target["expr"].toString()));
            }
        }
    }

    // Prometheus' own parser judges every query: each becomes a recording rule of a rules file
    // that promtool checks.
    void everyQueryParses() {
        const QList<DashboardQuery> queries = dashboardQueries(dashboardJson(), ".*");
        QVERIFY(queries.size() >= 9);
        QJsonArray rules;
        for (int i = 0; i < queries.size(); ++i)
            rules.append(QJsonObject{{"record", QStringLiteral("dashboard:query%1").arg(i)},
                                     {"expr", queries.at(i).expr}});
        const QJsonObject file{
            {"groups", QJsonArray{QJsonObject{{"name", "dashboard"}, {"rules", rules}}}}};
        QTemporaryDir dir;
        QFile rulesFile(dir.filePath("dashboard-queries.yml")); // YAML reads JSON
        QVERIFY(rulesFile.open(QIODevice::WriteOnly));
        rulesFile.write(QJsonDocument(file).toJson());
        rulesFile.close();

        const std::optional<ToolRun> check =
            promtool({QStringLiteral("check"), QStringLiteral("rules"), rulesFile.fileName()});
        if (!check)
            QSKIP("promtool is not installed (Debian package prometheus)");
        QString list;
        for (int i = 0; i < queries.size(); ++i)
            list += QStringLiteral("\n  query%1: %2: %3")
                        .arg(i)
                        .arg(queries.at(i).where, queries.at(i).expr);
        QVERIFY2(check->status == 0, qPrintable(check->output + list));
    }

    void everyMetricIsOneKorvaneWrites() {
        const QSet<QString> written = korvaneMetricNames();
        QSet<QString> used;
        for (const DashboardQuery& query : dashboardQueries(dashboardJson(), ".*"))
            used.unite(korvaneNamesIn(query.expr));
        QVERIFY(used.size() >= 6);
        for (const QString& name : used)
            QVERIFY2(written.contains(name), qPrintable(name + " is not a metric Korvane writes"));
    }
};

QTEST_GUILESS_MAIN(DashboardTest)
#include "dashboard_test.moc"
