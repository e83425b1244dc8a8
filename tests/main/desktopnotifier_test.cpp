// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The alerts as the desktop's notification service receives them, on a private session bus
// (ctest runs this test under dbus-run-session) with a stand-in service in the same process.

#include "desktopnotifier.h"
#include "drivealerts.h"
#include "reportscanner.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>

using namespace korvanelight;

namespace {
const QString ServiceName = QStringLiteral("org.freedesktop.Notifications");
const QString ServicePath = QStringLiteral("/org/freedesktop/Notifications");

// One Notify call as the service saw it.
struct NotifyCall {
    // Notify() fills these fields by position, so they keep the order of its parameters. Summary
    // and body swapped here would still compile, and the tests would then compare the wrong texts.
    QString appName;
    // 0 asks for a new notification; another value names the shown one to replace.
    uint replacesId = 0;
    QString appIcon;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
    int expireTimeout = 0;
};

// Stands in for the desktop's notification service: records every call and answers with ids
// counted from 1, or holds its answers back while `holdReplies` is set.
class StandInNotificationService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // In order of arrival. Each test gets a fresh service, so as long as nothing was replaced, the
    // call at index 0 was given id 1, the one at index 1 id 2, and so on.
    QList<NotifyCall> notifies;
    QList<uint> closed;
    // A test that needs other capabilities sets them before the notifier connects, because the
    // notifier asks during its start and bases its escaping on the answer. The default leaves out
    // body-markup.
    QStringList capabilities{QStringLiteral("body"), QStringLiteral("actions")};
    bool holdReplies = false;
    QList<QDBusMessage> heldReplies;
    // Shows whether, and how often, the notifier has turned to the service, even when no alert was
    // sent.
    int capabilityQuestions = 0;

    // Sends from the connection that owns the service name, so a signal comes from the same sender
    // as the answers. The C++ types in the list decide the D-Bus signature: {1u, 2u} goes out as
    // two unsigned integers, while plain 1 and 2 would go out as signed ones and make a different
    // signal.
    void emitSignal(const QString& name, const QVariantList& arguments) {
        QDBusMessage signal = QDBusMessage::createSignal(
            ServicePath, QStringLiteral("org.freedesktop.Notifications"), name);
        signal.setArguments(arguments);
        QDBusConnection(QStringLiteral("stand-in")).send(signal);
    }

public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int expireTimeout) {
        notifies << NotifyCall{appName, replacesId, appIcon, summary,
                               body,    actions,    hints,   expireTimeout};
        // A replacement keeps its id and uses up no new one: two new calls get 1 and 2, a call
        // replacing 1 gets 1 again, and the next new call gets 3.
        const uint id = replacesId != 0 ? replacesId : ++lastId_;
        if (holdReplies) {
            // Stops Qt from sending the return value below as the answer. Without it the caller
            // would have its id at once and there would be nothing to hold back.
            setDelayedReply(true);
            heldReplies << message().createReply(QVariant::fromValue(id));
        }
        return id;
    }
    // Records the request and sends no NotificationClosed in return. Unknown and repeated ids are
    // recorded too, which is how a needless close shows up in a test.
    void CloseNotification(uint id) { closed << id; }
    QStringList GetCapabilities() {
        ++capabilityQuestions;
        return capabilities;
    }

private:
    // Raised before use, so the first id is 1 and 0 stays free for its meaning in replacesId.
    uint lastId_ = 0;
};

// Summary and body both contain markup characters, so that escaping, or the lack of it, can be
// seen in what arrives. Two alerts with the same slot speak of the same drive; the slot decides
// what is replaced or withdrawn.
Alert driveAlert(const QString& slot, Alert::Urgency urgency) {
    Alert alert;
    alert.slot = slot;
    alert.urgency = urgency;
    alert.summary = QStringLiteral("Disk 0, Model <A&B>: back it up, it may fail soon");
    alert.body = QStringLiteral("Reallocated sectors > 0 & growing.\nReplace the drive.");
    alert.category = QStringLiteral("device.error");
    return alert;
}
} // namespace

class DesktopNotifierTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void notifyAsTheProtocolAsks_data();
    void notifyAsTheProtocolAsks();
    void reportTextEscapedOnce();
    void laterChangeReplacesAndWithdrawCloses();
    void notificationsEndWithTheProgram();
    void withdrawnWhileOnItsWayIsClosedOnArrival();
    void closedByTheUserIsNotReplaced();
    void clickedNotificationChoosesItsSlot();
    void sendNeverWaitsForTheService();
    void noServiceFallsBack();
    void noBusFallsBack();
    void offTheBusUntilAWindowIsOnScreen();

private:
    std::unique_ptr<StandInNotificationService> service_;
    std::unique_ptr<DesktopNotifier> notifier_;
    QStringList chosen_;
    QList<Alert> fallbacks_;

    void startService();
    void startNotifier();
};

void DesktopNotifierTest::initTestCase() {
    // When this fails, Qt Test runs none of the test functions, so a missing bus gives one clear
    // message instead of a failure in each of them.
    QVERIFY2(QDBusConnection::sessionBus().isConnected(),
             "no session bus: run this test under dbus-run-session");
    // Has to match the desktop-entry hint that notifyAsTheProtocolAsks() expects.
    QGuiApplication::setDesktopFileName(QStringLiteral("korvane-light"));
}

void DesktopNotifierTest::init() {
    chosen_.clear();
    fallbacks_.clear();
}

// Runs after every test function and data row, failed ones too. The notifier goes first, while the
// service is still registered, because its end sends close calls for what it still shows.
void DesktopNotifierTest::cleanup() {
    notifier_.reset();
    // noBusFallsBack() starts no service, so there may be nothing to take down.
    if (service_) {
        // The connection itself stays open, and connectToBus() hands it out again under the same
        // name. Path and service name therefore have to be released here; otherwise
        // noServiceFallsBack() would still find a service.
        QDBusConnection connection(QStringLiteral("stand-in"));
        connection.unregisterObject(ServicePath);
        connection.unregisterService(ServiceName);
        service_.reset();
    }
}

void DesktopNotifierTest::startService() {
    service_ = std::make_unique<StandInNotificationService>();
    QDBusConnection connection =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("stand-in"));
    // Exports the public slots as the service's methods. emitSignal() is no slot and so stays out
    // of reach from the bus.
    QVERIFY(
        connection.registerObject(ServicePath, service_.get(), QDBusConnection::ExportAllSlots));
    // The name comes last: whoever sees it on the bus finds the object already in place.
    QVERIFY(connection.registerService(ServiceName));
}

void DesktopNotifierTest::startNotifier() {
    notifier_ = std::make_unique<DesktopNotifier>();
    notifier_->setChosenHandler([this](const QString& slot) { chosen_ << slot; });
    notifier_->setFallbackHandler([this](const Alert& alert) { fallbacks_ << alert; });
    // Connects at once instead of waiting for a window, which the other tests do not show. The
    // handlers are set before, so that no signal or failure can come ahead of them.
    notifier_->connectToService();
}

void DesktopNotifierTest::notifyAsTheProtocolAsks_data() {
    QTest::addColumn<Alert::Urgency>("urgency");
    QTest::addColumn<QStringList>("capabilities");
    QTest::addColumn<int>("urgencyByte");
    QTest::addColumn<int>("expireTimeout");
    QTest::addColumn<QString>("body");

    const QString plain = QStringLiteral("Reallocated sectors > 0 & growing.\nReplace the drive.");
    const QString escaped =
        QStringLiteral("Reallocated sectors &gt; 0 &amp; growing.\nReplace the drive.");
    // Urgency 2 goes with a timeout of 0, which keeps the notification until it is dismissed; the
    // normal rows send 1 and -1, which leaves the time to the desktop.
    QTest::newRow("critical never expires")
        << Alert::Urgency::Critical << QStringList{QStringLiteral("body")} << 2 << 0 << plain;
    QTest::newRow("normal expires as the desktop likes")
        << Alert::Urgency::Normal << QStringList{} << 1 << -1 << plain;
    QTest::newRow("markup read: report text escaped")
        << Alert::Urgency::Normal << QStringList{QStringLiteral("body-markup")} << 1 << -1
        << escaped;
}

void DesktopNotifierTest::notifyAsTheProtocolAsks() {
    QFETCH(Alert::Urgency, urgency);
    QFETCH(QStringList, capabilities);
    QFETCH(int, urgencyByte);
    QFETCH(int, expireTimeout);
    QFETCH(QString, body);

    startService();
    service_->capabilities = capabilities;
    startNotifier();
    // The service's capabilities come with the first answer; give it the time.
    QTest::qWait(200);
    notifier_->send(driveAlert(QStringLiteral("0\nModel"), urgency));
    QTRY_COMPARE(service_->notifies.size(), 1);

    const NotifyCall& call = service_->notifies[0];
    QCOMPARE(call.appName, QStringLiteral("Korvane light"));
    QCOMPARE(call.replacesId, 0u);
    QCOMPARE(call.appIcon, QStringLiteral("korvane-light"));
    // The same in all three rows, body-markup or not: escaping applies to the body alone.
    QCOMPARE(call.summary, QStringLiteral("Disk 0, Model <A&B>: back it up, it may fail soon"));
    QCOMPARE(call.body, body);
    // One flat list of key and label in turn. The key "default" is what comes back in
    // ActionInvoked when the notification itself is clicked.
    QCOMPARE(call.actions, (QStringList{QStringLiteral("default"), QStringLiteral("Show")}));
    // The type is compared apart from the value because toInt() would accept a wider integer just
    // as well, while the protocol asks for a byte.
    QCOMPARE(call.hints.value(QStringLiteral("urgency")).metaType(), QMetaType::fromType<uchar>());
    QCOMPARE(call.hints.value(QStringLiteral("urgency")).toInt(), urgencyByte);
    QCOMPARE(call.hints.value(QStringLiteral("desktop-entry")).toString(),
             QStringLiteral("korvane-light"));
    QCOMPARE(call.hints.value(QStringLiteral("category")).toString(),
             QStringLiteral("device.error"));
    QCOMPARE(call.expireTimeout, expireTimeout);
    QVERIFY(fallbacks_.isEmpty());
}

// A report's escaped text, read by the scanner and told by the alerts, reaches a service that
// reads markup escaped once: it shows "A&B <x>", not "A&amp;B &lt;x&gt;".
void DesktopNotifierTest::reportTextEscapedOnce() {
    ReportData report;
    // Traced through: the scanner turns "A&amp;B" into "A&B", the summary shows that as it is, and
    // the body is escaped again for a service that reads markup. The degree sign's bytes and the C
    // are separate literals because a hex escape would swallow the C as one more digit.
    report.ReportXmlBox =
        splitReportLines("<Hard_Disk_Number>0</Hard_Disk_Number>\n"
                         "<Hard_Disk_Model_ID>A&amp;B &lt;x&gt;</Hard_Disk_Model_ID>\n"
                         "<Description>A&amp;B &lt;x&gt; fails.</Description>\n"
                         "<Tip>Back up now.</Tip>\n"
                         "<Current_Temperature>41 \xc2\xb0"
                         "C</Current_Temperature>\n"
                         "<Health>20 %</Health>");
    report.ReportHtmlBox = splitReportLines("<td bgcolor=#ffbebe>");
    scanReportLines(report);
    DriveAlerts alerts;
    // A fresh DriveAlerts already tells of this drive on its first scan, as one alert.
    const QList<Alert> told = alerts.afterScan(driveReadings(DriveModel(report.values)));
    QCOMPARE(told.size(), 1);

    startService();
    service_->capabilities = QStringList{QStringLiteral("body-markup")};
    startNotifier();
    QTest::qWait(200);
    notifier_->send(told.first());
    QTRY_COMPARE(service_->notifies.size(), 1);
    QCOMPARE(service_->notifies[0].summary,
             QStringLiteral("Disk 0, A&B <x>: back it up, it may fail soon"));
    QCOMPARE(service_->notifies[0].body, QStringLiteral("A&amp;B &lt;x&gt; fails.\nBack up now."));
}

void DesktopNotifierTest::laterChangeReplacesAndWithdrawCloses() {
    startService();
    startNotifier();
    notifier_->send(driveAlert(QStringLiteral("0\nA"), Alert::Urgency::Normal));
    notifier_->send(driveAlert(QStringLiteral("1\nB"), Alert::Urgency::Normal));
    QTRY_COMPARE(service_->notifies.size(), 2);
    QTest::qWait(50); // the ids come back
    // Slot "0\nA" got id 1. Without the wait above the notifier might not know that id yet, since
    // the service records a call before its answer has travelled back.
    notifier_->send(driveAlert(QStringLiteral("0\nA"), Alert::Urgency::Critical));
    QTRY_COMPARE(service_->notifies.size(), 3);
    QCOMPARE(service_->notifies[2].replacesId, 1u);

    notifier_->send(Alert::withdrawal(QStringLiteral("1\nB")));
    QTRY_COMPARE(service_->closed, QList<uint>{2u});
    // Withdrawing what is not shown closes nothing.
    notifier_->send(Alert::withdrawal(QStringLiteral("1\nB")));
    notifier_->send(Alert::withdrawal(QStringLiteral("2\nNever shown")));
    notifier_->send(Alert::withdrawal(QStringLiteral("0\nA")));
    QTRY_COMPARE(service_->closed, (QList<uint>{2u, 1u}));
    // The comparison above passes as soon as the list matches; the wait leaves time for a surplus
    // close to turn up.
    QTest::qWait(100);
    QCOMPARE(service_->closed, (QList<uint>{2u, 1u}));
}

// The program ends: whatever it still shows is closed, the critical one too, and only that; the
// calls reach the service although nothing is waited for after the notifier is gone.
void DesktopNotifierTest::notificationsEndWithTheProgram() {
    startService();
    startNotifier();
    notifier_->send(driveAlert(QStringLiteral("0\nA"), Alert::Urgency::Critical));
    notifier_->send(driveAlert(QStringLiteral("1\nB"), Alert::Urgency::Normal));
    notifier_->send(driveAlert(QStringLiteral("2\nC"), Alert::Urgency::Normal));
    QTRY_COMPARE(service_->notifies.size(), 3);
    QTest::qWait(50); // the ids come back
    notifier_->send(Alert::withdrawal(QStringLiteral("1\nB")));
    QTRY_COMPARE(service_->closed, QList<uint>{2u});

    notifier_.reset();
    // One close is the withdrawal of id 2; the other two, for ids 1 and 3, come from the
    // notifier's destruction.
    QTRY_COMPARE(service_->closed.size(), 3);
    QList<uint> closed = service_->closed;
    // The order in which the notifier closes what is left is not part of the check.
    std::sort(closed.begin(), closed.end());
    QCOMPARE(closed, (QList<uint>{1u, 2u, 3u}));
}

void DesktopNotifierTest::withdrawnWhileOnItsWayIsClosedOnArrival() {
    startService();
    service_->holdReplies = true;
    startNotifier();
    notifier_->send(driveAlert(QStringLiteral("0\nA"), Alert::Urgency::Critical));
    QTRY_COMPARE(service_->heldReplies.size(), 1);
    notifier_->send(Alert::withdrawal(QStringLiteral("0\nA")));
    QTest::qWait(50);
    // The withdrawal cannot be carried out yet: the notifier has not been told the id to close.
    QVERIFY(service_->closed.isEmpty());
    // Delivers id 1 at last, upon which the notifier has to close it straight away.
    QDBusConnection(QStringLiteral("stand-in")).send(service_->heldReplies.takeFirst());
    QTRY_COMPARE(service_->closed, QList<uint>{1u});
}

void DesktopNotifierTest::closedByTheUserIsNotReplaced() {
    startService();
    startNotifier();
    notifier_->send(driveAlert(QStringLiteral("0\nA"), Alert::Urgency::Normal));
    QTRY_COMPARE(service_->notifies.size(), 1);
    QTest::qWait(50);
    // Notification 1, closed for reason 2, which in the protocol means dismissed by the user.
    service_->emitSignal(QStringLiteral("NotificationClosed"), {1u, 2u});
    QTest::qWait(100);
    notifier_->send(driveAlert(QStringLiteral("0\nA"), Alert::Urgency::Critical));
    QTRY_COMPARE(service_->notifies.size(), 2);
    // The notifier has dropped id 1, so the next alert for the slot goes out as a new
    // notification.
    QCOMPARE(service_->notifies[1].replacesId, 0u);
}

void DesktopNotifierTest::clickedNotificationChoosesItsSlot() {
    startService();
    startNotifier();
    notifier_->send(driveAlert(QStringLiteral("0\nA"), Alert::Urgency::Normal));
    notifier_->send(driveAlert(QStringLiteral("1\nB"), Alert::Urgency::Normal));
    QTRY_COMPARE(service_->notifies.size(), 2);
    QTest::qWait(50);
    // Id 2 belongs to the second alert, so its slot is chosen and not the first one's.
    service_->emitSignal(QStringLiteral("ActionInvoked"), {2u, QStringLiteral("default")});
    QTRY_COMPARE(chosen_, QStringList{QStringLiteral("1\nB")});
    // Another action, or another program's notification, chooses nothing.
    service_->emitSignal(QStringLiteral("ActionInvoked"), {1u, QStringLiteral("other")});
    service_->emitSignal(QStringLiteral("ActionInvoked"), {77u, QStringLiteral("default")});
    QTest::qWait(100);
    QCOMPARE(chosen_, QStringList{QStringLiteral("1\nB")});
}

void DesktopNotifierTest::sendNeverWaitsForTheService() {
    startService();
    service_->holdReplies = true;
    startNotifier();
    QElapsedTimer clock;
    clock.start();
    // Each round has a slot of its own, so no alert has an earlier one's id to wait for. A
    // blocking send would get stuck here, because the answers have to come from this same thread.
    for (int i = 0; i < 20; ++i) {
        notifier_->send(driveAlert(QStringLiteral("%1\nA").arg(i), Alert::Urgency::Normal));
    }
    // Twenty calls to a service that answers none: sending returned long before any answer.
    QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
    QTRY_COMPARE(service_->notifies.size(), 20);
    QVERIFY(fallbacks_.isEmpty());
}

void DesktopNotifierTest::noServiceFallsBack() {
    startNotifier();
    const Alert alert = driveAlert(QStringLiteral("0\nA"), Alert::Urgency::Critical);
    notifier_->send(alert);
    QTRY_COMPARE(fallbacks_.size(), 1);
    // The fallback receives the whole alert, not just its text.
    QCOMPARE(fallbacks_[0], alert);
    // Withdrawing has nothing to fall back on; the next change tries the bus again.
    notifier_->send(Alert::withdrawal(QStringLiteral("0\nA")));
    // The service appears only now, and the same notifier reaches it without connectToService()
    // being called again.
    startService();
    notifier_->send(alert);
    QTRY_COMPARE(service_->notifies.size(), 1);
    // Still the one from before: neither the withdrawal nor the second send fell back.
    QCOMPARE(fallbacks_.size(), 1);
}

void DesktopNotifierTest::noBusFallsBack() {
    // A connection name that was never opened gives a QDBusConnection that is not connected.
    notifier_ = std::make_unique<DesktopNotifier>(QDBusConnection(QStringLiteral("no such bus")));
    notifier_->setFallbackHandler([this](const Alert& alert) { fallbacks_ << alert; });
    notifier_->send(driveAlert(QStringLiteral("0\nA"), Alert::Urgency::Normal));
    // Compared without waiting: with no bus, the fallback has to be called within send() itself.
    QCOMPARE(fallbacks_.size(), 1);
}

// A GUI application: one test shows a window.
QTEST_MAIN(DesktopNotifierTest)
#include "desktopnotifier_test.moc"

// While the program starts, the notifier leaves the bus to the one-program check: it asks the
// service nothing, and hooks none of its signals, before the first window is on screen.
void DesktopNotifierTest::offTheBusUntilAWindowIsOnScreen() {
    startService();
    // Not made by startNotifier(), which would connect at once and skip the wait for a window that
    // is tested here.
    notifier_ = std::make_unique<DesktopNotifier>();
    notifier_->setChosenHandler([this](const QString& slot) { chosen_ << slot; });
    QTest::qWait(300);
    QCOMPARE(service_->capabilityQuestions, 0);
    QWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Nobody called connectToService(): the exposed window alone brought the notifier to the
    // service.
    QTRY_COMPARE(service_->capabilityQuestions, 1);
    // Connected once: a window shown again asks nothing more.
    window.hide();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(200);
    QCOMPARE(service_->capabilityQuestions, 1);
    QVERIFY(service_->notifies.isEmpty());
}
