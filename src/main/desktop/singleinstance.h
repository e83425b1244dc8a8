// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>
#include <functional>

namespace korvanelight {

// One program per desktop session. The first start owns a well-known name on the session bus
// and answers org.freedesktop.Application's Activate on it; a later start finds the name
// taken, asks the owner to show itself, and ends. The bus gives the name up when its owner
// ends, however it ends, so nothing is left to clean up. Without a session bus every start runs.
class SingleInstance : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    explicit SingleInstance(QString busName, QDBusConnection bus = QDBusConnection::sessionBus(),
                            QObject* parent = nullptr);

    // Takes the name for this process. False when another process of this session holds it.
    bool claim();
    // Asks the process that holds the name to show its window. False when it did not answer.
    bool activateRunning(QString* error = nullptr);
    // What this process does when a later start asks it to show itself.
    void setActivationHandler(std::function<void()> handler) { onActivate_ = std::move(handler); }

    // The object path that org.freedesktop.Application gives a bus name.
    static QString objectPath(const QString& busName);

public slots:
    Q_SCRIPTABLE void Activate(const QVariantMap& platformData);

private:
    QString busName_;
    QDBusConnection bus_;
    std::function<void()> onActivate_;
};

} // namespace korvanelight
