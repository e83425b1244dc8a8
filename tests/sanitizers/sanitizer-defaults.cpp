// SPDX-FileCopyrightText: 2026 Korvane light developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Linked into every program of the stress build, so that each reports and stops the same way
// however it is started: by ctest, by hand, or as root through sudo, which clears the
// environment where these options would otherwise be given.

extern "C" {

// Stop at the first finding; leaks count too.
const char* __asan_default_options() {
    return "halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:"
           "check_initialization_order=1";
}

const char* __ubsan_default_options() {
    return "halt_on_error=1:print_stacktrace=1";
}

// Leaks in libraries we do not build, which keep a block for good on purpose.
const char* __lsan_default_suppressions() {
    return
        // The session bus library keeps a buffer when Qt looks for a desktop session bus that
        // an X server without one does not have (the end-to-end test).
        "leak:libdbus-1.so\n"
        // fontconfig keeps its parsed configuration and font patterns for the process.
        "leak:libfontconfig.so\n";
}
}
