// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Loaded into a program measured under callgrind (LD_PRELOAD): marks the end of its first paint
// of a window, the first image it puts on the X server that is at least 100×60 (so never a tray
// icon), by calling korvane_bench_first_paint, before which callgrind dumps its counts
// (--dump-before=korvane_bench_first_paint). Qt's X11 backing store puts its images with one of
// the three calls wrapped here; each passes on to libxcb unchanged.

#include <cstdint>
#include <dlfcn.h>

extern "C" {

struct xcb_connection_t;
struct xcb_void_cookie_t {
    unsigned int sequence;
};

// Called once, at the end of the first paint; callgrind dumps before it runs.
__attribute__((noinline, visibility("default"))) void korvane_bench_first_paint() {
    asm volatile("" ::: "memory"); // kept as a call of its own
}

} // extern "C"

namespace {
bool painted = false;

void noteImage(unsigned width, unsigned height) {
    if (!painted && width >= 100 && height >= 60) {
        painted = true;
        korvane_bench_first_paint();
    }
}

// The library's own function. Qt loads libxcb-shm with its X11 plugin, out of the global search
// order, so the library is asked for by name, as it is loaded by then.
template <typename Function> Function next(const char* library, const char* name) {
    if (void* loaded = dlopen(library, RTLD_NOW | RTLD_NOLOAD))
        return reinterpret_cast<Function>(dlsym(loaded, name));
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}
} // namespace

extern "C" {

__attribute__((visibility("default"))) xcb_void_cookie_t
xcb_put_image(xcb_connection_t* c, uint8_t format, uint32_t drawable, uint32_t gc, uint16_t width,
              uint16_t height, int16_t dst_x, int16_t dst_y, uint8_t left_pad, uint8_t depth,
              uint32_t data_len, const uint8_t* data) {
    static const auto real = next<decltype(&xcb_put_image)>("libxcb.so.1", "xcb_put_image");
    const xcb_void_cookie_t cookie =
        real(c, format, drawable, gc, width, height, dst_x, dst_y, left_pad, depth, data_len, data);
    noteImage(width, height);
    return cookie;
}

__attribute__((visibility("default"))) xcb_void_cookie_t
xcb_shm_put_image(xcb_connection_t* c, uint32_t drawable, uint32_t gc, uint16_t total_width,
                  uint16_t total_height, uint16_t src_x, uint16_t src_y, uint16_t src_width,
                  uint16_t src_height, int16_t dst_x, int16_t dst_y, uint8_t depth, uint8_t format,
                  uint8_t send_event, uint32_t shmseg, uint32_t offset) {
    static const auto real =
        next<decltype(&xcb_shm_put_image)>("libxcb-shm.so.0", "xcb_shm_put_image");
    const xcb_void_cookie_t cookie =
        real(c, drawable, gc, total_width, total_height, src_x, src_y, src_width, src_height, dst_x,
             dst_y, depth, format, send_event, shmseg, offset);
    noteImage(src_width, src_height);
    return cookie;
}

__attribute__((visibility("default"))) xcb_void_cookie_t
xcb_copy_area(xcb_connection_t* c, uint32_t src_drawable, uint32_t dst_drawable, uint32_t gc,
              int16_t src_x, int16_t src_y, int16_t dst_x, int16_t dst_y, uint16_t width,
              uint16_t height) {
    static const auto real = next<decltype(&xcb_copy_area)>("libxcb.so.1", "xcb_copy_area");
    const xcb_void_cookie_t cookie =
        real(c, src_drawable, dst_drawable, gc, src_x, src_y, dst_x, dst_y, width, height);
    noteImage(width, height);
    return cookie;
}

} // extern "C"
