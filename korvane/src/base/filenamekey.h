// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringView>

namespace korvane {

// The one rule by which a name becomes part of a state file's name (a drive's reading, its
// history): letters, digits and "_ . , -" are kept, and every other character (a pair of
// surrogates being one character) becomes one "_", so that no name can reach outside the
// state directory or hold a character a file name should not.
QString fileNameKey(QStringView name);

} // namespace korvane
