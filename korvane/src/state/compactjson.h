#pragma once

#include <QByteArray>
#include <QJsonObject>

namespace korvane {

// The same bytes as QJsonDocument(object).toJson(QJsonDocument::Compact), written in a fraction
// of its instructions: Qt 6.4's writer grows its output piece by piece and makes a buffer for
// each string, and the state a run keeps (each drive's smartctl answer, twice) cost a third of
// a -xml run's own work that way. Keys in the object's own (sorted) order, whole numbers as
// stored whole, other numbers as Qt writes them.
QByteArray compactJson(const QJsonObject& object);

} // namespace korvane
