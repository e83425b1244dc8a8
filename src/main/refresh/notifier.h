// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "drivealerts.h"

#include <functional>

namespace korvanelight {

// Passes the alerts on to the user. A seam: the program sends them to the desktop's
// notification service, tests record them.
class Notifier {
public:
    using ChosenHandler = std::function<void(const QString& slot)>;
    using FallbackHandler = std::function<void(const Alert& alert)>;

    virtual ~Notifier() = default;

    // Shows the alert or withdraws its slot's notification. Returns at once: the desktop's
    // answer comes later or not at all, and a failure is never an error of the program's.
    virtual void send(const Alert& alert) = 0;

    // The user picked the notification of this slot.
    void setChosenHandler(ChosenHandler handler) { chosen_ = std::move(handler); }
    // The desktop has no notification service: the window shows the alert its own way.
    void setFallbackHandler(FallbackHandler handler) { fallback_ = std::move(handler); }

protected:
    void chosen(const QString& slot) const {
        if (chosen_) {
            chosen_(slot);
        }
    }
    void fallBack(const Alert& alert) const {
        if (fallback_) {
            fallback_(alert);
        }
    }

private:
    ChosenHandler chosen_;
    FallbackHandler fallback_;
};

} // namespace korvanelight
