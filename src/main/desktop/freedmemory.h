// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace korvanelight {

// Hands the pages of the memory freed so far back to the system. A refresh cycle reads the
// reports, lays out and paints the window, and frees most of what that took; the allocator keeps
// those pages (they lie between blocks still in use, so it cannot shrink its heap) until told,
// and a tray program that waits five minutes between cycles should not hold on to them.
// Does nothing where the C library offers no way to.
void returnFreedMemory();

// The same once the event loop has painted what is waiting to be painted, once however often
// asked until then: after a refresh cycle of a window on screen, which is painted with what it
// read only once the event loop runs again, and painting frees as much as reading does.
void returnFreedMemorySoon();

} // namespace korvanelight
