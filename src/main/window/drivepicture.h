// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLabel>
#include <QSize>
#include <QString>

namespace korvanelight {

// A drive picture, stretched over its control. It is read only when it is first shown, so that
// start-up decodes no picture that is not on screen, and in the size that suits the screen it
// is shown on (the "@2x" twin where a pixel is more than one device pixel), so that it stays
// sharp there. Only the picture as large as it is shown is kept, not the larger one it is
// scaled from (a quarter of a mebibyte, four times that on a screen of twice the density); a
// new size reads it again.
class DrivePicture : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString pictureFile READ pictureFile WRITE setPictureFile)
public:
    explicit DrivePicture(QWidget* parent = nullptr);

    QString pictureFile() const { return pictureFile_; }
    void setPictureFile(const QString& file);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Reads the picture for the screen the control is on and its size, unless that one is
    // shown already.
    void readForScreen();

    QString pictureFile_;
    // What the pixmap was read for: the device pixel ratio (0: none yet) and its size in device
    // pixels.
    struct {
        qreal ratio = 0;
        QSize size;
    } readFor_;
};

} // namespace korvanelight
