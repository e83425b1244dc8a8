#include "levelcolour.h"

#include <QGuiApplication>
#include <QPalette>
#include <QString>

namespace korvanelight {

QColor Colours::grayText() {
    return QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
}

QColor LevelColour(int reading, LevelSense sense) {
    const bool temperature = sense == LevelSense::Temperature;
    if (reading <= 49) {
        return temperature ? Colours::Lime : Colours::Red;
    }
    if (reading <= 57) {
        return Colours::Yellow;
    }
    return temperature ? Colours::Red : Colours::Lime;
}

QColor memoColourFor(const QString& reportColour) {
    if (reportColour == QLatin1String("beffbe")) {
        return Colours::Lime;
    }
    if (reportColour == QLatin1String("faffbe")) {
        return Colours::Yellow;
    }
    return Colours::Red;
}

} // namespace korvanelight
