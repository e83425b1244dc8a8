// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace korvane {

// The drive's own tests Korvane can start: a short one (minutes) and an extended one, which
// reads the whole surface (an hour or more). The command line asks for one, the state directory
// keeps which one runs.
enum class SelfTestKind { Short, Long };

} // namespace korvane
