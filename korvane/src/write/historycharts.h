// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "state/drivehistory.h"

#include <QString>

namespace korvane {

// Small inline SVG charts of a drive's history for the HTML report: no script, no external
// file, no web font, so the page reads the same anywhere. Each element is on its own line.
// Each is appended to the drive's section in place: a chart of a long history is some thousands
// of characters, which a string of its own would be copied from again.

// The temperature from `from` to `to`: lowest to highest as a band, the last reading as a line,
// with the warm and hot bands (shared::warmFrom, shared::hotFrom) behind.
void appendTemperatureChart(QString& html, const DriveHistory& history, qint64 from, qint64 to);

// Health from `from` to `to` (its lowest per stretch), with the watch and replace bands behind.
void appendHealthChart(QString& html, const DriveHistory& history, qint64 from, qint64 to);

} // namespace korvane
