#include "lampshape.h"

#include <QPainter>

namespace korvanelight {

LampShape::LampShape(QWidget* parent) : QWidget(parent) {}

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
