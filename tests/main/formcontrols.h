// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The window's controls found by their names, as the tests read what the user sees.

#include "form1.h"

#include <QLabel>
#include <QSystemTrayIcon>
#include <QtGlobal>

namespace korvanelight {

template <typename T> T* control(const TForm1& form, const char* name) {
    T* found = form.findChild<T*>(QLatin1String(name));
    if (!found) {
        qFatal("no control %s", name);
    }
    return found;
}

inline QString text(const TForm1& form, const char* label) {
    return control<QLabel>(form, label)->text();
}

inline bool shown(const TForm1& form, const char* name) {
    return !control<QWidget>(form, name)->isHidden();
}

// The status bar's line.
inline QString statusPanel(const TForm1& form) {
    return text(form, "StatusPanel0");
}

inline QString trayHint(const TForm1& form) {
    return control<QSystemTrayIcon>(form, "TrayIcon1")->toolTip();
}

} // namespace korvanelight
