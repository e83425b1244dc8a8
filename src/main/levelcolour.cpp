#include "levelcolour.h"

#include "sharedfacts.h"

#include <QGuiApplication>
#include <QPalette>
#include <QString>

namespace korvanelight {

QColor Colours::grayText() {
    return QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
}

QColor LevelColour(int reading, LevelSense sense) {
    const bool temperature = sense == LevelSense::Temperature;
    if (reading < shared::warmFrom) {
        return temperature ? Colours::Lime : Colours::Red;
    }
    if (reading < shared::hotFrom) {
        return Colours::Yellow;
    }
    return temperature ? Colours::Red : Colours::Lime;
}

QColor memoColourFor(const QString& reportColour) {
    if (reportColour == shared::goodColour) {
        return Colours::Lime;
    }
    if (reportColour == shared::warningColour) {
        return Colours::Yellow;
    }
    return Colours::Red;
}

} // namespace korvanelight
