// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace korvanelight {

// The SSD picture's hint: shown when the pointer rests on the picture or clicks it, and for a
// user who reached it with the keyboard (the focus coming to it, Space or Enter), as a tooltip
// under it, since no pointer rests on it then.
class SsdPictureHint : public QObject {
    Q_OBJECT
public:
    // show puts the hint of the drive on screen on the picture. The picture must outlive the
    // hint, or take it off as an event filter first.
    SsdPictureHint(QWidget& picture, std::function<void()> show, QObject* parent = nullptr);

    void SSDImageClick() { show_(); }
    void SSDImageMouseEnter() { show_(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showByKeyboard();

    QWidget& picture_;
    std::function<void()> show_;
};

} // namespace korvanelight
