// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "write/judgeddrive.h"

#include <QByteArray>
#include <QList>

namespace korvane {

// The readings in the Prometheus text exposition format (version 0.0.4), for node_exporter's
// textfile collector: one gauge family per reading, one sample per drive with the labels
// device, model, serial and kind. A value Korvane does not know is left out, never written as
// 0. runTime: when this run started, in seconds since the epoch.
QByteArray renderPrometheusMetrics(const QList<JudgedDrive>& drives, qint64 runTime);

} // namespace korvane
