#pragma once

#include <QLabel>
#include <QString>

namespace korvanelight {

// A drive picture, stretched over its control. It is read only when it is first shown, so that
// start-up decodes no picture that is not on screen, and in the size that suits the screen it
// is shown on (the "@2x" twin where a pixel is more than one device pixel), so that it stays
// sharp there.
class DrivePicture : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString pictureFile READ pictureFile WRITE setPictureFile)
public:
    explicit DrivePicture(QWidget* parent = nullptr);

    QString pictureFile() const { return pictureFile_; }
    void setPictureFile(const QString& file);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Reads the picture for the screen the control is on, unless that one is shown already.
    void readForScreen();

    QString pictureFile_;
    qreal readForRatio_ = 0; // the device pixel ratio the pixmap was read for; 0: none yet
};

} // namespace korvanelight
