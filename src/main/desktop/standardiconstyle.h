// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QProxyStyle>

namespace korvanelight {

// The application's style, with the standard icons that start-up shows (the password prompt's
// OK and Cancel buttons, the menu bar's extension button) read the way our own pictures are
// (see pictures.h). They are the same icons as before: the icon theme's where the desktop sets
// one that has them, else Qt's own pictures (the fallback theme "hicolor" alone is not looked
// through: it never holds them). Reading Qt's own pictures through Qt's general image loading would
// load every image-format plugin on the machine, the SVG renderer among them.
class StandardIconStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Wraps `base` (the application's style), taking ownership of it.
    explicit StandardIconStyle(QStyle* base);

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

} // namespace korvanelight
