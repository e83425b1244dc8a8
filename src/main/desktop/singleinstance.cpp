// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "singleinstance.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

namespace korvanelight {

namespace {
const QString ApplicationInterface = QStringLiteral("org.freedesktop.Application");
// A program that is running answers at once; one that hangs must not keep a second start
// waiting long.
constexpr int ActivateTimeoutMs = 5000;
} // namespace

SingleInstance::SingleInstance(QString busName, QDBusConnection bus, QObject* parent)
    : QObject(parent), busName_(std::move(busName)), bus_(std::move(bus)) {}

QString SingleInstance::objectPath(const QString& busName) {
    QString path = QLatin1Char('/') + busName;
    path.replace(QLatin1Char('.'), QLatin1Char('/')).replace(QLatin1Char('-'), QLatin1Char('_'));
    return path;
}

bool SingleInstance::claim() {
    if (!bus_.isConnected() || !bus_.interface()) {
        return true;
    }
    // The object answers before the name is ours, so that a start that finds the name taken
    // can always be answered.
    bus_.registerObject(objectPath(busName_), this, QDBusConnection::ExportScriptableSlots);
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        bus_.interface()->registerService(busName_, QDBusConnectionInterface::DontQueueService,
                                          QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid()) {
        // A bus that refuses the name cannot tell the starts apart: this one runs.
        return true;
    }
    if (reply.value() == QDBusConnectionInterface::ServiceRegistered) {
        return true;
    }
    bus_.unregisterObject(objectPath(busName_));
    return false;
}

bool SingleInstance::activateRunning(QString* error) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        busName_, objectPath(busName_), ApplicationInterface, QStringLiteral("Activate"));
    call << QVariantMap();
    // BlockWithGui: the owner may be served by this very thread (as in the tests).
    const QDBusMessage reply = bus_.call(call, QDBus::BlockWithGui, ActivateTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        if (error) {
            *error = reply.errorMessage();
        }
        return false;
    }
    return true;
}

void SingleInstance::Activate(const QVariantMap& platformData) {
    Q_UNUSED(platformData);
    if (onActivate_) {
        onActivate_();
    }
}

} // namespace korvanelight
