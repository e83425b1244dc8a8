#pragma once

#include "formservices.h"
#include "selftestnews.h"
#include "selftestoffer.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <chrono>
#include <optional>

class QTimer;

namespace korvanelight {

class DriveRefresh;
class RefreshDisplay;
class RefreshWindow;

// With the system's reports, File > Start Self-Test asks for the password with this reason, and
// says this in one line when sudo refuses it.
QString selfTestPasswordReason();
QString selfTestRefusedMessage(const PasswordRefused& refused);

// The self-tests started from the window: File > Start Self-Test asks, has the drive on screen
// test itself through the refresh's runs, and reads the drives again once its test should have
// ended. Asked during a refresh, the test waits for it to end. It keeps which drive's test is
// starting, queued or running (the item stays off for them meanwhile) and which tests were
// started here, whose end the user is told.
class SelfTestScheduler : public QObject {
    Q_OBJECT
public:
    // services, display, window and refresh must outlive the scheduler.
    SelfTestScheduler(FormServices& services, RefreshDisplay& display, RefreshWindow& window,
                      DriveRefresh& refresh, QObject* parent = nullptr);

    // File > Start Self-Test for the drive on screen. With the system's reports the password is
    // asked for then, used for that one run and wiped.
    void start();
    // The item for the drive on screen: on, or off with the reason.
    void updateItem();
    // A refresh has ended: the test asked for meanwhile starts, from the event loop.
    void afterRefresh();
    // The tests the reports show ended since the last scan.
    QList<EndedSelfTest> afterScan(const DiskValueLists& values);

    // Korvane is starting a test now: no refresh starts meanwhile.
    bool starting() const { return !startingDisk_.isEmpty(); }

private:
    QString whyNot(const SelfTestOffer& offer) const;
    void startQueued();
    void begin(const SelfTestOffer& offer);
    bool run(const SelfTestOffer& offer);

    FormServices& services_;
    RefreshDisplay& display_;
    RefreshWindow& window_;
    DriveRefresh& refresh_;

    SelfTestNews news_;
    // Reads the drives again once a self-test started from the window should have ended.
    QTimer* earlyRefresh_ = nullptr;
    // The drives asked to test themselves (as the report names them for that), with when
    // their test should end: the item stays off for them until then.
    QHash<QString, QDateTime> running_;
    // The test the user asked for while a refresh ran, which starts once it has ended.
    std::optional<SelfTestOffer> queued_;
    // The disk number whose test Korvane is starting now; empty when none.
    QString startingDisk_;
};

} // namespace korvanelight
