// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

namespace korvane {

// The limits a kept history figure is held within (docs/history.md); beyond them no drive
// reports a true value. The writer holds each figure within them and the reader takes a
// figure beyond them for damage.
namespace historyline {

constexpr qint64 latestTime = 9999999999;      // the year 2286
constexpr qint64 mostCounted = 999999999;      // a count
constexpr qint64 mostMegabytes = 999999999999; // an exabyte written
constexpr int lowestDegrees = -99;
constexpr int highestDegrees = 999;

} // namespace historyline

} // namespace korvane
