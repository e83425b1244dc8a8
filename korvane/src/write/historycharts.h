#pragma once

#include "state/drivehistory.h"

#include <QString>

namespace korvane {

// Small inline SVG charts of a drive's history for the HTML report: no script, no external
// file, no web font, so the page reads the same anywhere. Each element is on its own line.

// The temperature from `from` to `to`: lowest to highest as a band, the last reading as a line,
// with the warm and hot bands (shared::warmFrom, shared::hotFrom) behind.
QString temperatureChart(const DriveHistory& history, qint64 from, qint64 to);

// Health from `from` to `to` (its lowest per stretch), with the watch and replace bands behind.
QString healthChart(const DriveHistory& history, qint64 from, qint64 to);

} // namespace korvane
