// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "notifier.h"

#include <QDBusConnection>
#include <QHash>
#include <QObject>

class QDBusPendingCallWatcher;

namespace korvanelight {

// Sends the alerts to the desktop's notification service (org.freedesktop.Notifications on the
// session bus), which, unlike the tray's own message, can replace a notification and close it.
// Every call is asynchronous. Where the bus has no such service, the alert goes to the fallback;
// any other failure is let go, and the next alert tries again.
// Nothing goes to the bus while the program starts: the notifier connects once the program's
// first window is on screen (or at its first alert, or when told to).
class DesktopNotifier : public QObject, public Notifier {
    Q_OBJECT
public:
    explicit DesktopNotifier(QDBusConnection bus = QDBusConnection::sessionBus(),
                             QObject* parent = nullptr);
    // Withdraws every notification still shown: none outlives the program that would answer it.
    ~DesktopNotifier() override;

    void send(const Alert& alert) override;
    // Listens for the service's signals and asks what it can show; once, however often called.
    void connectToService();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void onActionInvoked(uint id, const QString& actionKey);
    void onNotificationClosed(uint id, uint reason);

private:
    // The desktop's notification for one slot: its id once the service has given one, how many
    // of our calls for it are unanswered, and whether it is to be closed once they are.
    struct Shown {
        uint id = 0;
        int pending = 0;
        bool withdrawn = false;
    };

    void show(const Alert& alert);
    void withdraw(const QString& slot);
    void closeNotification(uint id);
    void shown(QDBusPendingCallWatcher* call, const Alert& alert);
    void askCapabilities();

    QDBusConnection bus_;
    bool connected_ = false;
    QHash<QString, Shown> shown_;
    // Until the service says otherwise, it reads markup in the body, so report texts are escaped.
    bool bodyMarkup_ = true;
};

} // namespace korvanelight
