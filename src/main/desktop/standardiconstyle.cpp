// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "standardiconstyle.h"

#include "pictures.h"

#include <QGuiApplication>
#include <QIcon>
#include <QStyleOption>

namespace korvanelight {

namespace {
// Qt's own pictures for these icons: the resource ":/qt-project.org/styles/commonstyle/images/"
// that Qt Widgets compiles into itself for QCommonStyle, which draws its standard icons from it.
// It is Qt's, not ours: its names and sizes are as Qt 6 keeps them (tests/main/pictures_test.cpp
// checks that the icons read from it are Qt's own), so a Qt that moved it would show there.
const QString QtPictures = QStringLiteral(":/qt-project.org/styles/commonstyle/images/");

QIcon qtPictures(const QString& name, std::initializer_list<int> sizes) {
    QIcon icon;
    for (const int size : sizes) {
        const QPixmap picture =
            readPicture(QtPictures + name + QLatin1Char('-') + QString::number(size) + ".png");
        if (!picture.isNull())
            icon.addPixmap(picture);
    }
    return icon;
}

// The theme every icon theme falls back to, and the one Qt names where the desktop sets none.
// It holds the icons programs install for themselves, never the buttons' stock icons; looking
// through it for them reads and parses its whole index, a large part of the start-up's work
// (bench/startup-instructions.sh), only to find nothing.
const QLatin1String FallbackTheme("hicolor");

// The icon theme's icon by the first of `names` it has, as Qt's own style asks for it, where the
// desktop sets an icon theme of its own.
QIcon themeIcon(std::initializer_list<const char*> names) {
    if (!QGuiApplication::desktopSettingsAware())
        return {};
    const QString theme = QIcon::themeName();
    if (theme.isEmpty() || theme == FallbackTheme)
        return {};
    for (const char* name : names) {
        const QIcon icon = QIcon::fromTheme(QLatin1String(name));
        if (!icon.isNull())
            return icon;
    }
    return {};
}
} // namespace

StandardIconStyle::StandardIconStyle(QStyle* base) : QProxyStyle(base) {}

QIcon StandardIconStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                      const QWidget* widget) const {
    const bool rightToLeft =
        option ? option->direction == Qt::RightToLeft : QGuiApplication::isRightToLeft();
    QIcon icon;
    switch (standardIcon) {
    case SP_DialogOkButton:
        icon = themeIcon({"dialog-ok"});
        if (icon.isNull())
            icon = qtPictures(QStringLiteral("standardbutton-ok"), {16, 32, 128});
        break;
    case SP_DialogCancelButton:
        icon = themeIcon({"dialog-cancel", "process-stop"});
        if (icon.isNull())
            icon = qtPictures(QStringLiteral("standardbutton-cancel"), {16, 32, 128});
        break;
    case SP_ToolBarHorizontalExtensionButton:
        if (!rightToLeft)
            icon = qtPictures(QStringLiteral("toolbar-ext-h"), {8, 16, 32});
        break;
    default:
        break;
    }
    // Anything else, or pictures this Qt does not have where we look: the style's own way.
    return icon.isNull() ? QProxyStyle::standardIcon(standardIcon, option, widget) : icon;
}

} // namespace korvanelight
