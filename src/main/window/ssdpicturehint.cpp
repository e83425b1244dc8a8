// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ssdpicturehint.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

namespace korvanelight {

SsdPictureHint::SsdPictureHint(QWidget& picture, std::function<void()> show, QObject* parent)
    : QObject(parent), picture_(picture), show_(std::move(show)) {
    picture_.installEventFilter(this);
}

void SsdPictureHint::showByKeyboard() {
    SSDImageClick();
    QToolTip::showText(picture_.mapToGlobal(QPoint(0, picture_.height())), picture_.toolTip(),
                       &picture_);
}

bool SsdPictureHint::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &picture_) {
        if (event->type() == QEvent::Enter) {
            SSDImageMouseEnter();
        } else if (event->type() == QEvent::MouseButtonRelease &&
                   static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            SSDImageClick();
        } else if (event->type() == QEvent::FocusIn &&
                   static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason) {
            // Once the focus has moved: a tooltip closes at any focus event, and the move
            // from the control before is not over while this one is delivered.
            QTimer::singleShot(0, this, [this] {
                if (picture_.hasFocus()) {
                    showByKeyboard();
                }
            });
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
                showByKeyboard();
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace korvanelight
