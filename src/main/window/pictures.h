// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace korvanelight {

// Our pictures are PNG files in the program's resources (":/pictures/ssd.png"), each with a
// twin of twice its size beside it (":/pictures/ssd@2x.png") for high-density screens.
//
// They are read with Qt's built-in PNG reader alone. Qt's general image loading (QPixmap or
// QIcon from a file name) first loads every image-format plugin on the machine to ask it
// about the file, which start-up has no use for.

// Reads `file` for a screen of `ratio` device pixels per pixel: its "@2x" twin above a ratio
// of 1 (with that ratio set on the pixmap), else `file` itself. Null when it cannot be read.
QPixmap readPicture(const QString& file, qreal ratio = 1.0);

// An icon holding `file` and its "@2x" twin; Qt draws the one that suits the screen.
QIcon pictureIcon(const QString& file);

} // namespace korvanelight
