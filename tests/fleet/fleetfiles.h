// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the fleet tests share: the alert rules and the dashboard under test, promtool, the
// metric names Korvane writes, and the dashboard's queries with its variables filled in.

#include "write/metricswriter.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <optional>

inline QByteArray fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

inline QString alertRulesPath() {
    return QStringLiteral(CONTRIB_DIR "/prometheus/korvane-alerts.yml");
}
inline QString dashboardPath() {
    return QStringLiteral(CONTRIB_DIR "/grafana/korvane-dashboard.json");
}

struct ToolRun {
    int status = -1;
    QString output; // standard output and error together
};

// Runs Debian's promtool; nothing when it is not installed.
inline std::optional<ToolRun> promtool(const QStringList& arguments) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("promtool"));
    if (program.isEmpty())
        return std::nullopt;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // promtool answers in well under a second; a busy machine gets a minute.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return ToolRun{-1, QStringLiteral("promtool did not finish")};
    }
    return ToolRun{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                   QString::fromUtf8(process.readAll())};
}

// Every metric family Korvane writes, from its own writer: the HELP and TYPE lines stand there
// even for a machine without drives.
inline QSet<QString> korvaneMetricNames() {
    QSet<QString> names;
    const QString text = QString::fromUtf8(korvane::renderPrometheusMetrics({}, 0));
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("# TYPE ")))
            names.insert(line.section(QLatin1Char(' '), 2, 2));
    return names;
}

// The korvane_ names an expression or a rules file uses.
inline QSet<QString> korvaneNamesIn(const QString& text) {
    static const QRegularExpression name(QStringLiteral("\\bkorvane_[a-z_]+"));
    QSet<QString> names;
    for (auto match = name.globalMatch(text); match.hasNext();)
        names.insert(match.next().captured());
    return names;
}

struct DashboardQuery {
    QString where;    // "panel 1 (Every drive), query B", for messages
    QString expr;     // PromQL, variables filled in
    int mergedIn = 0; // the id of the table panel that merges its rows with its neighbours'
};

// A table panel that merges its queries' rows: Grafana joins them on equal label values.
inline bool mergesRows(const QJsonObject& panel) {
    for (const QJsonValue& transformation : panel.value(QLatin1String("transformations")).toArray())
        if (transformation[QLatin1String("id")].toString() == QLatin1String("merge"))
            return true;
    return false;
}

// The dashboard's PromQL: every panel's target and the instance variable's metric (its query
// is label_values(METRIC, instance)). $instance becomes instanceRegex; Grafana's interval
// variables a fixed five minutes. A variable the dashboard does not define stays as it is, for
// PromQL to refuse.
inline QList<DashboardQuery> dashboardQueries(const QJsonObject& dashboard,
                                              const QString& instanceRegex) {
    const auto fill = [&](QString expr) {
        static const QRegularExpression interval(
            QStringLiteral("\\$(__interval|__rate_interval|__range)\\b"));
        return expr.replace(QLatin1String("$instance"), instanceRegex)
            .replace(interval, QStringLiteral("5m"));
    };
    QList<DashboardQuery> queries;
    for (const QJsonValue& panel : dashboard.value(QLatin1String("panels")).toArray()) {
        const QJsonObject p = panel.toObject();
        for (const QJsonValue& target : p.value(QLatin1String("targets")).toArray())
            queries.append({QStringLiteral("panel %1 (%2), query %3")
                                .arg(p.value(QLatin1String("id")).toInt())
                                .arg(p.value(QLatin1String("title")).toString(),
                                     target[QLatin1String("refId")].toString()),
                            fill(target[QLatin1String("expr")].toString()),
                            mergesRows(p) ? p.value(QLatin1String("id")).toInt() : 0});
    }
    static const QRegularExpression labelValues(
        QStringLiteral("^label_values\\((.+),\\s*([a-zA-Z_]+)\\)$"));
    for (const QJsonValue& variable :
         dashboard[QLatin1String("templating")][QLatin1String("list")].toArray()) {
        if (variable[QLatin1String("type")].toString() != QLatin1String("query"))
            continue;
        const QString query = variable[QLatin1String("query")][QLatin1String("query")].toString();
        const QRegularExpressionMatch match = labelValues.match(query);
        queries.append(
            {QStringLiteral("variable %1").arg(variable[QLatin1String("name")].toString()),
             match.hasMatch() ? fill(match.captured(1)) : query});
    }
    return queries;
}

inline QJsonObject dashboardJson(QJsonParseError* error = nullptr) {
    return QJsonDocument::fromJson(fileBytes(dashboardPath()), error).object();
}
