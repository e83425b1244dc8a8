// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Starts a program and waits until it maps a top-level window with the given title, then prints
// the program's process id and the milliseconds from its start to that moment. The program keeps
// running. Exits 1 after 30 s without such a window.
//
// usage: wait-for-map <window title> <program> [argument...]

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {
bool hasTitle(Display* display, Window window, const char* title) {
    char* name = nullptr;
    if (!XFetchName(display, window, &name) || !name)
        return false;
    const bool same = std::strcmp(name, title) == 0;
    XFree(name);
    return same;
}

int ignoreErrors(Display*, XErrorEvent*) {
    return 0; // a window may be gone before we ask for its title
}
} // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: wait-for-map <window title> <program> [argument...]\n");
        return 2;
    }
    const char* title = argv[1];
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "wait-for-map: cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    // Listen before the program starts, so that no map can come before we do.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        close(ConnectionNumber(display));
        execvp(argv[2], argv + 2);
        std::perror("wait-for-map: exec");
        _exit(127);
    }
    alarm(30);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && hasTitle(display, event.xmap.window, title)) {
            const auto elapsed = std::chrono::steady_clock::now() - start;
            std::printf("%d %.1f\n", static_cast<int>(pid),
                        std::chrono::duration<double, std::milli>(elapsed).count());
            return 0;
        }
    }
}
