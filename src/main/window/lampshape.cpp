// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lampshape.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

namespace korvanelight {

namespace {
// A plain widget reaches screen readers as a nameless "filler", which they pass over. A lamp
// is a small picture whose name says its level, so it is offered as one.
QAccessibleInterface* lampAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(LampShape::staticMetaObject.className()) && object &&
        object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    }
    return nullptr;
}
} // namespace

LampShape::LampShape(QWidget* parent) : QWidget(parent) {
    static const bool offeredAsPicture = [] {
        QAccessible::installFactory(lampAccessible);
        return true;
    }();
    Q_UNUSED(offeredAsPicture);
}

void LampShape::setBrushColor(const QColor& colour) {
    brushColour_ = colour;
    update();
}

void LampShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(brushColour_.isValid() ? QBrush(brushColour_) : QBrush(Qt::NoBrush));
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace korvanelight
