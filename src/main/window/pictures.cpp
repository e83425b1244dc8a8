// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pictures.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace korvanelight {

namespace {
QString doubleSizeTwin(const QString& file) {
    const QFileInfo info(file);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral("@2x.") + info.suffix());
}

QPixmap readPng(const QString& file) {
    QImageReader reader(file, "png");
    // Without this, the reader asks every plugin about the format before its own PNG reader.
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}
} // namespace

QPixmap readPicture(const QString& file, qreal ratio) {
    const QString twin = doubleSizeTwin(file);
    if (ratio > 1.0 && QFileInfo::exists(twin)) {
        QPixmap picture = readPng(twin);
        picture.setDevicePixelRatio(2.0);
        return picture;
    }
    return QFileInfo::exists(file) ? readPng(file) : QPixmap();
}

QIcon pictureIcon(const QString& file) {
    QIcon icon;
    icon.addPixmap(readPicture(file, 1.0));
    const QPixmap twin = readPicture(file, 2.0);
    if (twin.devicePixelRatio() > 1.0)
        icon.addPixmap(twin);
    return icon;
}

} // namespace korvanelight
