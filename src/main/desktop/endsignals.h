// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

class QSocketNotifier;

namespace korvanelight {

// SIGTERM, SIGINT and SIGHUP, as a session that stops its programs, a task manager or `kill`
// ends a program, told from the event loop as endRequested(): the program then ends as
// File > Exit ends it (a Korvane run stopped, its notifications withdrawn) instead of dying
// where it stands with a critical notification left up that nobody answers. One at a time in a
// process; the signals' own handling comes back when it is destroyed.
class EndSignals : public QObject {
    Q_OBJECT
public:
    explicit EndSignals(QObject* parent = nullptr);
    ~EndSignals() override;

signals:
    void endRequested();

private:
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace korvanelight
