# SPDX-FileCopyrightText: 2026 Korvane light developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs while installing (see Install.cmake), where CMAKE_INSTALL_PREFIX is the prefix installed
# to: writes P/bin/korvane-light, a relative link to the program, and the menu entry whose Exec=
# is that link. Both are added to install_manifest.txt with the rest.

set(link "${CMAKE_INSTALL_PREFIX}/${korvane_bin_dir}/korvane-light")
file(RELATIVE_PATH link_target "${CMAKE_INSTALL_PREFIX}/${korvane_bin_dir}"
    "${CMAKE_INSTALL_PREFIX}/${korvane_program_dir}/korvane-light")
message(STATUS "Installing: $ENV{DESTDIR}${link} -> ${link_target}")
file(MAKE_DIRECTORY "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${korvane_bin_dir}")
file(REMOVE "$ENV{DESTDIR}${link}")
file(CREATE_LINK "${link_target}" "$ENV{DESTDIR}${link}" SYMBOLIC)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "$ENV{DESTDIR}${link}")

# Exec= takes the path as one argument: quoted when it holds a space or a character the
# desktop entry format reserves, with ", `, $ and \ escaped inside the quotes, then every \
# doubled and % written %% as the format's own escapes ask.
set(exec "${link}")
if(exec MATCHES "[] \t\n\"'\\\\><~|&;$*?#()`[]")
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" exec "${exec}")
    set(exec "\"${exec}\"")
endif()
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "%" "%%" KORVANE_LIGHT_EXEC "${exec}")

set(entry "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${korvane_desktop_dir}/korvane-light.desktop")
message(STATUS "Installing: ${entry}")
configure_file("${korvane_desktop_template}" "${entry}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${entry}")
