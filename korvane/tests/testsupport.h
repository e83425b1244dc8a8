// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "judge/healthmodel.h"
#include "judge/smartdata.h"
#include "write/judgeddrive.h"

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

// The tests' frozen clock: when the fixture drives are read.
constexpr qint64 fixtureReadAt = 1797190000;

// A drive as Korvane judges this smartctl output, read at `takenAt`, with no history behind it.
inline JudgedDrive judged(const QJsonObject& smartctl,
                          const QString& device = QStringLiteral("/dev/sda"),
                          const QString& type = {}, qint64 takenAt = fixtureReadAt) {
    JudgedDrive drive;
    drive.reading.smartctl = smartctl;
    drive.reading.target.device = device;
    drive.reading.target.type = type;
    drive.reading.takenAt = takenAt;
    drive.data = parseSmartData(smartctl);
    drive.assessment = assessDrive(drive.data, std::nullopt);
    return drive;
}

} // namespace korvane
