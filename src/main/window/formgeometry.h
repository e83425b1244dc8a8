// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace korvanelight {

// The window's size at 96 dpi: 639 x 492 outside, of which the menu bar takes 29 pixels above
// the 639 x 463 client area, whose status bar starts at 442.
namespace FormGeometry {
constexpr int Width = 639;
constexpr int Height = 492;
constexpr int MenuBarHeight = 29;
constexpr int StatusBarTop = 442;
// Between the page's text and the window's right edge.
constexpr int PageMargin = 16;
// With two drives or more, Previous and Next stand in a strip of this height between the page
// and the status bar: the status bar moves down by as much, and the window grows.
constexpr int ButtonStripHeight = 25;
} // namespace FormGeometry

} // namespace korvanelight
