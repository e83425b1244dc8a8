// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QWidget>

namespace korvanelight {

// A status lamp: a circle with a thin black outline, filled with a colour or left empty. It
// reaches screen readers as a picture, named by whoever sets its colour.
class LampShape : public QWidget {
    Q_OBJECT
public:
    explicit LampShape(QWidget* parent = nullptr);

    // An invalid colour leaves the circle unfilled.
    void setBrushColor(const QColor& colour);
    QColor brushColor() const { return brushColour_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor brushColour_;
};

} // namespace korvanelight
