#pragma once

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QTest>

namespace korvane {

inline QByteArray fixtureBytes(const QString& name) {
    QFile file(QStringLiteral(FIXTURES_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture %s is missing", qPrintable(name));
    return file.readAll();
}

inline QJsonObject fixture(const QString& name) {
    return QJsonDocument::fromJson(fixtureBytes(name)).object();
}

} // namespace korvane
