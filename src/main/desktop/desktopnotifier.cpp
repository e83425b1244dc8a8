// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktopnotifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

namespace korvanelight {

namespace {
const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");
const QString AppName = QStringLiteral("Korvane light");
// The action a notification server runs when the notification itself is clicked.
const QString DefaultAction = QStringLiteral("default");
// D-Bus's own default: a busy desktop may take its time, and nothing waits for the answer.
constexpr int CallTimeoutMs = 25000;

// The urgency levels of the protocol, sent as a byte.
uchar urgencyLevel(Alert::Urgency urgency) {
    return urgency == Alert::Urgency::Critical ? 2 : 1;
}

// A critical notification stays until the user closes it; others last as long as the desktop's
// own default.
int expiry(Alert::Urgency urgency) {
    return urgency == Alert::Urgency::Critical ? 0 : -1;
}

// The bus has nobody to take the call: no notification service runs, or no bus at all.
bool noService(const QDBusError& error) {
    return error.type() == QDBusError::ServiceUnknown || error.type() == QDBusError::Disconnected ||
           error.name().startsWith(QLatin1String("org.freedesktop.DBus.Error.Spawn."));
}

QDBusMessage notificationCall(const QString& method) {
    return QDBusMessage::createMethodCall(Service, Path, Interface, method);
}
} // namespace

DesktopNotifier::DesktopNotifier(QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)) {
    // The start-up waits for nothing of ours on the bus: the signals are hooked and the
    // capabilities asked once the first window is on screen.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->installEventFilter(this);
    }
}

// A notification left behind would go on saying what the program no longer watches, and its Show
// would reach nobody. (The other way, its action starting the program through its desktop entry,
// needs a notification service that activates programs and a program that D-Bus can start;
// neither is there on every desktop, so the program withdraws what it showed instead.)
DesktopNotifier::~DesktopNotifier() {
    bool closed = false;
    for (const Shown& slot : std::as_const(shown_)) {
        if (slot.id != 0) {
            closeNotification(slot.id);
            closed = true;
        }
    }
    // The calls above are only queued. A question the bus itself answers comes back after they
    // have gone out, so they reach the service even though the program ends right after.
    if (closed && bus_.isConnected()) {
        bus_.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                 QStringLiteral("/org/freedesktop/DBus"),
                                                 QStringLiteral("org.freedesktop.DBus.Peer"),
                                                 QStringLiteral("Ping")),
                  QDBus::Block, 2000);
    }
}

bool DesktopNotifier::eventFilter(QObject* watched, QEvent* event) {
    if (!connected_ && event->type() == QEvent::Expose && watched->isWindowType() &&
        static_cast<QWindow*>(watched)->isExposed()) {
        // After the window has drawn itself in answer to this very event.
        QMetaObject::invokeMethod(this, &DesktopNotifier::connectToService, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void DesktopNotifier::connectToService() {
    if (connected_) {
        return;
    }
    connected_ = true;
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->removeEventFilter(this);
    }
    // From any sender: naming the service would make Qt look up its owner, a call that waits.
    // The ids tell our notifications apart.
    bus_.connect(QString(), Path, Interface, QStringLiteral("ActionInvoked"), this,
                 SLOT(onActionInvoked(uint, QString)));
    bus_.connect(QString(), Path, Interface, QStringLiteral("NotificationClosed"), this,
                 SLOT(onNotificationClosed(uint, uint)));
    askCapabilities();
}

void DesktopNotifier::send(const Alert& alert) {
    connectToService();
    if (alert.action == Alert::Action::Withdraw) {
        withdraw(alert.slot);
    } else {
        show(alert);
    }
}

void DesktopNotifier::show(const Alert& alert) {
    if (!bus_.isConnected()) {
        fallBack(alert);
        return;
    }
    Shown& slot = shown_[alert.slot];
    slot.withdrawn = false;
    ++slot.pending;

    // The desktop finds the program's menu entry, and its icon, by the entry's name.
    const QString entry = QGuiApplication::desktopFileName();
    const QVariantMap hints{
        {QStringLiteral("urgency"), QVariant::fromValue(urgencyLevel(alert.urgency))},
        {QStringLiteral("desktop-entry"), entry},
        {QStringLiteral("category"), alert.category},
    };
    QDBusMessage call = notificationCall(QStringLiteral("Notify"));
    call << AppName << slot.id << entry << alert.summary
         << (bodyMarkup_ ? alert.body.toHtmlEscaped() : alert.body)
         << QStringList{DefaultAction, QStringLiteral("Show")} << hints << expiry(alert.urgency);
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, CallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, alert](QDBusPendingCallWatcher* call) { shown(call, alert); });
}

void DesktopNotifier::shown(QDBusPendingCallWatcher* call, const Alert& alert) {
    call->deleteLater();
    const QDBusPendingReply<uint> reply = *call;
    Shown& slot = shown_[alert.slot];
    --slot.pending;
    if (reply.isError()) {
        if (noService(reply.error())) {
            fallBack(alert);
            // A service that starts later may read markup differently.
            bodyMarkup_ = true;
        }
        return;
    }
    slot.id = reply.value();
    if (slot.withdrawn && slot.pending == 0) {
        withdraw(alert.slot);
    }
}

void DesktopNotifier::withdraw(const QString& slot) {
    const auto found = shown_.find(slot);
    if (found == shown_.end()) {
        return;
    }
    if (found->id != 0) {
        closeNotification(found->id);
        found->id = 0;
    }
    // A notification still on its way is closed once the service has said which it is.
    found->withdrawn = found->pending > 0;
}

void DesktopNotifier::closeNotification(uint id) {
    QDBusMessage call = notificationCall(QStringLiteral("CloseNotification"));
    call << id;
    // Nothing to wait for: a notification that is gone already is as good as closed.
    bus_.call(call, QDBus::NoBlock);
}

void DesktopNotifier::askCapabilities() {
    if (!bus_.isConnected()) {
        return;
    }
    auto* watcher = new QDBusPendingCallWatcher(
        bus_.asyncCall(notificationCall(QStringLiteral("GetCapabilities")), CallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                const QDBusPendingReply<QStringList> reply = *call;
                if (!reply.isError()) {
                    bodyMarkup_ = reply.value().contains(QStringLiteral("body-markup"));
                }
            });
}

void DesktopNotifier::onActionInvoked(uint id, const QString& actionKey) {
    if (actionKey != DefaultAction || id == 0) {
        return;
    }
    for (auto it = shown_.cbegin(); it != shown_.cend(); ++it) {
        if (it->id == id) {
            chosen(it.key());
            return;
        }
    }
}

void DesktopNotifier::onNotificationClosed(uint id, uint reason) {
    Q_UNUSED(reason);
    for (Shown& slot : shown_) {
        if (slot.id == id) {
            slot.id = 0;
        }
    }
}

} // namespace korvanelight
