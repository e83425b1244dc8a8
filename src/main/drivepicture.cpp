#include "drivepicture.h"

#include "pictures.h"

namespace korvanelight {

DrivePicture::DrivePicture(QWidget* parent) : QLabel(parent) {
    setScaledContents(true);
}

void DrivePicture::setPictureFile(const QString& file) {
    pictureFile_ = file;
    readForRatio_ = 0;
    clear();
    if (isVisible())
        readForScreen();
}

void DrivePicture::showEvent(QShowEvent* event) {
    readForScreen();
    QLabel::showEvent(event);
}

void DrivePicture::readForScreen() {
    const qreal ratio = devicePixelRatioF();
    if (pictureFile_.isEmpty() || ratio == readForRatio_)
        return;
    setPixmap(readPicture(pictureFile_, ratio));
    readForRatio_ = ratio;
}

} // namespace korvanelight
