// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "drivepicture.h"

#include "pictures.h"

namespace korvanelight {

DrivePicture::DrivePicture(QWidget* parent) : QLabel(parent) {
    setScaledContents(true);
}

void DrivePicture::setPictureFile(const QString& file) {
    pictureFile_ = file;
    readFor_ = {};
    clear();
    if (isVisible())
        readForScreen();
}

void DrivePicture::showEvent(QShowEvent* event) {
    readForScreen();
    QLabel::showEvent(event);
}

void DrivePicture::resizeEvent(QResizeEvent* event) {
    if (isVisible())
        readForScreen();
    QLabel::resizeEvent(event);
}

void DrivePicture::readForScreen() {
    const qreal ratio = devicePixelRatioF();
    const QSize size = contentsRect().size() * ratio;
    if (pictureFile_.isEmpty() || size.isEmpty() ||
        (ratio == readFor_.ratio && size == readFor_.size))
        return;
    // Scaled as QLabel scales a picture it stretches, so that it draws this one as it is.
    QPixmap shown =
        QPixmap::fromImage(readPicture(pictureFile_, ratio)
                               .toImage()
                               .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    shown.setDevicePixelRatio(ratio);
    setPixmap(shown);
    readFor_ = {ratio, size};
}

} // namespace korvanelight
