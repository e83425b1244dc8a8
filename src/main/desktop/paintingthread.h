// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace korvanelight {

// Settles the threads the window's painting uses, before it first paints: one, kept for as long
// as the program runs. Qt's raster engine hands a fill of many spans (a translucent line of a
// hundred pixels is one span a pixel, and the style draws its frames so) to the application's
// global thread pool, which by default starts up to a thread a core, each ending half a minute
// after its last fill and started again by the next; on a machine of many cores a window
// painted now and then keeps starting and ending threads, each with its own descriptor. The
// pieces of a window this small take longer to hand over than to fill: one thread does them
// all, and the number of threads and descriptors stays what it was once the window was shown.
// A program hidden in the tray, whose picture is painted without the pool, starts none.
void settlePaintingThreads();

} // namespace korvanelight
