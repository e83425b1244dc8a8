// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fleetfiles.h"
#include "testfiles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

#include <memory>
#include <unistd.h>

using testfiles::writeFile;

namespace {

// The whole test, servers' start-up included, gives up after this.
constexpr int patienceMs = 60000;

// A free port on the loopback address: one the kernel just gave out and took back.
quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// One HTTP GET on the loopback address: its body, or nothing when no answer came.
std::optional<QByteArray> httpGet(QNetworkAccessManager& network, const QUrl& url) {
    QNetworkReply* reply = network.get(QNetworkRequest(url));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    std::optional<QByteArray> body;
    if (reply->isFinished() && reply->error() == QNetworkReply::NoError)
        body = reply->readAll();
    reply->abort();
    reply->deleteLater();
    return body;
}

// A server from Debian's packages on 127.0.0.1, started by this test and stopped by its
// process id. Its port is picked free just before it starts; should another program take it
// in between, the server ends at once and starts again on another.
class LoopbackServer {
public:
    LoopbackServer(QString program, QString readyPath)
        : program_(std::move(program)), readyPath_(std::move(readyPath)) {}
    ~LoopbackServer() { stop(); }

    // arguments: "%1" stands for the listen address.
    bool start(const QStringList& arguments, QNetworkAccessManager& network,
               const QDeadlineTimer& deadline, const QString& logFile) {
        for (int attempt = 0; attempt < 3 && !deadline.hasExpired(); ++attempt) {
            port_ = freePort();
            QStringList filled;
            for (const QString& argument : arguments)
                filled << (argument.contains(QLatin1String("%1"))
                               ? argument.arg(QStringLiteral("127.0.0.1:%1").arg(port_))
                               : argument);
            process_.setProcessChannelMode(QProcess::MergedChannels);
            process_.setStandardOutputFile(logFile);
            process_.start(program_, filled);
            if (!process_.waitForStarted(10000))
                return false;
            pid_ = process_.processId();
            while (!deadline.hasExpired() && process_.state() == QProcess::Running) {
                if (httpGet(network, url(readyPath_)))
                    return true;
                QTest::qWait(100);
            }
            stop();
        }
        return false;
    }

    void stop() {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate(); // SIGTERM to its process id: both servers shut down cleanly on it
        if (!process_.waitForFinished(10000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    QUrl url(const QString& path) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path));
    }
    quint16 port() const { return port_; }
    qint64 pid() const { return pid_; }

private:
    QString program_;
    QString readyPath_;
    QProcess process_;
    quint16 port_ = 0;
    qint64 pid_ = 0;
};

QString tail(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll().right(1500))
                                          : QStringLiteral("(no log)");
}

// A smartctl scan that finds two NVMe drives.
QByteArray scanOfTwoDrives() {
    QJsonArray devices;
    for (const char* name : {"/dev/nvme0", "/dev/nvme1"})
        devices.append(QJsonObject{
            {"name", name}, {"info_name", name}, {"type", "nvme"}, {"protocol", "NVMe"}});
    return QJsonDocument(QJsonObject{{"json_format_version", QJsonArray{1, 0}},
                                     {"smartctl", QJsonObject{{"version", QJsonArray{7, 3}},
                                                              {"exit_status", 0}}},
                                     {"devices", devices}})
        .toJson();
}

// The alert rules with every `for` cut to a second, so that alerts fire within the test.
QByteArray rulesWithShortFor() {
    static const QRegularExpression forLine(QStringLiteral("(?m)^(\\s+)for: .*$"));
    return QString::fromUtf8(fileBytes(alertRulesPath()))
        .replace(forLine, QStringLiteral("\\1for: 1s"))
        .toUtf8();
}

// The result of an instant query, or of /api/v1/alerts: the "data" part of the answer.
// error: why there is none.
std::optional<QJsonValue> apiData(QNetworkAccessManager& network, const QUrl& url, QString& error) {
    const std::optional<QByteArray> body = httpGet(network, url);
    if (!body) {
        error = QStringLiteral("no answer from ") + url.toString();
        return std::nullopt;
    }
    const QJsonObject answer = QJsonDocument::fromJson(*body).object();
    if (answer["status"].toString() != QLatin1String("success")) {
        error = QString::fromUtf8(*body);
        return std::nullopt;
    }
    return answer["data"];
}

// A value for a regular expression in a query, escaped as Grafana escapes a variable's value
// for Prometheus (a backslash for the expression, doubled for the string).
QString promqlRegexEscaped(const QString& value) {
    QString escaped;
    for (const QChar c : value) {
        if (QStringView(u".+*?^$()[]{}|\\").contains(c))
            escaped += QLatin1String("\\\\");
        escaped += c;
    }
    return escaped;
}

} // namespace

// Korvane's metrics file read by a real node_exporter (its textfile collector only) and scraped
// by a real Prometheus with the alert rules loaded, all on 127.0.0.1. Korvane runs over a
// stand-in smartctl that serves a good drive and a failing one.
class PrometheusEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        const QString prometheus = QStandardPaths::findExecutable("prometheus");
        const QString nodeExporter = QStandardPaths::findExecutable("prometheus-node-exporter");
        if (prometheus.isEmpty() || nodeExporter.isEmpty())
            QSKIP("needs Debian's packages prometheus and prometheus-node-exporter "
                  "(scripts/install-deps.sh --tests installs them)");
        if (::geteuid() != 0)
            QSKIP("Korvane reads drives only as root");
        clock_.start();
        deadline_ = QDeadlineTimer(patienceMs);
        network_.setProxy(QNetworkProxy::NoProxy);
        QVERIFY(dir_.isValid());
        root_ = dir_.path();
        for (const char* sub : {"bin", "case", "sys/block", "textfiles", "tsdb", "state"})
            QVERIFY(QDir().mkpath(root_ + '/' + sub));

        // Korvane writes its metrics once, as its timer would, where node_exporter reads them.
        QVERIFY(QFile::link(QStringLiteral(FAKE_SMARTCTL), root_ + "/bin/smartctl"));
        // A machine's mount table without the root file system: no drive counts as the root's.
        writeFile(root_ + "/mountinfo", "22 1 0:21 / /proc rw,nosuid - proc proc rw\n");
        writeFile(root_ + "/case/scan.json", scanOfTwoDrives());
        writeFile(root_ + "/case/nvme0.json", fileBytes(KORVANE_FIXTURES "/nvme-healthy.json"));
        writeFile(root_ + "/case/nvme1.json",
                  fileBytes(KORVANE_FIXTURES "/nvme-worn-critical-warning.json"));
        QProcess korvane;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("PATH", root_ + "/bin:/usr/bin:/bin");
        environment.insert("FAKE_SMARTCTL_CASE", root_ + "/case");
        korvane.setProcessEnvironment(environment);
        korvane.setProcessChannelMode(QProcess::MergedChannels);
        korvane.start(KORVANE_EXECUTABLE, {"--prom-file", root_ + "/textfiles/korvane.prom",
                                           "--state-dir", root_ + "/state", "--sysfs",
                                           root_ + "/sys", "--mountinfo", root_ + "/mountinfo"});
        QVERIFY(korvane.waitForFinished(30000));
        QVERIFY2(korvane.exitCode() == 0, korvane.readAll().constData());

        nodeExporter_ = std::make_unique<LoopbackServer>(nodeExporter, "/metrics");
        const QStringList exporterArguments{
            "--web.listen-address=%1", "--collector.disable-defaults", "--collector.textfile",
            "--collector.textfile.directory=" + root_ + "/textfiles"};
        if (!nodeExporter_->start(exporterArguments, network_, deadline_,
                                  root_ + "/node-exporter.log"))
            QFAIL(
                qPrintable("node_exporter did not start:\n" + tail(root_ + "/node-exporter.log")));

        writeFile(root_ + "/korvane-alerts.yml", rulesWithShortFor());
        writeFile(root_ + "/prometheus.yml", QStringLiteral(R"(global:
  scrape_interval: 1s
  evaluation_interval: 1s
rule_files:
  - %1/korvane-alerts.yml
scrape_configs:
  - job_name: node
    static_configs:
      - targets: ['127.0.0.1:%2']
)")
                                                 .arg(root_)
                                                 .arg(nodeExporter_->port())
                                                 .toUtf8());
        prometheus_ = std::make_unique<LoopbackServer>(prometheus, "/-/ready");
        const QStringList prometheusArguments{"--config.file=" + root_ + "/prometheus.yml",
                                              "--storage.tsdb.path=" + root_ + "/tsdb",
                                              "--web.listen-address=%1"};
        if (!prometheus_->start(prometheusArguments, network_, deadline_,
                                root_ + "/prometheus.log"))
            QFAIL(qPrintable("Prometheus did not start:\n" + tail(root_ + "/prometheus.log")));
        instance_ = QStringLiteral("127.0.0.1:%1").arg(nodeExporter_->port());
        qInfo("servers up after %lld ms", clock_.elapsed());
    }

    // One series per drive, with the verdict of Korvane's report.
    void everyDriveHasItsVerdict() {
        QMap<QString, QString> verdicts;
        while (!deadline_.hasExpired()) {
            verdicts.clear();
            if (const auto data = query("korvane_drive_verdict"))
                for (const QJsonValue& series : (*data)["result"].toArray())
                    verdicts.insert(series["metric"]["device"].toString() + " on " +
                                        series["metric"]["instance"].toString(),
                                    series["value"][1].toString());
            if (verdicts.size() == 2)
                break;
            QTest::qWait(200);
        }
        const QMap<QString, QString> expected{{"/dev/nvme0 on " + instance_, "0"},
                                              {"/dev/nvme1 on " + instance_, "2"}};
        if (verdicts != expected)
            QFAIL(qPrintable(gaveUp("korvane_drive_verdict", verdicts)));
        qInfo("verdicts after %lld ms", clock_.elapsed());
    }

    // The failing drive's alert fires and names the drive and the machine; the good drive has
    // no alert at all.
    void theFailingDrivesAlertFires() {
        QJsonObject failing;
        QStringList goodDriveAlerts;
        while (!deadline_.hasExpired() && failing.isEmpty()) {
            goodDriveAlerts.clear();
            if (const auto data = apiData(network_, prometheus_->url("/api/v1/alerts"), lastError_))
                for (const QJsonValue& alert : (*data)["alerts"].toArray()) {
                    const QJsonObject labels = alert["labels"].toObject();
                    if (labels["device"].toString() == QLatin1String("/dev/nvme0"))
                        goodDriveAlerts << labels["alertname"].toString();
                    else if (labels["alertname"].toString() ==
                                 QLatin1String("KorvaneDriveFailing") &&
                             alert["state"].toString() == QLatin1String("firing"))
                        failing = alert.toObject();
                }
            if (failing.isEmpty())
                QTest::qWait(200);
        }
        if (failing.isEmpty())
            QFAIL(qPrintable(gaveUp("a firing KorvaneDriveFailing alert", {})));
        qInfo("alert firing after %lld ms", clock_.elapsed());
        const QJsonObject labels = failing["labels"].toObject();
        QCOMPARE(labels["device"].toString(), QStringLiteral("/dev/nvme1"));
        QCOMPARE(labels["instance"].toString(), instance_);
        QCOMPARE(labels["severity"].toString(), QStringLiteral("critical"));
        QCOMPARE(failing["annotations"].toObject()["summary"].toString(),
                 "Drive Lumen NV500 (/dev/nvme1) on " + instance_ + " is failing");
        QVERIFY2(goodDriveAlerts.isEmpty(), qPrintable(goodDriveAlerts.join(", ")));
    }

    // Every panel of the dashboard finds data for the machine chosen in it.
    // Prometheus loaded every rule of the test copy, each with its shortened `for`, and
    // evaluates each without an error.
    void everyRuleRunsOnTheServer() {
        const int alerts = QString::fromUtf8(fileBytes(alertRulesPath())).count("- alert: ");
        QStringList unhealthy;
        int loaded = 0;
        while (!deadline_.hasExpired()) {
            unhealthy.clear();
            loaded = 0;
            if (const auto data = apiData(network_, prometheus_->url("/api/v1/rules"), lastError_))
                for (const QJsonValue& group : (*data)["groups"].toArray())
                    for (const QJsonValue& rule : group["rules"].toArray()) {
                        ++loaded;
                        QVERIFY2(rule["duration"].toDouble() <= 1,
                                 qPrintable(rule["name"].toString()));
                        if (rule["health"].toString() != QLatin1String("ok"))
                            unhealthy << rule["name"].toString() + ": " +
                                             rule["health"].toString() + " " +
                                             rule["lastError"].toString();
                    }
            if (loaded == alerts && unhealthy.isEmpty())
                break;
            QTest::qWait(200);
        }
        QVERIFY(alerts >= 7);
        if (loaded != alerts || !unhealthy.isEmpty())
            QFAIL(qPrintable(gaveUp(QStringLiteral("%1 healthy rules (%2 loaded; %3)")
                                        .arg(alerts)
                                        .arg(loaded)
                                        .arg(unhealthy.join("; ")),
                                    {})));
    }

    // Every query of the dashboard finds data for the machine chosen in it, and the queries of
    // a table that merges rows give the same label names, so that each drive is one row.
    void everyDashboardQueryFindsData() {
        const QString instanceRegex = promqlRegexEscaped(instance_);
        QMap<int, QStringList> labelNamesOfTable;
        for (const DashboardQuery& dashboardQuery :
             dashboardQueries(dashboardJson(), instanceRegex)) {
            QJsonArray found;
            // delta() over the written bytes needs two scrapes of them.
            while (!deadline_.hasExpired()) {
                if (const auto data = query(dashboardQuery.expr))
                    found = (*data)["result"].toArray();
                if (!found.isEmpty())
                    break;
                QTest::qWait(200);
            }
            if (found.isEmpty())
                QFAIL(qPrintable(gaveUp(dashboardQuery.where + ": " + dashboardQuery.expr, {})));
            if (dashboardQuery.mergedIn == 0)
                continue;
            const QStringList names = found.first()["metric"].toObject().keys();
            const QStringList& first = labelNamesOfTable[dashboardQuery.mergedIn];
            if (first.isEmpty())
                labelNamesOfTable[dashboardQuery.mergedIn] = names;
            else
                QVERIFY2(names == first, qPrintable(dashboardQuery.where + ": " + names.join(", ") +
                                                    " against " + first.join(", ")));
        }
        QVERIFY(!labelNamesOfTable.isEmpty());
    }

    // Both servers end by their process ids, and nothing of the test stays behind.
    void cleanupTestCase() {
        if (root_.isEmpty())
            return;
        QList<qint64> pids;
        for (const auto* server : {nodeExporter_.get(), prometheus_.get()})
            if (server)
                pids << server->pid();
        prometheus_.reset();
        nodeExporter_.reset();
        for (const qint64 pid : pids)
            QVERIFY2(pid == 0 || !QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)),
                     qPrintable(QStringLiteral("process %1 still runs").arg(pid)));
        QVERIFY(dir_.remove());
        QVERIFY(!QFileInfo::exists(root_));
        qInfo("done after %lld ms", clock_.elapsed());
    }

private:
    std::optional<QJsonValue> query(const QString& expr) {
        QUrl url = prometheus_->url("/api/v1/query");
        url.setQuery(QUrlQuery{{"query", QString::fromLatin1(QUrl::toPercentEncoding(expr))}});
        return apiData(network_, url, lastError_);
    }

    // Why the test gave up: what it waited for, what it saw, the last error, and (in the log, as
    // QtTest shortens a failure's message) the servers' last words.
    QString gaveUp(const QString& waitedFor, const QMap<QString, QString>& seen) const {
        qInfo("--- node_exporter's log:\n%s", qPrintable(tail(root_ + "/node-exporter.log")));
        qInfo("--- Prometheus' log:\n%s", qPrintable(tail(root_ + "/prometheus.log")));
        QString text = QStringLiteral("gave up after %1 s waiting for %2")
                           .arg(clock_.elapsed() / 1000)
                           .arg(waitedFor);
        for (auto it = seen.begin(); it != seen.end(); ++it)
            text += QStringLiteral("\n  seen: %1 = %2").arg(it.key(), it.value());
        if (!lastError_.isEmpty())
            text += QStringLiteral("\n  last error: ") + lastError_;
        return text;
    }

    QTemporaryDir dir_;
    QString root_;
    QElapsedTimer clock_;
    QDeadlineTimer deadline_;
    QNetworkAccessManager network_;
    std::unique_ptr<LoopbackServer> nodeExporter_;
    std::unique_ptr<LoopbackServer> prometheus_;
    QString instance_;
    QString lastError_;
};

QTEST_GUILESS_MAIN(PrometheusEndToEndTest)
#include "prometheus_e2e_test.moc"
